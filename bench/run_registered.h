// bench/run_registered.h - the main of a benchmark executable whose
// benchmarks are registered at run time: runs them with the command line's
// options.
#pragma once
#include <benchmark/benchmark.h>

namespace bench_main {

inline int run_registered(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_main
