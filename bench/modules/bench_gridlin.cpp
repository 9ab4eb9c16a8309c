// Whole calls of the gridlin modules (copying and direct form) through
// testhost and the kernel itself (K = 1, every D and M), each beside the
// literal reference on the same data, and the cost per point at 20 and at
// 2,000 nodes per dimension (D = 2).
//   module/NAME/nodes:N                      one call of module NAME
//   kernel/gridlin/D:d/K:1/M:q/nodes:N       multilinear_batch
//   literal/gridlin/D:d/K:k/M:q/nodes:N      the reference on the same data
//   plain/gridlin/D:d/K:k/M:q/nodes:N        the same reference (gridlin/reference.h,
//                                            the family's one literal reference)
//   o3loop/gridlin/D:d/K:k/M:q/nodes:N       the formula as a plain loop, -O3
//                                            -march=native (bench/modules/plain_loop.h)
//   floor/gridlin/K:k                        memcpy of the bytes of K results of 10^6 points
//   .../sorted                                query vectors in increasing order
// Counters: points (query points per call) and same_bits (1 when the module's
// or kernel's outputs equal the plain literal's bit for bit, and the plain
// literal's the reference's).
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <tuple>

#include "bench/modules/gridlin_workload.h"
#include "bench/modules/module_calls.h"

namespace module_bench {
namespace {

void add_inputs(const GridWorkload& w, Inputs& in) {
    for (const auto& grid : w.grids) in.add(testhost::row(grid));
    for (double s : w.scalars) in.add(testhost::scalar(s));
    for (const auto& query : w.queries) in.add(testhost::column(query));
    for (const auto& values : w.values) in.add(testhost::make_double(w.n, values));
}

void module_call(benchmark::State& state, std::string name, int D, int K, int M, int32_t nodes) {
    const auto module = open_or_skip(state, name);
    if (!module) return;
    const GridWorkload w(D, K, M, nodes);
    Inputs in;
    add_inputs(w, in);
    std::vector<std::vector<double>> outputs;
    if (!outputs_or_skip(state, *module, K, in, outputs)) return;
    auto literal = w.results();
    run_plain_literal(w, literal);  // itself checked against the reference by plain_run
    state.counters["same_bits"] = same_bits(outputs, literal);
    time_calls(state, *module, K, in);
    state.counters["points"] = static_cast<double>(w.points);
}

using Run = void (*)(const GridWorkload&, std::vector<std::vector<double>>&);

// Times `run` on the workload. With a `check`, the counter same_bits says
// whether run's results equal check's bit for bit.
template <Run run, Run check>
void timed_run(benchmark::State& state, int D, int K, int M, int32_t nodes, bool sorted) {
    const GridWorkload w(D, K, M, nodes, sorted);
    auto results = w.results();
    std::vector<std::vector<double>> expected;
    if constexpr (check != nullptr) {
        expected = w.results();
        run(w, results);
        check(w, expected);
        state.counters["same_bits"] = same_bits(results, expected);
    }
    for (auto _ : state) {
        run(w, results);
        benchmark::DoNotOptimize(results[0].data());
        benchmark::ClobberMemory();
    }
    state.counters["points"] = static_cast<double>(w.points);
}

// The rows: the kernel and the -O3 loop checked against the plain literal,
// the plain literal against the reference.
constexpr auto literal_run = timed_run<run_literal, nullptr>;
constexpr auto plain_run = timed_run<run_plain_literal, run_literal>;
constexpr auto o3loop_run = timed_run<run_plain_loop, run_plain_literal>;
constexpr auto kernel_run = timed_run<run_kernel, run_plain_literal>;

// Copies as many bytes as the K results of 10^6 points take.
void floor_run(benchmark::State& state, int K) {
    const std::size_t points = 1000000;
    std::vector<double> source(points, 0.5);
    std::vector<std::vector<double>> results(K, std::vector<double>(points));
    std::vector<double*> R;
    for (auto& r : results) R.push_back(r.data());
    for (auto _ : state) {
        plain_loop::streaming_floor(source.data(), R.data(), K, points * sizeof(double));
        benchmark::DoNotOptimize(R[0]);
        benchmark::ClobberMemory();
    }
    state.counters["points"] = static_cast<double>(points);
}

std::string config(int D, int K, int M, int32_t nodes) {
    return "D:" + std::to_string(D) + "/K:" + std::to_string(K) + "/M:" + std::to_string(M) +
           "/nodes:" + std::to_string(nodes);
}

}  // namespace

void register_gridlin_benchmarks() {
    constexpr int32_t few = 20, many = 2000;
    auto add = [](const std::string& name, auto function, auto... args) {
        benchmark::RegisterBenchmark(name.c_str(), function, args...)
            ->Unit(benchmark::kMillisecond);
    };
    // The kernel alone, K = 1, as the starting point was measured.
    std::set<std::tuple<int, int, int>> configs;
    for (int D = 2; D <= 5; ++D)
        for (int M = 1; M <= 2; ++M) {
            configs.insert({D, 1, M});
            add("kernel/gridlin/" + config(D, 1, M, few), kernel_run, D, 1, M, few, false);
        }
    for (const char* family : {"gridlin", "gridlind"})
        for (const ModuleConfig* c : modules_of(family)) {
            const int M = c->q - '0';
            configs.insert({c->d, c->k, M});
            add("module/" + std::string(c->name) + "/nodes:20", module_call, std::string(c->name),
                c->d, c->k, M, few);
        }
    std::set<int> result_counts;
    for (const auto& [D, K, M] : configs) {
        add("literal/gridlin/" + config(D, K, M, few), literal_run, D, K, M, few, false);
        add("plain/gridlin/" + config(D, K, M, few), plain_run, D, K, M, few, false);
        add("o3loop/gridlin/" + config(D, K, M, few), o3loop_run, D, K, M, few, false);
        result_counts.insert(K);
    }
    // The floor is the same for M = 1 and 2: 10^6 results per node array.
    for (int K : result_counts) add("floor/gridlin/K:" + std::to_string(K), floor_run, K);

    // Cost per point against the number of nodes: D = 2, K = 1. Sorted query
    // vectors show how much of the growth is the spread of random accesses
    // over the larger node array.
    for (int M : {1, 2}) {
        add("kernel/gridlin/" + config(2, 1, M, many), kernel_run, 2, 1, M, many, false);
        add("plain/gridlin/" + config(2, 1, M, many), plain_run, 2, 1, M, many, false);
        add("o3loop/gridlin/" + config(2, 1, M, many), o3loop_run, 2, 1, M, many, false);
        for (int32_t nodes : {few, many})
            add("kernel/gridlin/" + config(2, 1, M, nodes) + "/sorted", kernel_run, 2, 1, M, nodes,
                true);
    }
    for (const char* family : {"gridlin", "gridlind"})
        for (const ModuleConfig* c : modules_of(family))
            if (c->d == 2 && c->k == 1)
                add("module/" + std::string(c->name) + "/nodes:2000", module_call,
                    std::string(c->name), 2, 1, c->q - '0', many);
}

}  // namespace module_bench
