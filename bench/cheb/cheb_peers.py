#!/usr/bin/python3
"""The Chebyshev-basis rows of make bench: times scipy's and numpy's routines
at the sizes of bench_cheb (their inputs alike), reads bench_cheb's results
(Google Benchmark JSON) and prints, and writes to OUT/cheb.md, the ratios.

usage: cheb_peers.py OUT REPEATS   (OUT holds cheb.json)
"""
import json
import os
import sys
import timeit

import numpy as np
import scipy.fft
from numpy.polynomial import chebyshev as ch


def best(f, number, repeats):
    return min(timeit.repeat(f, number=number, repeat=repeats)) / number


def ours(out):
    with open(os.path.join(out, "cheb.json")) as f:
        runs = json.load(f)["benchmarks"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    times = {}
    for r in runs:
        if r.get("run_type", "iteration") != "iteration":
            continue
        name = r["name"].split("/")[0]
        t = r["cpu_time"] * scale[r["time_unit"]]
        times[name] = min(times.get(name, t), t)
    return times


def main():
    out, repeats = sys.argv[1], int(sys.argv[2])
    rng = np.random.default_rng(28)
    x = rng.uniform(-1, 1, 1024)
    c = rng.uniform(-1, 1, (16, 16))
    px, py = rng.uniform(-1, 1, 10**6), rng.uniform(-1, 1, 10**6)
    gx, gy = rng.uniform(-1, 1, 1000), rng.uniform(-1, 1, 1000)
    peers = {
        "dct": best(lambda: scipy.fft.dct(x, type=2), 2000, repeats),
        "chebval2d": best(lambda: ch.chebval2d(px, py, c), 1, repeats),
        "chebgrid2d": best(lambda: ch.chebgrid2d(gx, gy, c), 3, repeats),
    }
    t = ours(out)
    rows = [
        ("chebfit 1-D, n = 1024", "scipy.fft.dct", t["BM_chebfit_1d_1024"], peers["dct"], "within 2x"),
        ("chebfit 2-D, 33 x 33", "orthocoef21 (same nodes)", t["BM_chebfit_2d_33x33"],
         t["BM_orthocoef21_33x33"], "at least 10x faster"),
        ("chebval 2-D, 16 x 16, 10^6 points", "numpy chebval2d", t["BM_chebval_2d_16x16_1e6"],
         peers["chebval2d"], "at least 3x faster"),
        ("chebgrid 2-D, 16 x 16, 1000 x 1000", "numpy chebgrid2d", t["BM_chebgrid_2d_16x16_1000x1000"],
         peers["chebgrid2d"], "at least 2x faster"),
    ]
    lines = ["| workload | peer | ours | peer's | peer / ours | asked |", "|---|---|---|---|---|---|"]
    for what, peer, mine, theirs, asked in rows:
        lines.append("| %s | %s | %.3g s | %.3g s | %.2f | %s |" % (what, peer, mine, theirs, theirs / mine, asked))
    text = "\n".join(lines) + "\n"
    print(text, end="")
    with open(os.path.join(out, "cheb.md"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
