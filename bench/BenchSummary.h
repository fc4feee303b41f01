#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// For benchmark programs that print their ratios after the run: the benchmarks remember one figure per name
// (in microseconds) in Results(), and main hands the printing to RunThenSummarise.
namespace bench_summary {

// Figures by name, written while the benchmarks run (one thread), read by the summary.
inline std::map<std::string, double>& Results() {
    static std::map<std::string, double> results;
    return results;
}

// Runs the benchmarks the command line selects, then summary(Results()). Returns main's exit status: 1 for
// arguments the library does not know (nothing runs then), else 0.
template <typename Summary>
int RunThenSummarise(int argc, char** argv, Summary summary) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary(Results());
    return 0;
}

} // namespace bench_summary
