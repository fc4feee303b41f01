// One headless frame of the shipped hub with three bots walking the plaza, each carrying its ragdoll, while
// the player's puppet tumbles down the gentle slope: the full frame loop as `tumblewick --headless` runs it,
// against Bullet alone stepping the same physics world (bot ragdolls included) for the same simulated time,
// on a second copy of the hub brought to the same moment of the same seeded run. Only Bullet's own work
// counts on the raw side (the engine's pre-solve velocity recording is switched off for it); navigation,
// kinematic carrying, contact dispatch, pose write-back, game logic, UI and render are the engine's.
//
// Counters: frame_ms (mean engine frame), median_frame_ms (median of the timed frames), raw_frame_ms
// (Bullet's cost for one frame's simulated time), ratio (engine / raw), bots (out during the timed frames,
// walking) and bot_travel_m (how far the bots walked in the timed second, to show they did).
//
// BM_HubNavBake: the hub's navigation bake alone (what it adds to the hub's load), in CPU seconds.
#include "bench/HubBenchRun.h"
#include "tests/scenarios/HubRun.h"
#include "tests/scenarios/LabelFont.h"
#include "tests/scenarios/ScratchSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/Bots/BotAgent.h"
#include "game/Bots/BotManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using namespace engine;
using hub_bench::kFrames;
using hub_bench::kSettleFrames;

// The hub with exactly three bots out, walking without pauses, played to a quarter second into the gentle
// run.
struct BotsRun {
    scenario_tests::ScratchSave save;
    World world;
    bool ready = false;

    BotsRun() {
        scenario_tests::UseLabelFont();
        if (!hub_bench::LoadSeededHub(world))
            return;
        auto* manager = world.FindObjectOfType<Tumblewick::BotManager>();
        if (!manager)
            return;
        manager->_initialBotsMin = manager->_initialBotsMax = 3;
        world.StepFrames(1, scenario_tests::kHubFrame);
        for (Tumblewick::BotAgent* bot : Bots()) {
            // Always on the move between activity points: the walking frame is the one measured.
            bot->_waitAtPointMin = bot->_waitAtPointMax = 0.0f;
            bot->_minActivities = bot->_maxActivities = 1000;
        }
        for (Tumblewick::BotAgent* bot : Bots())
            bot->Initialize(manager->_points.Get());
        world.StepFrames(29, scenario_tests::kHubFrame);
        if (!scenario_tests::WalkPuppetIntoGentleStartZone(world))
            return;
        world.StepFrames(kSettleFrames, scenario_tests::kHubFrame);
        ready = Bots().size() == 3;
    }
    [[nodiscard]] std::vector<Tumblewick::BotAgent*> Bots() const {
        return world.FindObjectsOfType<Tumblewick::BotAgent>();
    }
    [[nodiscard]] float BotTravel(const std::vector<Vector3>& from) const {
        float sum = 0.0f;
        const std::vector<Tumblewick::BotAgent*> bots = Bots();
        for (size_t i = 0; i < bots.size() && i < from.size(); ++i)
            sum += (bots[i]->transform().position() - from[i]).Magnitude();
        return sum;
    }
    [[nodiscard]] std::vector<Vector3> BotPositions() const {
        std::vector<Vector3> out;
        for (const Tumblewick::BotAgent* bot : Bots())
            out.push_back(bot->transform().position());
        return out;
    }
};

void BM_HubFrameWithBots(benchmark::State& state) {
    LogCapture quiet; // the bots' and the scene's lines, not the benchmark's table
    double engineSeconds = 0.0, rawSeconds = 0.0, medianSum = 0.0, travel = 0.0;
    size_t bots = 0;
    std::vector<double> frameTimes(kFrames);
    for (auto _ : state) {
        auto engineRun = std::make_unique<BotsRun>();
        if (!engineRun->ready) {
            state.SkipWithError("the hub did not reach three walking bots and a tumble");
            return;
        }
        bots = engineRun->Bots().size();
        const std::vector<Vector3> from = engineRun->BotPositions();
        const double fixedBefore = engineRun->world.TimeData().fixedTime;
        for (int frame = 0; frame < kFrames; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            engineRun->world.StepFrames(1, scenario_tests::kHubFrame);
            frameTimes[static_cast<size_t>(frame)] =
                hub_bench::Seconds(std::chrono::steady_clock::now() - start);
        }
        double engineTime = 0.0;
        for (double t : frameTimes)
            engineTime += t;
        std::nth_element(frameTimes.begin(), frameTimes.begin() + kFrames / 2, frameTimes.end());
        medianSum += frameTimes[kFrames / 2];
        const int fixedSteps = hub_bench::FixedStepsSince(engineRun->world, fixedBefore);
        travel += engineRun->BotTravel(from);
        engineRun.reset();

        auto rawRun = std::make_unique<BotsRun>();
        const double rawTime = hub_bench::TimeRawBulletSteps(rawRun->world, fixedSteps);
        rawRun.reset();

        state.SetIterationTime(engineTime / kFrames);
        engineSeconds += engineTime;
        rawSeconds += rawTime;
    }
    hub_bench::SetFrameCounters(state, engineSeconds, rawSeconds);
    hub_bench::SetMeanCounter(state, "median_frame_ms", medianSum * 1000.0);
    state.counters["bots"] = static_cast<double>(bots);
    hub_bench::SetMeanCounter(state, "bot_travel_m", travel);
}
// One run per repetition (each builds the hub twice); the median over the repetitions is the figure to quote.
BENCHMARK(BM_HubFrameWithBots)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_HubNavBake(benchmark::State& state) {
    LogCapture quiet;
    scenario_tests::ScratchSave save;
    World world;
    NavMeshSurface* surface =
        hub_bench::LoadSeededHub(world) ? world.FindObjectOfType<NavMeshSurface>() : nullptr;
    if (!surface) {
        state.SkipWithError("the hub has no navigation bake");
        return;
    }
    double cpu = 0.0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        benchmark::DoNotOptimize(surface->BuildNavMesh());
        cpu += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HubNavBake)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
