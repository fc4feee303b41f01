// The character motor's fixed step against the capsule queries it is built on, measured in the same run:
// ten characters walking among crates, the scene without them, and single sweeps and overlap tests.
#include "engine/character/CharacterController.h"
#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using namespace engine;

constexpr int kCharacters = 10;

struct Scene {
    World world;
    PhysicsWorld* physics = nullptr;
    std::vector<CharacterMotor*> motors;
    std::vector<CharacterController*> controllers;

    explicit Scene(bool withCharacters) {
        world.UseSteppedClock();
        physics = &PhysicsWorld::Of(world);
        Box({0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
        for (int x = -3; x <= 3; ++x)
            for (int z = -3; z <= 3; ++z)
                Box({x * 6.0f + 2.0f, 0.5f, z * 6.0f + 1.0f}, {1.5f, 1.0f, 1.5f});
        if (!withCharacters)
            return;
        for (int i = 0; i < kCharacters; ++i) {
            GameObject* go = GameObject::Create("Walker");
            go->transform().SetPosition({-20.0f + i * 4.0f, 0.0f, -20.0f});
            auto* capsule = go->AddComponent<CapsuleCollider>();
            capsule->SetCenter({0.0f, 1.0f, 0.0f});
            motors.push_back(go->AddComponent<CharacterMotor>());
            controllers.push_back(go->AddComponent<CharacterController>());
        }
        world.StepFrames(10, 0.02);
    }
    void Box(Vector3 center, Vector3 size) {
        GameObject* go = GameObject::Create("Box");
        go->transform().SetPosition(center);
        go->AddComponent<BoxCollider>()->SetSize(size);
    }
};

// One fixed step per frame: the motors' work plus the physics step.
void BM_TenCharactersFixedStep(benchmark::State& state) {
    Scene scene(true);
    CharacterInputs inputs;
    int frame = 0;
    for (auto _ : state) {
        // Walk in a slow circle so they keep meeting crates.
        float angle = static_cast<float>(frame++) * 0.01f;
        inputs.moveAxisForward = Mathf::Cos(angle);
        inputs.moveAxisRight = Mathf::Sin(angle);
        for (CharacterController* c : scene.controllers)
            c->SetInputs(inputs);
        scene.world.StepFrames(1, 0.02);
    }
}
BENCHMARK(BM_TenCharactersFixedStep);

// The same scene without characters: the frame loop and physics step alone.
void BM_SceneFixedStepWithoutCharacters(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state)
        scene.world.StepFrames(1, 0.02);
}
BENCHMARK(BM_SceneFixedStepWithoutCharacters);

// The library floor, one query at a time, from where a walker stands (touching the floor, crates near):
// a walking motor step costs a few of these per character.
void BM_RawCapsuleSweep(benchmark::State& state) {
    Scene scene(false);
    std::array<RaycastHit, CharacterMotor::kMaxHits> hits;
    const Vector3 bottom{0.5f, 0.51f, 1.0f}, top = bottom + Vector3{0.0f, 1.0f, 0.0f};
    int found = 0;
    for (auto _ : state)
        found += scene.physics->CapsuleCastNonAlloc(bottom, top, 0.5f, Vector3::Right(), hits, 0.12f,
                                                    Physics::AllLayers, QueryTriggerInteraction::Ignore);
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_RawCapsuleSweep);

void BM_RawCapsulePenetration(benchmark::State& state) {
    Scene scene(false);
    std::array<ColliderPenetration, CharacterMotor::kMaxHits> penetrations;
    const Vector3 bottom{0.5f, 0.51f, 1.0f}, top = bottom + Vector3{0.0f, 1.0f, 0.0f};
    int found = 0;
    for (auto _ : state)
        found += scene.physics->ComputeCapsulePenetrations(bottom, top, 0.5f, penetrations, Physics::AllLayers,
                                                           QueryTriggerInteraction::Ignore);
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_RawCapsulePenetration);

} // namespace

BENCHMARK_MAIN();
