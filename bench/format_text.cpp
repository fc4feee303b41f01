// Cost of the C#-style formats on the paths that write log lines per contact (F2 of floats, composite
// lines). The fmt rows are the raw library cost of similar text; the ratio is what exact half-away
// rounding and the C# rules add.
#include "engine/core/Format.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

const float kValues[] = {12.345f, 0.005f, 1234.5678f, -3.75f, 98765.4321f, 0.1f, 2.675f, 100.25f};

void FixedF2Ours(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::FormatFixed(kValues[i++ % 8], 2));
    }
}
BENCHMARK(FixedF2Ours);

void FixedF2Fmt(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fmt::format("{:.2f}", kValues[i++ % 8]));
    }
}
BENCHMARK(FixedF2Fmt);

void ContactLineOurs(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        float v = kValues[i++ % 8];
        benchmark::DoNotOptimize(
            engine::Format("Bone '{0}' collision with '{1}': impulse={2:F2}, normalImp={3:F2}, avgF={4:F1} N",
                           "Hand", "Wall", v, v * 0.5f, v * 2.0f));
    }
}
BENCHMARK(ContactLineOurs);

void ContactLineFmt(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        float v = kValues[i++ % 8];
        benchmark::DoNotOptimize(
            fmt::format("Bone '{}' collision with '{}': impulse={:.2f}, normalImp={:.2f}, avgF={:.1f} N", "Hand",
                        "Wall", v, v * 0.5f, v * 2.0f));
    }
}
BENCHMARK(ContactLineFmt);

void ShortestOurs(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::FormatShortest(kValues[i++ % 8]));
    }
}
BENCHMARK(ShortestOurs);

void ShortestFmt(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fmt::format("{}", kValues[i++ % 8]));
    }
}
BENCHMARK(ShortestFmt);

} // namespace

BENCHMARK_MAIN();
