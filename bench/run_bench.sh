#!/bin/sh
# Every benchmark beside its literal baseline, and the peers (Octave's
# interpn, scipy, numpy), then one table: printed, and written to
# OUT/table.md. The target bench_run of the bench tree runs it (`make bench`,
# the workflow preset bench), from the top of the repository:
#   bench/run_bench.sh TREE OUT
# TREE is the bench tree (build/cmake/bench: Release, the product's flags,
# GRIDMEX_BENCH=ON), holding the benchmark executables and every module, for
# testhost and for Octave (host/, octave/, oct/, python-package/), so that one
# run times one snapshot of the sources, kernels and modules alike. Each
# step's console output goes to OUT/NAME.log. From the environment:
#   BENCH_REPEATS=N   repetitions per figure (default 3), run in random order
#                     among the other benchmarks (the smallest CPU time counts)
#   BENCH_CPU=C       every step on CPU C only (taskset)
set -u
tree=$1 out=$2
repeats=${BENCH_REPEATS:-3}
python=/usr/bin/python3
octave="octave-cli -q --no-init-file --no-history --no-window-system"
run() {
  if [ -n "${BENCH_CPU:-}" ]; then
    taskset -c "$BENCH_CPU" env OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 "$@"
  else
    env OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 "$@"
  fi
}
have_octave() {  # have_octave PATTERN: octave-cli, and files of the tree matching PATTERN
  command -v octave-cli > /dev/null && ls "$tree"/$1 > /dev/null 2>&1
}
package=
ls "$tree"/python-package/gridmex/_gridmex*.so > /dev/null 2>&1 && package=$tree/python-package

mkdir -p "$out" && rm -f "$out"/*.json "$out"/*.log
for entry in modules/bench_modules:modules chebyshev/bench_chebyshev_kernels:chebyshev_kernels \
             gridlin/bench_gridlin_kernels:gridlin_kernels pow/bench_pow:pow \
             gridlinr/bench_gridlinr:gridlinr work_memory/bench_work_memory:work_memory \
             cheb/bench_cheb:cheb; do
  exe=$tree/bench/${entry%%:*} name=${entry##*:}
  echo "bench: $name"
  run "$exe" --benchmark_repetitions="$repeats" --benchmark_min_time=0.2 \
    --benchmark_enable_random_interleaving=true \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json > "$out/$name.log" 2>&1 ||
    { tail -n 20 "$out/$name.log"; echo "bench: $name failed, see $out/$name.log"; exit 1; }
done

if have_octave "octave/*.mex"; then
  echo "bench: Octave interpn"
  run $octave --eval "addpath('bench/peers'); octave_peers('$tree/octave', '$out/octave_peers.json', $repeats)" \
    > "$out/octave_peers.log" 2>&1 || echo "bench: Octave peer failed, see $out/octave_peers.log"
else
  echo "bench: no octave-cli or no Octave modules, Octave peer skipped"
fi
if have_octave oct/bench_empty.oct; then
  echo "bench: module calls in Octave"
  run $octave --eval "addpath('bench/host'); host_calls('$tree/octave', '$tree/oct', '$out/host_calls.json', $repeats)" \
    > "$out/host_calls.log" 2>&1 && grep -E '^[a-z]+[0-9]' "$out/host_calls.log" ||
    echo "bench: module calls in Octave failed, see $out/host_calls.log"
else
  echo "bench: no octave-cli or no Octave modules, module calls in Octave skipped"
fi
echo "bench: scipy and numpy"
run env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE $python bench/peers/python_peers.py \
  "$out/python_peers.json" "$repeats" $package > "$out/python_peers.log" 2>&1 ||
  echo "bench: Python peers failed, see $out/python_peers.log"
if [ -n "$package" ]; then
  echo "bench: the Python package's memory orders, threads and dask"
  env OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 $python bench/peers/python_parallel.py \
    "$out/python_parallel.json" "$repeats" "$package" > "$out/python_parallel.log" 2>&1 ||
    echo "bench: see $out/python_parallel.log"
fi
$python bench/report/table.py "$out"

if have_octave octave/gridlinr211.mex; then
  echo "bench: gridlinr against interpn"
  run $octave --eval "addpath('bench/gridlinr'); octave_gridlinr('$tree/octave', '$out/gridlinr_octave.json', $repeats)" \
    > "$out/gridlinr_octave.log" 2>&1 || echo "bench: see $out/gridlinr_octave.log"
fi
$python bench/gridlinr/rows.py "$out"
echo "bench: Chebyshev basis beside scipy, numpy and orthocoef21"
run $python bench/cheb/cheb_peers.py "$out" "$repeats"
echo "bench: scattered points (gridmex.interpn against scipy, the kernel against the line form)"
run $python bench/scattered/scattered.py "$tree/python-package" "$repeats" > "$out/scattered_python.log" 2>&1 &&
  cat "$out/scattered_python.log" || echo "bench: see $out/scattered_python.log"
if have_octave octave/gridpts21.mex; then
  echo "bench: gridinterpn against interpn"
  run $octave --eval "addpath('bench/scattered'); scattered_octave('$tree/octave', $repeats)" \
    > "$out/scattered_octave.log" 2>&1 && cat "$out/scattered_octave.log" ||
    echo "bench: see $out/scattered_octave.log"
fi
