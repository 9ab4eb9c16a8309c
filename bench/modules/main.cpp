// bench_modules: whole module calls through testhost beside the literal
// baselines. GRIDMEX_BENCH_MODULE_DIR names another directory of modules.
#include "bench/run_registered.h"

namespace module_bench {
void register_gridlin_benchmarks();
void register_chebyshev_benchmarks();
}  // namespace module_bench

int main(int argc, char** argv) {
    module_bench::register_gridlin_benchmarks();
    module_bench::register_chebyshev_benchmarks();
    return bench_main::run_registered(argc, argv);
}
