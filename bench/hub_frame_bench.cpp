// One headless frame of the shipped hub with the player's ragdoll tumbling down the gentle slope: the full
// frame loop as `tumblewick --headless` runs it (null render device, input, audio on the null device, UI, the
// game's components, physics with contact dispatch, the save layer on a scratch file), against Bullet alone
// stepping the same physics world for the same simulated time. The services layer, which the executable also
// starts, is left out: its frame has a benchmark of its own (bench_services).
//
// The raw side steps the engine world's own btDynamicsWorld directly, on a second copy of the hub brought to
// the same moment of the same run: the very same bodies, shapes, joints, collision filter and material
// combine hook, so only Bullet's own work is counted. The engine's pre-solve velocity recording is switched
// off for it (that is engine work); body damping stays, as it lives on the Bullet bodies. Nothing else of the
// engine runs: no fixed-step bookkeeping, kinematic moves, contact and trigger dispatch, pose write-back,
// game logic, UI or render.
//
// Each iteration plays the same run to the same moment twice (untimed), then times kFrames engine frames on
// one copy and the same number of fixed steps in raw Bullet on the other. The benchmark's time is the
// engine's mean cost of one frame over that second; counters: frame_ms (the same), raw_frame_ms (Bullet's cost for one frame's
// simulated time), ratio (frame / raw), and how far the ragdoll's centre travelled in the timed second on
// each side: metres on both, and alike, or the two did not simulate the same tumble.
#include "tests/scenarios/HubRun.h"
#include "tests/scenarios/ScratchSave.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "game/RagDoll/RagdollActor.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

using namespace engine;

// One second of tumbling, from a quarter second after the start zone turns the puppet loose.
constexpr int kFrames = 60;
constexpr int kSettleFrames = 15;

// The hub as the headless executable builds it, played to a moment of the gentle run. Two of these built one
// after the other reach the same state: the run is seeded and stepped on the same clock.
struct HubRun {
    scenario_tests::ScratchSave save;
    World world;
    Tumblewick::RagdollActor* actor = nullptr;
    bool ready = false;

    HubRun() {
        Random::InitState(7);
        world.UseSteppedClock();
        world.AddSystem<RenderSystem>(std::make_unique<NullRenderDevice>()).SetViewportSize(540, 960);
        world.AddSystem<InputSystem>();
        world.AddSystem<AudioSystem>(nullptr);
        (void)UISystem::Of(world);
        scenario_tests::UseShippedAssets();
        if (!SceneManager::LoadScene("Hub"))
            return;
        world.StepFrames(30, scenario_tests::kHubFrame);
        if (!scenario_tests::WalkPuppetIntoGentleStartZone(world))
            return;
        actor = world.FindObjectOfType<Tumblewick::RagdollActor>();
        world.StepFrames(kSettleFrames, scenario_tests::kHubFrame);
        ready = true;
    }
    // The mean of the ragdoll's body positions in the simulation (read from Bullet, so valid on both sides).
    [[nodiscard]] Vector3 RagdollCentre() const {
        Vector3 sum;
        int n = 0;
        for (const Rigidbody* body : actor->gameObject().GetComponentsInChildren<Rigidbody>()) {
            sum = sum + body->position();
            ++n;
        }
        return n ? sum / static_cast<float>(n) : sum;
    }
    [[nodiscard]] double FixedTime() const { return world.TimeData().fixedTime; }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_HubFrameTumbling(benchmark::State& state) {
    LogCapture quiet; // the scene's start-up lines, not the benchmark's table
    double engineSeconds = 0.0, rawSeconds = 0.0, engineTravel = 0.0, rawTravel = 0.0;
    int fixedSteps = 0;
    for (auto _ : state) {
        auto engineRun = std::make_unique<HubRun>();
        if (!engineRun->ready) {
            state.SkipWithError("the hub run did not reach its tumble (scene, walk or start zone broken)");
            return;
        }
        const double fixedBefore = engineRun->FixedTime();
        const Vector3 engineFrom = engineRun->RagdollCentre();
        auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            engineRun->world.StepFrames(1, scenario_tests::kHubFrame);
        const double engineTime = Seconds(std::chrono::steady_clock::now() - start);
        const float fixedDt = engineRun->world.TimeData().fixedDeltaTime;
        fixedSteps = static_cast<int>(std::lround((engineRun->FixedTime() - fixedBefore) / fixedDt));
        engineTravel += (engineRun->RagdollCentre() - engineFrom).Magnitude();
        engineRun.reset();

        auto rawRun = std::make_unique<HubRun>();
        btDynamicsWorld& bullet = PhysicsWorld::Of(rawRun->world).RawBulletWorld();
        bullet.setInternalTickCallback(nullptr, bullet.getWorldUserInfo(), true);
        const Vector3 rawFrom = rawRun->RagdollCentre();
        start = std::chrono::steady_clock::now();
        for (int step = 0; step < fixedSteps; ++step)
            bullet.stepSimulation(fixedDt, 0, fixedDt);
        const double rawTime = Seconds(std::chrono::steady_clock::now() - start);
        rawTravel += (rawRun->RagdollCentre() - rawFrom).Magnitude();
        rawRun.reset();

        state.SetIterationTime(engineTime / kFrames);
        engineSeconds += engineTime;
        rawSeconds += rawTime;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = engineSeconds / (n * kFrames) * 1000.0;
    state.counters["raw_frame_ms"] = rawSeconds / (n * kFrames) * 1000.0;
    state.counters["ratio"] = rawSeconds > 0.0 ? engineSeconds / rawSeconds : 0.0;
    state.counters["fixed_steps"] = fixedSteps;
    state.counters["engine_travel_m"] = engineTravel / n;
    state.counters["raw_travel_m"] = rawTravel / n;
}
// One run per repetition (each builds the hub twice, so a count chosen from the timed part alone would take
// minutes); the median over the repetitions is the figure to quote.
BENCHMARK(BM_HubFrameTumbling)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
