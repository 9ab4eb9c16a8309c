#!/usr/bin/python3
"""Peers in Python, on the data of our benchmarks (same sizes, grids and
distributions; fixed seeds):

- scipy's RegularGridInterpolator (linear, extrapolating), K = 1, 20 nodes
  per dimension on [0, 1], 10^6 points inside the grid: one query vector
  (M = 1) or a 1000 x 1000 query grid (M = 2), given as the full point list;
- numpy's chebval2d / chebval3d on the point list of our orthoeval benchmark
  (the first D - 1 coordinates fixed, 50,000 values of the last), n
  coefficients per dimension. numpy takes coordinates already on [-1, 1]:
  the interval map that our modules include is not part of its time.

Each figure is process CPU time per call, averaged over at least 0.2 s of
calls, the smallest of REPEATS such averages; in ns per point. Usage: python_peers.py OUT.json [REPEATS]. Run it with Debian's
/usr/bin/python3, one thread (OPENBLAS_NUM_THREADS=1, OMP_NUM_THREADS=1).
"""
import json
import sys
import time

import numpy as np
import scipy
from numpy.polynomial import chebyshev
from scipy.interpolate import RegularGridInterpolator


def best_time(run, repeats):
    """CPU seconds of one run: runs repeated for at least 0.2 s, the total
    divided by their number; the smallest of `repeats` such figures."""
    best = float("inf")
    for _ in range(repeats):
        calls, start = 0, time.process_time()
        while True:
            run()
            calls += 1
            elapsed = time.process_time() - start
            if elapsed >= 0.2:
                break
        best = min(best, elapsed / calls)
    return best


def grid_points(rng, dims, queries):
    """The query points of a gridlin benchmark as a (points, dims) array."""
    scalars = rng.random(dims - queries)
    if queries == 1:
        last = [rng.random(1_000_000)]
    else:
        a, b = rng.random(1000), rng.random(1000)
        aa, bb = np.meshgrid(a, b, indexing="ij")
        last = [aa.ravel(order="F"), bb.ravel(order="F")]
    count = last[0].size
    columns = [np.full(count, s) for s in scalars] + last
    return np.column_stack(columns)


def regular_grid(repeats):
    rng = np.random.default_rng(42)
    records = []
    for dims in range(2, 6):
        for queries in (1, 2):
            grid = tuple(np.linspace(0.0, 1.0, 20) for _ in range(dims))
            values = rng.uniform(-1.0, 1.0, (20,) * dims)
            points = grid_points(rng, dims, queries)
            interpolate = RegularGridInterpolator(
                grid, values, method="linear", bounds_error=False, fill_value=None)
            seconds = best_time(lambda: interpolate(points), repeats)
            records.append({"D": dims, "M": queries, "points": len(points),
                            "ns": 1e9 * seconds / len(points)})
            print(f"RegularGridInterpolator D={dims} M={queries}: "
                  f"{records[-1]['ns']:8.2f} ns/point")
    return records


def chebyshev_series(repeats, count=50_000):
    rng = np.random.default_rng(7)
    evaluate = {2: chebyshev.chebval2d, 3: chebyshev.chebval3d}
    records = []
    for dims in (2, 3):
        for n in (8, 16):
            c = rng.uniform(-1.0, 1.0, (n,) * dims)
            fixed = [np.full(count, rng.uniform(-1.0, 1.0)) for _ in range(dims - 1)]
            coordinates = fixed + [rng.uniform(-1.0, 1.0, count)]
            seconds = best_time(lambda: evaluate[dims](*coordinates, c), repeats)
            records.append({"D": dims, "n": n, "points": count, "function": evaluate[dims].__name__,
                            "ns": 1e9 * seconds / count})
            print(f"{evaluate[dims].__name__} n={n}: {records[-1]['ns']:8.2f} ns/point")
    return records


def main():
    out = sys.argv[1]
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    result = {"numpy": np.__version__, "scipy": scipy.__version__, "python": sys.version.split()[0],
              "repeats": repeats, "timer": "process_time per call over >= 0.2 s, smallest of the repeats",
              "regular_grid": regular_grid(repeats), "chebval": chebyshev_series(repeats)}
    with open(out, "w") as f:
        json.dump(result, f, indent=1)


if __name__ == "__main__":
    main()
