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
calls, the smallest of REPEATS such averages; in ns per point.

With PACKAGE_DIR (the gridmex Python package of the benchmark's own build)
it also times that package in the same process, on the same points:
gridmex.gridlin211d and gridlin532d against RegularGridInterpolator, and
gridmex.orthoeval211_T against chebval2d, per call at 1, 100 and 10^6
points, beside an empty extension function's call.

Usage: python_peers.py OUT.json [REPEATS [PACKAGE_DIR]]. Run it with Debian's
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


def batched_time(run, repeats):
    """best_time of calls made 100 at a time: the clock read stays out of the
    cost of a call of a microsecond."""
    def hundred():
        for _ in range(100):
            run()
    return best_time(hundred, repeats) / 100


def python_binding(repeats, package_dir):
    """Per-call seconds of gridmex's functions and their peers, same points."""
    sys.path.insert(0, package_dir)
    import gridmex
    rng = np.random.default_rng(9)
    records = []

    def row(case, points, ours, peer, peer_name):
        records.append({"case": case, "points": points, "ours_s": ours, "peer": peer_name,
                        "peer_s": peer, "peer_over_ours": peer / ours})
        print(f"gridmex.{case} {points:>8} points: {1e6 * ours:10.3f} us/call, "
              f"{peer_name} {1e6 * peer:10.3f} us/call, {peer / ours:7.1f}x")

    empty = batched_time(gridmex._gridmex.empty, repeats)
    records.append({"case": "empty extension function", "points": 0, "ours_s": empty})
    print(f"empty extension function: {1e9 * empty:.1f} ns/call")
    for name, dims, queries in (("gridlin211d", 2, 1), ("gridlin532d", 5, 2)):
        grid = [np.linspace(0.0, 1.0, 20) for _ in range(dims)]
        values = np.asfortranarray(rng.uniform(-1.0, 1.0, (20,) * dims))
        values3 = [values, np.asfortranarray(values * 2), np.asfortranarray(values * 3)]
        nodes = values3[:3 if name == "gridlin532d" else 1]
        interpolate = [RegularGridInterpolator(grid, v, method="linear", bounds_error=False,
                                               fill_value=None) for v in nodes]
        scalars = list(rng.random(dims - queries))
        for points in (1, 100, 1_000_000):
            if queries == 1:
                q = [rng.random(points)]
            else:
                side = {1: 1, 100: 10, 1_000_000: 1000}[points]
                q = [rng.random(side), rng.random(side)]
            mesh = np.meshgrid(*q, indexing="ij")
            xy = np.column_stack([np.full(mesh[0].size, s) for s in scalars] +
                                 [m.reshape(-1, order="F") for m in mesh])
            timer = batched_time if points < 1_000_000 else best_time
            module = getattr(gridmex, name)
            ours = timer(lambda: module(*grid, *scalars, *q, *nodes), repeats)
            peer = timer(lambda: [f(xy) for f in interpolate], repeats)
            row(name, points, ours, peer, "RegularGridInterpolator")
    C, E, _ = gridmex.chebyshev_tables(16)
    I = np.array([-1.0, 1.0])
    for n in (8, 16):
        W = np.asfortranarray(rng.uniform(-1.0, 1.0, (n, n)))
        c = rng.uniform(-1.0, 1.0)
        for points in (1, 100, 1_000_000):
            v = rng.uniform(-1.0, 1.0, points)
            cc = np.full(points, c)
            timer = batched_time if points < 1_000_000 else best_time
            ours = timer(lambda: gridmex.orthoeval211_T(I, I, c, v, W, C, E), repeats)
            peer = timer(lambda: chebyshev.chebval2d(cc, v, W), repeats)
            row(f"orthoeval211_T n={n}", points, ours, peer, "chebval2d")
    return records


def main():
    out = sys.argv[1]
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    package = sys.argv[3] if len(sys.argv) > 3 else None
    result = {"numpy": np.__version__, "scipy": scipy.__version__, "python": sys.version.split()[0],
              "repeats": repeats, "timer": "process_time per call over >= 0.2 s, smallest of the repeats",
              "regular_grid": regular_grid(repeats), "chebval": chebyshev_series(repeats)}
    if package:
        result["python_binding"] = python_binding(repeats, package)
    with open(out, "w") as f:
        json.dump(result, f, indent=1)


if __name__ == "__main__":
    main()
