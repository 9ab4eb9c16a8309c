"""Scattered points, side by side: gridmex.interpn and RegularGridInterpolator
against scipy's at 10^6 and 100 random points on a 50 x 80 grid, a 30^3 grid
and a 12^5 grid (not equally spaced, so gridmex searches, as for most
users' grids; and equally spaced, the arithmetic rule), and the scattered
kernel per point against the line form (gridlin...d) on the same grid.
Prints one row per figure, the best of `repeats` runs, and the ratios.

    python3 bench/scattered/scattered.py [PACKAGE_DIR] [REPEATS]
"""
import os
import sys
import time

import numpy as np

if len(sys.argv) > 1 and os.path.isdir(sys.argv[1]):
    sys.path.insert(0, sys.argv[1])
import gridmex  # noqa: E402
from scipy.interpolate import RegularGridInterpolator, interpn  # noqa: E402

REPEATS = int(sys.argv[2]) if len(sys.argv) > 2 else 3
SHAPES = [(50, 80), (30, 30, 30), (12,) * 5]


def best(f, repeats=REPEATS):
    times = []
    for _ in range(repeats):
        t = time.perf_counter()
        f()
        times.append(time.perf_counter() - t)
    return min(times)


def grid(shape, uniform, rng):
    if uniform:
        return tuple(np.linspace(0.0, 1.0, n) for n in shape)
    return tuple(np.cumsum(rng.uniform(0.5, 1.5, n)) / n for n in shape)


def main():
    rng = np.random.default_rng(1)
    print(f"{'figure':58s} {'gridmex':>10s} {'peer':>10s} {'ratio':>7s}")
    for shape in SHAPES:
        d = len(shape)
        for uniform in (False, True):
            points = grid(shape, uniform, rng)
            values = np.asfortranarray(rng.normal(size=shape))
            rule = "equally spaced" if uniform else "any spacing"
            for n in (10**6, 100):
                xi = np.stack([rng.uniform(p[0], p[-1], n) for p in points], axis=-1)
                reps = REPEATS if n > 100 else 200
                ours = best(lambda: gridmex.interpn(points, values, xi), reps) / n
                theirs = best(lambda: interpn(points, values, xi), reps) / n
                print(f"interpn {'x'.join(map(str, shape)):>10s} {rule:15s} N = {n:<8d} "
                      f"{ours * 1e9:8.1f}ns {theirs * 1e9:8.1f}ns {theirs / ours:6.1f}x")
                f = gridmex.RegularGridInterpolator(points, values)
                s = RegularGridInterpolator(points, values)
                ours = best(lambda: f(xi), reps) / n
                theirs = best(lambda: s(xi), reps) / n
                print(f"RegularGridInterpolator {'x'.join(map(str, shape)):>10s} {rule:15s} N = {n:<8d}"
                      f"{ours * 1e9:8.1f}ns {theirs * 1e9:8.1f}ns {theirs / ours:6.1f}x")
        # The kernels: scattered points against a line of as many points
        # (the line form's gridlin module of this D, K = 3 where D = 5).
        line = {2: ("gridlin211d", 1), 3: ("gridlin311d", 1), 5: ("gridlin531d", 3)}[d]
        points = grid(shape, True, rng)
        n = 10**6
        arrays = [np.asfortranarray(rng.normal(size=shape)) for _ in range(line[1])]
        X = np.asfortranarray(np.stack([rng.uniform(0, 1, n) for _ in points], axis=-1))
        scattered = getattr(gridmex, f"gridpts{d}{line[1]}")
        along = getattr(gridmex, line[0])
        q = np.ascontiguousarray(X[:, -1])
        fixed = [0.37] * (d - 1)
        ours = best(lambda: scattered(*points, *arrays, X)) / n
        lined = best(lambda: along(*points, *fixed, q, *arrays)) / n
        print(f"kernel per point {'x'.join(map(str, shape)):>10s} gridpts{d}{line[1]} / {line[0]:14s}"
              f"{ours * 1e9:8.1f}ns {lined * 1e9:8.1f}ns {ours / lined:6.2f}x (scattered / line)")


if __name__ == "__main__":
    main()
