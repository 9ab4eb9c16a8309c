# make bench: every benchmark beside its literal baseline, and the peers
# (Octave's interpn, scipy, numpy), then one table: printed, and written to
# build/bench/table.md. Never part of `make` or `make test`.
#
# Everything builds in a tree of its own (build/cmake/bench, Release, the same
# flags as the product, GRIDMEX_BENCH=ON): the benchmark executables and every
# module, for testhost and for Octave, into that tree (testhost/, octave/).
# So one run times one snapshot of the sources, kernels and modules alike,
# even while other builds replace the shared build/testhost and build/octave.
# Each step's console output goes to build/bench/NAME.log.
# bench_gridlin_kernels and bench_pow (their owners' benchmarks) are run and
# listed when they build; ours must build.
#   BENCH_REPEATS=N   repetitions per figure, run in random order among the
#                     other benchmarks (the smallest CPU time counts)
#   BENCH_CPU=C       run every step on CPU C only (taskset)
BENCH_TREE    := build/cmake/bench
BENCH_OUT     := build/bench
BENCH_REPEATS ?= 3
BENCH_CPU     ?=
BENCH_PYTHON  := /usr/bin/python3
BENCH_RUN     := $(if $(BENCH_CPU),taskset -c $(BENCH_CPU)) env OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1
BENCH_FLAGS   := --benchmark_repetitions=$(BENCH_REPEATS) --benchmark_min_time=0.2 \
                 --benchmark_enable_random_interleaving=true
# executable in the tree : name of its results
BENCH_EXES    := bench/modules/bench_modules:modules \
                 bench/chebyshev/bench_chebyshev_kernels:chebyshev_kernels \
                 bench/gridlin/bench_gridlin_kernels:gridlin_kernels \
                 bench/pow/bench_pow:pow

.PHONY: bench bench-build

bench-build:
	cmake -S . -B $(BENCH_TREE) -DCMAKE_BUILD_TYPE=Release -DGRIDMEX_BENCH=ON -DGRIDMEX_TESTS=OFF \
	  -DGRIDMEX_TESTHOST_DIR=$(CURDIR)/$(BENCH_TREE)/testhost \
	  -DGRIDMEX_OCTAVE_DIR=$(CURDIR)/$(BENCH_TREE)/octave
	cmake --build $(BENCH_TREE) -j$(JOBS) --target bench_modules bench_chebyshev_kernels \
	  gridmex_bench_octave
	@for t in bench_gridlin_kernels bench_pow; do \
	  cmake --build $(BENCH_TREE) -j$(JOBS) --target $$t > $(BENCH_TREE)/$$t.build.log 2>&1 || \
	    { echo "bench: $$t does not build (see $(BENCH_TREE)/$$t.build.log), skipped"; \
	      rm -f $(BENCH_TREE)/bench/*/$$t; }; \
	done

bench: deps bench-build
	@mkdir -p $(BENCH_OUT) && rm -f $(BENCH_OUT)/*.json $(BENCH_OUT)/*.log
	@for entry in $(BENCH_EXES); do \
	  exe=$(BENCH_TREE)/$${entry%%:*}; name=$${entry##*:}; \
	  if [ -x $$exe ]; then \
	    echo "bench: $$name"; \
	    $(BENCH_RUN) $$exe $(BENCH_FLAGS) --benchmark_out=$(BENCH_OUT)/$$name.json \
	      --benchmark_out_format=json > $(BENCH_OUT)/$$name.log 2>&1 || exit 1; \
	  else echo "bench: $$name not built, skipped"; fi; \
	done
	@if command -v octave-cli > /dev/null && ls $(BENCH_TREE)/octave/*.mex > /dev/null 2>&1; then \
	  echo "bench: Octave interpn"; \
	  $(BENCH_RUN) $(OCTAVE) --eval "addpath('bench/peers'); \
	    octave_peers('$(BENCH_TREE)/octave', '$(BENCH_OUT)/octave_peers.json', $(BENCH_REPEATS))" \
	    > $(BENCH_OUT)/octave_peers.log 2>&1 || echo "bench: Octave peer failed, see $(BENCH_OUT)/octave_peers.log"; \
	else echo "bench: no octave-cli or no Octave modules, Octave peer skipped"; fi
	@echo "bench: scipy and numpy"
	@$(BENCH_RUN) env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE $(BENCH_PYTHON) \
	  bench/peers/python_peers.py $(BENCH_OUT)/python_peers.json $(BENCH_REPEATS) \
	  > $(BENCH_OUT)/python_peers.log 2>&1 || echo "bench: Python peers failed, see $(BENCH_OUT)/python_peers.log"
	@$(BENCH_PYTHON) bench/report/table.py $(BENCH_OUT)
