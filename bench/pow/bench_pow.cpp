// bench/pow/bench_pow.cpp - numeric::pow against the C library's pow.
//
// Each workload runs with every function on the same inputs, five
// repetitions each; after the table, the ratio of the fastest repetitions
// (numeric / C library) is printed per workload, then the share of
// non-integer pairs that the double-double step leaves to the exact or the
// accurate step. Typical use: |x| <= 1.3, integer exponents 0 .. 30; the
// typical non-integer case: x in (0, 1.3], y in (-30, 30).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "numeric/pow.h"
#include "numeric/pow_phases.h"

namespace {

constexpr int kCount = 4096;

struct Inputs {
    std::vector<double> x, y;
};

// x uniform in [-1.3, 1.3]; y from make_y.
template <class MakeY>
Inputs make_inputs(MakeY make_y) {
    std::mt19937_64 g(12345);
    Inputs in;
    for (int i = 0; i < kCount; ++i) {
        in.x.push_back(1.3 * (2.0 * double(g() >> 11) * 0x1p-53 - 1.0));
        in.y.push_back(make_y(g));
    }
    return in;
}

const Inputs& typical() {  // integer exponents 0 .. 30
    static Inputs in = make_inputs([](std::mt19937_64& g) { return double(g() % 31); });
    return in;
}

const Inputs& worst_integer() {  // exponent 30: the most double-double steps below 32
    static Inputs in = make_inputs([](std::mt19937_64&) { return 30.0; });
    return in;
}

const Inputs& negative_integer() {  // exponents -30 .. -1, positive x
    static Inputs in = [] {
        Inputs r = make_inputs([](std::mt19937_64& g) { return -1.0 - double(g() % 30); });
        for (double& x : r.x) x = std::fabs(x) + 0x1p-20;
        return r;
    }();
    return in;
}

const Inputs& half_integer() {  // e + 0.5, e in 0 .. 24, positive x
    static Inputs in = [] {
        Inputs r = make_inputs([](std::mt19937_64& g) { return double(g() % 25) + 0.5; });
        for (double& x : r.x) x = std::fabs(x);
        return r;
    }();
    return in;
}

const Inputs& non_integer() {  // y uniform in (-30, 30), positive x
    static Inputs in = [] {
        Inputs r = make_inputs(
            [](std::mt19937_64& g) { return 60.0 * double(g() >> 11) * 0x1p-53 - 30.0; });
        for (double& x : r.x) x = std::fabs(x) + 0x1p-20;
        return r;
    }();
    return in;
}

// x = 2^u, u uniform in [-1074, 1024); y such that log2 x^y is uniform in
// [-1074, 1024): results anywhere, subnormal ones included.
Inputs whole_range_inputs(std::uint64_t seed, int count) {
    std::mt19937_64 g(seed);
    auto unit = [&g] { return double(g() >> 11) * 0x1p-53; };
    Inputs in;
    while (int(in.x.size()) < count) {
        double lx = -1074.0 + 2098.0 * unit();
        double x = std::exp2(lx);
        double y = (-1074.0 + 2098.0 * unit()) / std::log2(x);
        if (!(x > 0) || std::isinf(x) || x == 1.0 || std::floor(y) == y || !std::isfinite(y))
            continue;
        in.x.push_back(x);
        in.y.push_back(y);
    }
    return in;
}

const Inputs& whole_range() {
    static Inputs in = whole_range_inputs(777, kCount);
    return in;
}

// Pairs the double-double step cannot decide, for the cost of the others.
const Inputs& undecided() {
    static Inputs in = [] {
        Inputs all = whole_range_inputs(4242, 400000), r;
        for (std::size_t i = 0; i < all.x.size(); ++i) {
            bool decided;
            numeric::detail::pow_fast_phase(all.x[i], all.y[i], &decided);
            if (!decided) {
                r.x.push_back(all.x[i]);
                r.y.push_back(all.y[i]);
            }
        }
        return r;
    }();
    return in;
}

template <const Inputs& (*Workload)(), double (*Pow)(double, double)>
void run_all(benchmark::State& state) {
    const Inputs& in = Workload();
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.x.size(); ++i)
            benchmark::DoNotOptimize(Pow(in.x[i], in.y[i]));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(in.x.size()));
}

// Share of pairs the double-double step leaves undecided, and how many of
// those x's exact root settles.
struct Share {
    std::size_t pairs;
    double accurate_percent, exact_percent;
};

Share share_of(const Inputs& in) {
    long undecided = 0, exact = 0;
    for (std::size_t i = 0; i < in.x.size(); ++i) {
        bool decided;
        numeric::detail::pow_fast_phase(in.x[i], in.y[i], &decided);
        double r;
        if (!decided) {
            ++undecided;
            if (numeric::detail::power_of_exact_root(in.x[i], in.y[i], &r)) ++exact;
        }
    }
    double n = double(in.x.size());
    return {in.x.size(), 100.0 * double(undecided - exact) / n, 100.0 * double(exact) / n};
}

// A million pairs of each kind: the typical non-integer case, the whole range.
const Share& typical_share() {
    static Share s = [] {
        Inputs in;
        std::mt19937_64 g(99);
        while (in.x.size() < 1000000) {
            double x = 1.3 * double(g() >> 11) * 0x1p-53;
            double y = 60.0 * double(g() >> 11) * 0x1p-53 - 30.0;
            if (x > 0 && std::floor(y) != y) {
                in.x.push_back(x);
                in.y.push_back(y);
            }
        }
        return share_of(in);
    }();
    return s;
}

const Share& whole_range_share() {
    static Share s = share_of(whole_range_inputs(31, 1000000));
    return s;
}

// run<>, with the share of such pairs that reach the accurate step as a counter.
template <const Inputs& (*Workload)(), const Share& (*Sample)()>
void run_with_share(benchmark::State& state) {
    const Inputs& in = Workload();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(numeric::pow(in.x[i], in.y[i]));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["accurate_step_percent"] = Sample().accurate_percent;
}

double c_library_pow(double x, double y) { return ::pow(x, y); }

template <const Inputs& (*Workload)(), double (*Pow)(double, double)>
void run(benchmark::State& state) {
    const Inputs& in = Workload();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(Pow(in.x[i], in.y[i]));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// All powers 0 .. 30 of each x: integer_powers against 31 separate calls.
template <int Mode>
void run_table(benchmark::State& state) {
    const Inputs& in = typical();
    double out[31];
    for (auto _ : state) {
        for (int i = 0; i < 256; ++i) {
            if (Mode == 0) {
                numeric::integer_powers(in.x[i], 31, out);
            } else {
                for (int k = 0; k < 31; ++k)
                    out[k] = Mode == 1 ? numeric::pow(in.x[i], k) : ::pow(in.x[i], k);
            }
            benchmark::DoNotOptimize(out);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * 256 * 31);
}

double numeric_pow(double x, double y) { return numeric::pow(x, y); }

double smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Five repetitions each; the ratios use the fastest one (the least disturbed
// by other load on the machine).
void configure(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->MinTime(0.1)->ComputeStatistics("min", smallest)->ReportAggregatesOnly(true);
}

BENCHMARK(run<typical, numeric_pow>)->Name("typical/numeric")->Apply(configure);
BENCHMARK(run<typical, c_library_pow>)->Name("typical/clib")->Apply(configure);
BENCHMARK(run<worst_integer, numeric_pow>)->Name("exponent_30/numeric")->Apply(configure);
BENCHMARK(run<worst_integer, c_library_pow>)->Name("exponent_30/clib")->Apply(configure);
BENCHMARK(run<negative_integer, numeric_pow>)->Name("negative_exponents/numeric")->Apply(configure);
BENCHMARK(run<negative_integer, c_library_pow>)->Name("negative_exponents/clib")->Apply(configure);
BENCHMARK(run<half_integer, numeric_pow>)->Name("half_integer/numeric")->Apply(configure);
BENCHMARK(run<half_integer, c_library_pow>)->Name("half_integer/clib")->Apply(configure);
BENCHMARK(run_with_share<non_integer, typical_share>)
    ->Name("non_integer/numeric")
    ->Apply(configure);
BENCHMARK(run<non_integer, c_library_pow>)->Name("non_integer/clib")->Apply(configure);
BENCHMARK(run_with_share<whole_range, whole_range_share>)
    ->Name("whole_range/numeric")
    ->Apply(configure);
BENCHMARK(run<whole_range, c_library_pow>)->Name("whole_range/clib")->Apply(configure);
BENCHMARK(run_all<undecided, numeric_pow>)->Name("undecided/numeric")->Apply(configure);
BENCHMARK(run_all<undecided, c_library_pow>)->Name("undecided/clib")->Apply(configure);
BENCHMARK(run_table<0>)->Name("powers_0_to_30/numeric_integer_powers")->Apply(configure);
BENCHMARK(run_table<1>)->Name("powers_0_to_30/numeric")->Apply(configure);
BENCHMARK(run_table<2>)->Name("powers_0_to_30/clib")->Apply(configure);

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min")
                times_[r.run_name.function_name] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    const std::map<std::string, double>& times() const { return times_; }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratio of times (fastest repetition), numeric / C library pow:\n");
    const auto& t = reporter.times();
    for (const auto& [name, time] : t) {
        std::string::size_type slash = name.find('/');
        std::string workload = name.substr(0, slash);
        auto base = t.find(workload + "/clib");
        if (base == t.end() || name == base->first) continue;
        std::printf("  %-45s %6.2f\n", name.c_str(), time / base->second);
    }
    std::printf("\nnon-integer pairs left undecided by the double-double step:\n");
    for (auto [what, share] :
         {std::pair<const char*, const Share*>{"typical, x in (0, 1.3]", &typical_share()},
          {"whole range", &whole_range_share()}})
        std::printf("  %-24s %8zu pairs: %.5f%% to the accurate step, %.5f%% exact roots\n", what,
                    share->pairs, share->accurate_percent, share->exact_percent);
    benchmark::Shutdown();
    return 0;
}
