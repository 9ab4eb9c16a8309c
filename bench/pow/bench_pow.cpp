// bench/pow/bench_pow.cpp - numeric::pow against the C library's pow.
//
// Each workload runs with every function on the same inputs, five
// repetitions each; after the table, the ratio of the fastest repetitions
// (numeric / C library) is printed per workload. Typical use: |x| <= 1.3,
// integer exponents 0 .. 30.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "numeric/pow.h"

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
        for (int k = 0; k < 31; ++k) out[k] = Mode == 1 ? numeric::pow(in.x[i], k) : ::pow(in.x[i], k);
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
  benchmark::Shutdown();
  return 0;
}
