// The work memory of one copying-form call, obtained, written and released
// in the ways a module could take it, at the sizes of a call on 8,000 to
// 4 x 10^6 points (an input copy and a result array of `points` doubles each,
// written in full, as the copies and the kernel write them):
//   work_memory/malloc/points:N       the C runtime's malloc and free
//   work_memory/page_memory/points:N  mexapi/page_memory as the modules take it:
//                                     from 256 KiB a mapping of its own per
//                                     block, in whole huge pages populated in
//                                     one request; the C runtime's below
//   work_memory/faulted/points:N      a mapping of its own per block, faulted
//                                     in 4 KiB at a time as it is written
// Counters: minor_faults (page faults per call, getrusage) and bytes_per_second
// (bytes written per second of the whole call, allocation included).
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "mexapi/page_memory.h"

namespace {

long minor_faults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

struct Malloc {
    static void* take(std::size_t bytes) { return std::malloc(bytes); }
    static void give(void* p, std::size_t) { std::free(p); }
};
struct Mapped {
    static void* take(std::size_t bytes) { return mexapi::obtain_block(bytes); }
    static void give(void* p, std::size_t) { mexapi::return_block(p); }
};
struct Faulted {
    static void* take(std::size_t bytes) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return p == MAP_FAILED ? nullptr : p;
    }
    static void give(void* p, std::size_t bytes) { munmap(p, bytes); }
};

template <class Way>
void work_memory(benchmark::State& state) {
    const std::size_t points = static_cast<std::size_t>(state.range(0));
    const std::size_t bytes = points * sizeof(double);
    std::vector<double> input(points, 0.5);
    long faults = 0;
    for (auto _ : state) {
        const long before = minor_faults();
        double* copy = static_cast<double*>(Way::take(bytes));
        double* result = static_cast<double*>(Way::take(bytes));
        if (copy == nullptr || result == nullptr) {
            state.SkipWithError("no memory");
            break;
        }
        std::memcpy(copy, input.data(), bytes);
        for (std::size_t i = 0; i < points; ++i) result[i] = copy[i] + 1.0;
        benchmark::DoNotOptimize(result[points / 2]);
        Way::give(result, bytes);
        Way::give(copy, bytes);
        faults += minor_faults() - before;
    }
    state.counters["minor_faults"] =
        benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * bytes));
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("points")->Unit(benchmark::kMicrosecond);
    for (int64_t n : {8000, 16000, 32000, 100000, 1000000, 4000000}) b->Arg(n);
}

BENCHMARK(work_memory<Malloc>)->Name("work_memory/malloc")->Apply(sizes);
BENCHMARK(work_memory<Mapped>)->Name("work_memory/page_memory")->Apply(sizes);
BENCHMARK(work_memory<Faulted>)->Name("work_memory/faulted")->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
