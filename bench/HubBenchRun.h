#pragma once

#include "tests/scenarios/HeadlessSystems.h"

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>

// What the hub frame benchmarks share: the hub built the same way on both sides of a ratio, and the raw
// side's Bullet-only stepping.
namespace hub_bench {

// One timed second of frames, from a quarter second after the start zone turns the puppet loose.
constexpr int kFrames = 60;
constexpr int kSettleFrames = 15;

// Seeds the shared generator, gives the world the headless executable's systems and loads the hub. Two
// worlds made this way one after the other, stepped alike, reach the same state.
[[nodiscard]] inline bool LoadSeededHub(engine::World& world) {
    engine::Random::InitState(7);
    scenario_tests::AddHeadlessSystems(world);
    return engine::SceneManager::LoadScene("Hub");
}

[[nodiscard]] inline double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The fixed steps the world's clock has taken since its fixed time was `fixedBefore`.
[[nodiscard]] inline int FixedStepsSince(const engine::World& world, double fixedBefore) {
    return static_cast<int>(
        std::lround((world.TimeData().fixedTime - fixedBefore) / world.TimeData().fixedDeltaTime));
}

// Bullet alone stepping the world's own btDynamicsWorld `steps` fixed steps: the very same bodies, shapes,
// joints and filters, with the engine's pre-solve velocity recording switched off (that is engine work).
// Wall seconds. The world is left unusable for the engine.
[[nodiscard]] inline double TimeRawBulletSteps(engine::World& world, int steps) {
    btDynamicsWorld& bullet = engine::PhysicsWorld::Of(world).RawBulletWorld();
    bullet.setInternalTickCallback(nullptr, bullet.getWorldUserInfo(), true);
    const float fixedDt = world.TimeData().fixedDeltaTime;
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < steps; ++step)
        bullet.stepSimulation(fixedDt, 0, fixedDt);
    return Seconds(std::chrono::steady_clock::now() - start);
}

// The counters every hub frame benchmark reports, from the wall seconds of all its iterations' timed frames
// on the engine side and of the same simulated time in raw Bullet: frame_ms (the mean engine frame),
// raw_frame_ms (Bullet's cost for one frame's simulated time) and ratio (engine / raw).
inline void SetFrameCounters(benchmark::State& state, double engineSeconds, double rawSeconds) {
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = engineSeconds / (n * kFrames) * 1000.0;
    state.counters["raw_frame_ms"] = rawSeconds / (n * kFrames) * 1000.0;
    state.counters["ratio"] = rawSeconds > 0.0 ? engineSeconds / rawSeconds : 0.0;
}

// A counter that is the mean over the iterations of what `sum` adds up (a travel in metres, a time).
inline void SetMeanCounter(benchmark::State& state, const char* name, double sum) {
    state.counters[name] = sum / static_cast<double>(state.iterations());
}

} // namespace hub_bench
