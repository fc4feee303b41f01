#pragma once

#include "engine/character/CharacterController.h"
#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace charactertest {

// Feeds the same input to a controller every frame, as the move-look bridge does.
class HoldInput final : public engine::Component {
public:
    engine::CharacterController* controller = nullptr;
    engine::CharacterInputs inputs;
    bool jumpOnce = false;
    void Update() override {
        engine::CharacterInputs frame = inputs;
        frame.jumpDown = jumpOnce;
        jumpOnce = false;
        controller->SetInputs(frame);
    }
};

// Moves a kinematic body by a fixed velocity and turn rate every fixed step.
class PlatformMover final : public engine::Component {
public:
    engine::Vector3 velocity;
    float degreesPerSecond = 0.0f;
    void FixedUpdate() override {
        engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
        float dt = engine::Time::FixedDeltaTime();
        body->MovePosition(body->position() + velocity * dt);
        body->MoveRotation(engine::Quaternion::AngleAxis(degreesPerSecond * dt, engine::Vector3::Up()) *
                           body->rotation());
    }
};

constexpr float kFrame = 1.0f / 60.0f;

// A world with a 40 m floor (top at y = 0) and a walking character helper.
class CharacterWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world.UseSteppedClock();
        (void)engine::PhysicsWorld::Of(world); // physics before the first collider
        AddBox("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    }

    // A fresh scene with only the floor, for tables of cases in one test.
    void ResetScene() {
        world.UnloadActiveScene();
        AddBox("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    }

    engine::GameObject* AddBox(const char* name, engine::Vector3 center, engine::Vector3 size,
                               engine::Quaternion rotation = engine::Quaternion::Identity()) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPositionAndRotation(center, rotation);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    // Capsule of radius 0.5 and height 2 standing with its feet at `feet`, facing +z.
    void SpawnCharacter(engine::Vector3 feet) {
        engine::GameObject* go = engine::GameObject::Create("Player");
        go->transform().SetPosition(feet);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2.0f);
        capsule->SetCenter({0.0f, 1.0f, 0.0f});
        // A collider of the character's own (a hat) that the motor must never run into.
        engine::GameObject* hat = engine::GameObject::Create("Hat");
        hat->transform().SetParent(&go->transform(), false);
        hat->transform().SetLocalPosition({0.0f, 1.9f, 0.3f});
        hat->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        motor = go->AddComponent<engine::CharacterMotor>();
        controller = go->AddComponent<engine::CharacterController>();
        input = go->AddComponent<HoldInput>();
        input->controller = controller;
    }

    void Walk(engine::Vector3 direction) {
        input->inputs.moveAxisRight = direction.x;
        input->inputs.moveAxisForward = direction.z;
    }

    void Run(float seconds) { world.StepFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    [[nodiscard]] engine::Vector3 Feet() const { return motor->transientPosition(); }

    engine::World world;
    engine::CharacterMotor* motor = nullptr;
    engine::CharacterController* controller = nullptr;
    HoldInput* input = nullptr;
};

} // namespace charactertest
