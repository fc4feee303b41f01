// One headless frame of the shipped hub with the player's ragdoll tumbling down the gentle slope: the full
// frame loop as `tumblewick --headless` runs it (null render device skipping the unseen camera passes, input,
// audio on the null device, UI, the game's components, physics with contact dispatch, the save layer on a
// scratch file), against Bullet alone stepping the same physics world for the same simulated time. The
// services layer, which the executable also starts, is left out: its frame has a benchmark of its own
// (bench_services).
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
// engine's mean cost of one frame over that second; counters: frame_ms (the same), raw_frame_ms (Bullet's
// cost for one frame's simulated time), ratio (frame / raw), and how far the ragdoll's centre travelled in
// the timed second on each side: metres on both, and alike, or the two did not simulate the same tumble.
//
// BM_HubFrameFiveLoose is the same with four more of the shipped ragdolls (the next templates of the roster)
// turned loose on the slope beside the puppet, so five tumble at once: how the frame scales with loose
// bodies.
#include "bench/HubBenchRun.h"
#include "tests/scenarios/HubRun.h"
#include "tests/scenarios/ScratchSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/RagDoll/RagdollManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace engine;
using hub_bench::kFrames;
using hub_bench::kSettleFrames;

// The hub as the headless executable builds it, played to a moment of the gentle run, with `extra` more
// ragdolls turned loose beside the puppet. Two of these built one after the other reach the same state: the
// run is seeded and stepped on the same clock.
struct HubRun {
    scenario_tests::ScratchSave save;
    World world;
    Tumblewick::RagdollActor* actor = nullptr;
    std::vector<Tumblewick::RagdollActor*> extras;
    bool ready = false;

    explicit HubRun(int extra) {
        if (!hub_bench::LoadSeededHub(world))
            return;
        world.GetSystem<RenderSystem>()->SetDrawUnseenFrames(
            false); // as the headless executable without a screenshot
        world.StepFrames(30, scenario_tests::kHubFrame);
        if (!scenario_tests::WalkPuppetIntoGentleStartZone(world))
            return;
        actor = world.FindObjectOfType<Tumblewick::RagdollActor>();
        if (!TurnLoose(extra))
            return;
        world.StepFrames(kSettleFrames, scenario_tests::kHubFrame);
        ready = true;
    }
    // Spawns the roster's next templates in a row across the slope's top behind the puppet and drops them.
    bool TurnLoose(int extra) {
        auto* roster = world.FindObjectOfType<Tumblewick::RagdollManager>();
        GameObject* top = world.Find("Top_Gentle");
        if (!roster || !top || static_cast<int>(roster->_ragdollTemplates.size()) <= extra)
            return extra == 0;
        for (int i = 0; i < extra; ++i) {
            const auto& from = roster->_ragdollTemplates[static_cast<size_t>(i + 1)];
            const float across = (static_cast<float>(i) - 1.5f) * 1.5f;
            GameObject* made =
                from ? Instantiate(*from, top->transform().position() + Vector3(across, 1.5f, 1.0f),
                                   Quaternion::Identity())
                     : nullptr;
            auto* loose = made ? made->GetComponentInChildren<Tumblewick::RagdollActor>(true) : nullptr;
            if (!loose)
                return false;
            loose->_lowSpeedDuration = 100.0f; // no respawn while measured
            loose->EnterRagdollMode();
            extras.push_back(loose);
        }
        return true;
    }
    // The mean of the ragdoll's body positions in the simulation (read from Bullet, so valid on both sides).
    // Over every loose ragdoll's bodies.
    [[nodiscard]] Vector3 RagdollCentre() const {
        Vector3 sum;
        int n = 0;
        auto add = [&](const Tumblewick::RagdollActor* ragdoll) {
            for (const Rigidbody* body : ragdoll->gameObject().GetComponentsInChildren<Rigidbody>()) {
                sum = sum + body->position();
                ++n;
            }
        };
        add(actor);
        for (const Tumblewick::RagdollActor* extra : extras)
            add(extra);
        return n ? sum / static_cast<float>(n) : sum;
    }
};

void RunHubFrames(benchmark::State& state, int extraRagdolls) {
    LogCapture quiet; // the scene's start-up lines, not the benchmark's table
    double engineSeconds = 0.0, rawSeconds = 0.0, engineTravel = 0.0, rawTravel = 0.0;
    int fixedSteps = 0;
    for (auto _ : state) {
        auto engineRun = std::make_unique<HubRun>(extraRagdolls);
        if (!engineRun->ready) {
            state.SkipWithError(
                "the hub run did not reach its tumble (scene, walk, start zone or roster broken)");
            return;
        }
        const double fixedBefore = engineRun->world.TimeData().fixedTime;
        const Vector3 engineFrom = engineRun->RagdollCentre();
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            engineRun->world.StepFrames(1, scenario_tests::kHubFrame);
        const double engineTime = hub_bench::Seconds(std::chrono::steady_clock::now() - start);
        fixedSteps = hub_bench::FixedStepsSince(engineRun->world, fixedBefore);
        engineTravel += (engineRun->RagdollCentre() - engineFrom).Magnitude();
        engineRun.reset();

        auto rawRun = std::make_unique<HubRun>(extraRagdolls);
        const Vector3 rawFrom = rawRun->RagdollCentre();
        const double rawTime = hub_bench::TimeRawBulletSteps(rawRun->world, fixedSteps);
        rawTravel += (rawRun->RagdollCentre() - rawFrom).Magnitude();
        rawRun.reset();

        state.SetIterationTime(engineTime / kFrames);
        engineSeconds += engineTime;
        rawSeconds += rawTime;
    }
    hub_bench::SetFrameCounters(state, engineSeconds, rawSeconds);
    state.counters["fixed_steps"] = fixedSteps;
    hub_bench::SetMeanCounter(state, "engine_travel_m", engineTravel);
    hub_bench::SetMeanCounter(state, "raw_travel_m", rawTravel);
}
void BM_HubFrameTumbling(benchmark::State& state) {
    RunHubFrames(state, 0);
}
void BM_HubFrameFiveLoose(benchmark::State& state) {
    RunHubFrames(state, 4);
}

// One run per repetition (each builds the hub twice, so a count chosen from the timed part alone would take
// minutes); the median over the repetitions is the figure to quote.
BENCHMARK(BM_HubFrameTumbling)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HubFrameFiveLoose)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
