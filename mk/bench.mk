# make bench: every benchmark beside its literal baseline, and the peers
# (Octave's interpn, scipy, numpy), then one table: printed, and written to
# build/bench/table.md. Never part of `make` or `make test`.
#
# Everything builds in a tree of its own (the preset bench, build/cmake/bench:
# Release, the same flags as the product, GRIDMEX_BENCH=ON): the benchmark
# executables and every module, for testhost and for Octave, into that tree
# (host/, octave/). So one run times one snapshot of the sources, kernels and
# modules alike, even while other builds replace build/testhost and
# build/octave. Every target of the tree must build; what is left out for a
# missing tool (the Python package, the Octave modules) configure says.
# Each step's console output goes to build/bench/NAME.log.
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
                 bench/pow/bench_pow:pow \
                 bench/gridlinr/bench_gridlinr:gridlinr \
                 bench/work_memory/bench_work_memory:work_memory \
                 bench/cheb/bench_cheb:cheb

.PHONY: bench bench-build

bench-build:
	$(call preset,bench)

bench: deps bench-build
	@mkdir -p $(BENCH_OUT) && rm -f $(BENCH_OUT)/*.json $(BENCH_OUT)/*.log
	@for entry in $(BENCH_EXES); do \
	  exe=$(BENCH_TREE)/$${entry%%:*}; name=$${entry##*:}; \
	  echo "bench: $$name"; \
	  $(BENCH_RUN) $$exe $(BENCH_FLAGS) --benchmark_out=$(BENCH_OUT)/$$name.json \
	    --benchmark_out_format=json > $(BENCH_OUT)/$$name.log 2>&1 || exit 1; \
	done
	@if command -v octave-cli > /dev/null && ls $(BENCH_TREE)/octave/*.mex > /dev/null 2>&1; then \
	  echo "bench: Octave interpn"; \
	  $(BENCH_RUN) $(OCTAVE) --eval "addpath('bench/peers'); \
	    octave_peers('$(BENCH_TREE)/octave', '$(BENCH_OUT)/octave_peers.json', $(BENCH_REPEATS))" \
	    > $(BENCH_OUT)/octave_peers.log 2>&1 || echo "bench: Octave peer failed, see $(BENCH_OUT)/octave_peers.log"; \
	else echo "bench: no octave-cli or no Octave modules, Octave peer skipped"; fi
	@if command -v octave-cli > /dev/null && [ -e $(BENCH_TREE)/oct/bench_empty.oct ]; then \
	  echo "bench: module calls in Octave"; \
	  $(BENCH_RUN) $(OCTAVE) --eval "addpath('bench/host'); \
	    host_calls('$(BENCH_TREE)/octave', '$(BENCH_TREE)/oct', '$(BENCH_OUT)/host_calls.json', $(BENCH_REPEATS))" \
	    > $(BENCH_OUT)/host_calls.log 2>&1 && grep -E '^[a-z]+[0-9]' $(BENCH_OUT)/host_calls.log || \
	    echo "bench: module calls in Octave failed, see $(BENCH_OUT)/host_calls.log"; \
	else echo "bench: no octave-cli or no Octave modules, module calls in Octave skipped"; fi
	@echo "bench: scipy and numpy"
	@$(BENCH_RUN) env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE $(BENCH_PYTHON) \
	  bench/peers/python_peers.py $(BENCH_OUT)/python_peers.json $(BENCH_REPEATS) \
	  $(if $(wildcard $(BENCH_TREE)/python-package/gridmex/_gridmex*.so),$(BENCH_TREE)/python-package) \
	  > $(BENCH_OUT)/python_peers.log 2>&1 || echo "bench: Python peers failed, see $(BENCH_OUT)/python_peers.log"
	@if [ -n "$(wildcard $(BENCH_TREE)/python-package/gridmex/_gridmex*.so)" ]; then \
	  echo "bench: the Python package's memory orders, threads and dask"; \
	  env OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 $(BENCH_PYTHON) bench/peers/python_parallel.py \
	    $(BENCH_OUT)/python_parallel.json $(BENCH_REPEATS) $(BENCH_TREE)/python-package \
	    > $(BENCH_OUT)/python_parallel.log 2>&1 || echo "bench: see $(BENCH_OUT)/python_parallel.log"; \
	fi
	@$(BENCH_PYTHON) bench/report/table.py $(BENCH_OUT)
	@if command -v octave-cli > /dev/null && ls $(BENCH_TREE)/octave/gridlinr211.mex > /dev/null 2>&1; then \
	  echo "bench: gridlinr against interpn"; \
	  $(BENCH_RUN) $(OCTAVE) --eval "addpath('bench/gridlinr'); \
	    octave_gridlinr('$(BENCH_TREE)/octave', '$(BENCH_OUT)/gridlinr_octave.json', $(BENCH_REPEATS))" \
	    > $(BENCH_OUT)/gridlinr_octave.log 2>&1 || echo "bench: see $(BENCH_OUT)/gridlinr_octave.log"; \
	fi
	@$(BENCH_PYTHON) bench/gridlinr/rows.py $(BENCH_OUT)
	@echo "bench: Chebyshev basis beside scipy, numpy and orthocoef21"
	@$(BENCH_RUN) $(BENCH_PYTHON) bench/cheb/cheb_peers.py $(BENCH_OUT) $(BENCH_REPEATS)
	@echo "bench: scattered points (gridmex.interpn against scipy, the kernel against the line form)"
	@$(BENCH_RUN) $(BENCH_PYTHON) bench/scattered/scattered.py $(BENCH_TREE)/python-package $(BENCH_REPEATS) \
	  > $(BENCH_OUT)/scattered_python.log 2>&1 && cat $(BENCH_OUT)/scattered_python.log || \
	  echo "bench: see $(BENCH_OUT)/scattered_python.log"
	@if command -v octave-cli > /dev/null && ls $(BENCH_TREE)/octave/gridpts21.mex > /dev/null 2>&1; then \
	  echo "bench: gridinterpn against interpn"; \
	  $(BENCH_RUN) $(OCTAVE) --eval "addpath('bench/scattered'); \
	    scattered_octave('$(BENCH_TREE)/octave', $(BENCH_REPEATS))" \
	    > $(BENCH_OUT)/scattered_octave.log 2>&1 && cat $(BENCH_OUT)/scattered_octave.log || \
	    echo "bench: see $(BENCH_OUT)/scattered_octave.log"; \
	fi
