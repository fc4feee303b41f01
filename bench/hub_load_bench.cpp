// Loading the shipped hub (read, check, build, Awake and OnEnable) from its root scene and the area files
// it joins, against loading the very same objects written out as one file (HubAsOneFile), read from disk
// too. Each iteration loads both, in alternating order, each into a fresh headless World (set up and torn
// down untimed), so both sides see the same caches and the same machine state. Counters: split_ms,
// one_file_ms, ratio (split / one file).
#include "bench/BenchSummary.h"
#include "tests/scenarios/HeadlessSystems.h"
#include "tests/scenarios/HubAsOneFile.h"
#include "tests/scenarios/ScratchSave.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace engine;

struct HeadlessWorld {
    World world;
    HeadlessWorld() { scenario_tests::AddHeadlessSystems(world); }
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Seconds to load one way into a fresh World; negative when the load failed.
template <typename Load>
double TimedLoad(Load&& load) {
    auto world = std::make_unique<HeadlessWorld>();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = load();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    world.reset();
    return ok ? seconds : -1.0;
}

void BM_HubLoadSplitAgainstOneFile(benchmark::State& state) {
    SetStderrLogging(false);
    scenario_tests::ScratchSave save;
    const std::filesystem::path oneFile = save.directory() / "HubOneFile.json";
    std::ofstream(oneFile) << scenario_tests::HubAsOneFile().dump(1);

    auto split = [] {
        LoadDiagnostics diagnostics;
        auto scene = SceneLoader::Read("scenes/Hub.json", AssetDatabase::Current(), diagnostics);
        return scene && SceneLoader::Build(*scene, AssetDatabase::Current(), diagnostics);
    };
    auto whole = [&] {
        LoadDiagnostics diagnostics;
        auto scene = SceneLoader::ReadText("scenes/Hub.json", ReadFile(oneFile), AssetDatabase::Current(), diagnostics);
        return scene && SceneLoader::Build(*scene, AssetDatabase::Current(), diagnostics);
    };
    double splitSum = 0.0, wholeSum = 0.0;
    int64_t n = 0;
    for (auto _ : state) {
        const bool splitFirst = n % 2 == 0;
        const double a = TimedLoad(splitFirst ? std::function<bool()>(split) : std::function<bool()>(whole));
        const double b = TimedLoad(splitFirst ? std::function<bool()>(whole) : std::function<bool()>(split));
        const double splitSeconds = splitFirst ? a : b;
        const double wholeSeconds = splitFirst ? b : a;
        if (splitSeconds < 0 || wholeSeconds < 0) {
            state.SkipWithError("the hub did not load");
            return;
        }
        splitSum += splitSeconds;
        wholeSum += wholeSeconds;
        state.SetIterationTime(splitSeconds);
        ++n;
    }
    if (n == 0)
        return;
    state.counters["split_ms"] = splitSum / static_cast<double>(n) * 1e3;
    state.counters["one_file_ms"] = wholeSum / static_cast<double>(n) * 1e3;
    state.counters["ratio"] = splitSum / wholeSum;
    bench_summary::Results()["split"] = splitSum / static_cast<double>(n) * 1e6;
    bench_summary::Results()["one_file"] = wholeSum / static_cast<double>(n) * 1e6;
}

BENCHMARK(BM_HubLoadSplitAgainstOneFile)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench_summary::RunThenSummarise(argc, argv, [](std::map<std::string, double>& m) {
        if (m.count("split") && m.count("one_file") && m["one_file"] > 0)
            std::printf("hub load: from its area files %.2f ms, the same objects from one file %.2f ms (%.3fx)\n",
                        m["split"] / 1e3, m["one_file"] / 1e3, m["split"] / m["one_file"]);
    });
}
