#!/usr/bin/python3
"""The Python package's memory orders, threads and processes, timed in the
package of the benchmark's own build:

- layouts: gridlin311d and gridlin311 (40 x 40 x 40 = 64,000 nodes) with the
  node array C-ordered against Fortran-ordered, at 100 and 10^6 points per
  call (process CPU time per call, the smallest of REPEATS averages);
- threads: 4 calls of gridlin311d on 10^6 points each, from 4 threads at
  once against one after the other (wall time, smallest of REPEATS);
- dask: 10^7 points in chunks of 10^6 on a distributed.LocalCluster of 4
  worker processes against one call in this process (wall time of the
  compute, the cluster started beforehand): throughput per worker over the
  one process's, with the points held by the workers and the results summed
  there; the time with the points sent and the results fetched beside it.
Threads and workers need as many free cores: the record says how many this
process may use (os.sched_getaffinity).

Usage: python_parallel.py OUT.json REPEATS PACKAGE_DIR, with Debian's
/usr/bin/python3.
"""
import json
import os
import sys
import threading
import time

import numpy as np


def best(run, repeats, clock=time.process_time, least=0.2):
    """Seconds per run: runs repeated for at least `least` s, the smallest of
    `repeats` averages."""
    result = float("inf")
    for _ in range(repeats):
        calls, start = 0, clock()
        while True:
            run()
            calls += 1
            if clock() - start >= least:
                break
        result = min(result, (clock() - start) / calls)
    return result


def layouts(gridmex, repeats):
    rng = np.random.default_rng(5)
    g = np.linspace(0.0, 1.0, 40)
    fortran = np.asfortranarray(rng.uniform(-1, 1, (40, 40, 40)))
    c_order = np.ascontiguousarray(fortran)
    rows = []
    for name in ("gridlin311d", "gridlin311"):
        f = getattr(gridmex, name)
        for points in (100, 1_000_000):
            q = rng.random(points)
            t = {}
            for order, V in (("F", fortran), ("C", c_order)):
                t[order] = best(lambda: f(g, g, g, 0.3, 0.6, q, V), repeats)
            rows.append({"case": name, "points": points, "fortran_s": t["F"], "c_s": t["C"],
                         "c_over_fortran": t["C"] / t["F"]})
            print(f"{name} {points:>8} points: Fortran {1e6 * t['F']:9.2f} us, "
                  f"C {1e6 * t['C']:9.2f} us, C / Fortran {t['C'] / t['F']:.2f}")
    return rows


def threads(gridmex, repeats):
    rng = np.random.default_rng(6)
    g = np.linspace(0.0, 1.0, 40)
    V = np.asfortranarray(rng.uniform(-1, 1, (40, 40, 40)))
    queries = [rng.random(1_000_000) for _ in range(4)]
    f = lambda q: gridmex.gridlin311d(g, g, g, 0.3, 0.6, q, V)

    def serial():
        for q in queries:
            f(q)

    def parallel():
        ts = [threading.Thread(target=f, args=(q,)) for q in queries]
        for t in ts:
            t.start()
        for t in ts:
            t.join()

    s = best(serial, repeats, time.perf_counter, 0.5)
    p = best(parallel, repeats, time.perf_counter, 0.5)
    print(f"4 calls of 10^6 points: in a row {1e3 * s:.1f} ms, 4 threads {1e3 * p:.1f} ms, "
          f"{s / p:.2f}x")
    return {"serial_s": s, "threads_s": p, "speedup": s / p}


def dask_run(gridmex, repeats, package_dir):
    try:
        import dask.array as da
        import distributed
    except ImportError:
        print("dask: not installed (python3-dask, python3-distributed), skipped")
        return None
    os.environ["PYTHONPATH"] = os.pathsep.join([package_dir, os.environ.get("PYTHONPATH", "")])
    rng = np.random.default_rng(8)
    g = np.linspace(0.0, 1.0, 40)
    V = np.asfortranarray(rng.uniform(-1, 1, (40, 40, 40)))
    points = rng.random(10**7)

    def evaluate(block):
        return gridmex.gridlin311d(g, g, g, 0.3, 0.6, block, V)

    one = best(lambda: evaluate(points).sum(), repeats, time.perf_counter, 0.5)
    with distributed.LocalCluster(n_workers=4, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        # With the points sent and the results fetched (80 MB each way).
        chunks = da.from_array(points, chunks=10**6)
        chunks.map_blocks(evaluate, dtype=np.float64).compute()   # workers warm
        moved = best(lambda: chunks.map_blocks(evaluate, dtype=np.float64).compute(), repeats,
                     time.perf_counter, 0.5)
        # The points held by the workers, the results summed there: the
        # evaluation's own throughput.
        held = client.persist(da.random.RandomState(8).random(10**7, chunks=10**6))
        distributed.wait(held)
        split = best(lambda: held.map_blocks(evaluate, dtype=np.float64).sum().compute(), repeats,
                     time.perf_counter, 0.5)
    per_worker = 10**7 / split / 4
    single = 10**7 / one
    print(f"dask, 10^7 points: one call {1e3 * one:.1f} ms; 4 workers {1e3 * split:.1f} ms "
          f"({1e3 * moved:.1f} ms with the points sent and the results fetched); per worker "
          f"{per_worker / 1e6:.1f} M points/s, one process {single / 1e6:.1f} M points/s, "
          f"{single / per_worker:.2f}x")
    return {"one_s": one, "workers_s": split, "workers_with_transfer_s": moved, "workers": 4,
            "one_over_per_worker": single / per_worker}


def main():
    out, repeats, package = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    sys.path.insert(0, package)
    import gridmex
    result = {"cores": len(os.sched_getaffinity(0)), "repeats": repeats,
              "layouts": layouts(gridmex, repeats), "threads": threads(gridmex, repeats),
              "dask": dask_run(gridmex, repeats, package)}
    with open(out, "w") as f:
        json.dump(result, f, indent=1)


if __name__ == "__main__":
    main()
