#!/usr/bin/python3
"""Writes accuracy_cases.txt: the Chebyshev-basis kernels' results checked
against mpmath at 200 bits (accuracy_test.cpp reads it).

Both sides build the same inputs from exact rules: the points are the
correctly rounded cosines mapped as cheb/points.h does, and the sampled
functions are evaluated in IEEE double in the same order here and in the
test (Python floats are IEEE doubles), or correctly rounded (x^y, which the
project's pow gives). Only the oracle's results are committed:
  fit FUNC n                  then "j C_j": exact coefficients of F, rounded
                              (every j for n <= 128, a sample above)
  val FUNC n                  then "x y": the series sum_j c_j T_j at x, c_j
                              of rule FUNC, exactly, rounded
  fit3 n1 n2 n3               then "j1 j2 j3 C": a sample of the exact
                              coefficients of F = (a x b) x c, exact products
                              of 17-bit values
  fac3 n1 n2 n3 d             then "j f_j": the exact coefficients of axis
                              d's factor, rounded to 17 bits
  val3 n1 n2 n3               then "x y z v": the series whose coefficients
                              are the exact products of those, at points
Run with Debian's /usr/bin/python3 (it has mpmath); the fixed seed makes the
output reproducible. It takes a few minutes.
"""
import math
import os
import random
import struct

import mpmath

mpmath.mp.prec = 200
HERE = os.path.dirname(os.path.abspath(__file__))
E = 2.718281828459045
INTERVAL = {"runge": (-1.0, 1.0), "kink": (-1.0, 1.0), "step": (-1.0, 1.0), "powe": (0.0, 2.0)}


def hexd(x):
    return "%016x" % struct.unpack("<Q", struct.pack("<d", x))[0]


def points(n, a, b):
    mid, half = (a + b) * 0.5, (b - a) * 0.5
    return [mid + half * float(mpmath.cospi(mpmath.mpf(2 * k + 1) / (2 * n))) for k in range(n)]


def sample(func, x):
    if func == "runge":
        return 1.0 / (1.0 + 25.0 * (x * x))
    if func == "kink":
        return abs(x - 0.1)
    if func == "step":
        return 1.0 if x > 0.3 else 0.0
    return float(mpmath.power(mpmath.mpf(E), mpmath.mpf(x)))  # powe: RN(E^x)


def coefficient(F, j):
    n = len(F)
    s = mpmath.fsum(mpmath.mpf(F[k]) * mpmath.cospi(mpmath.mpf(j * (2 * k + 1)) / (2 * n)) for k in range(n))
    return s * (mpmath.mpf(1) if j == 0 else mpmath.mpf(2)) / n


def series(c, a, b, x):
    t = (2 * mpmath.mpf(x) - a - b) / (mpmath.mpf(b) - a)
    b1 = b2 = mpmath.mpf(0)
    for cj in reversed(c[1:]):
        b1, b2 = cj + 2 * t * b1 - b2, b1
    return c[0] + t * b1 - b2


def rule(func, j):
    """Coefficients of the value cases, in IEEE double: decaying or not."""
    if func == "geometric":
        return 0.5 ** j  # exact
    return 1.0 / ((j + 1.0) * (j + 1.0))  # "square": like a kink's


def round17(v):
    return round(v * 65536.0) / 65536.0  # ties to even, as nearbyint


def main():
    rng = random.Random(28)
    out = ["# Chebyshev-basis accuracy cases (make_accuracy_cases.py): see its docstring"]
    sizes = [1, 2, 3, 4, 7, 15, 16, 17, 18, 32, 33, 63, 64, 65, 100, 127, 128, 255, 256, 500,
             1000, 1024, 2048, 2049]
    for func in ("runge", "kink", "step", "powe"):
        a, b = INTERVAL[func]
        for n in sizes:
            F = [sample(func, x) for x in points(n, a, b)]
            js = list(range(n)) if n <= 128 else sorted(
                set(range(12)) | set(range(n - 6, n)) | set(rng.sample(range(n), 40)))
            out.append("fit %s %d" % (func, n))
            for j in js:
                out.append("%d %s" % (j, hexd(float(coefficient(F, j)))))
    for func in ("geometric", "square"):
        for n in sizes:
            c = [rule(func, j) for j in range(n)]
            out.append("val %s %d" % (func, n))
            xs = [-1.0, 1.0, 0.0] + [rng.uniform(-1, 1) for _ in range(17)]
            for x in xs:
                out.append("%s %s" % (hexd(x), hexd(float(series(c, -1.0, 1.0, x)))))
    for shape in ((65, 65, 65), (17, 33, 65), (64, 5, 16)):
        axes = []
        for d, n in enumerate(shape):
            func = ("runge", "kink", "powe")[d]
            lo, hi = INTERVAL[func]
            axes.append([round17(sample(func, x)) for x in points(n, lo, hi)])
        exact = [[coefficient(f, j) for j in range(len(f))] for f in axes]
        out.append("fit3 %d %d %d" % shape)
        for _ in range(150):
            j = [rng.randrange(n) for n in shape]
            v = exact[0][j[0]] * exact[1][j[1]] * exact[2][j[2]]
            out.append("%d %d %d %s" % (j[0], j[1], j[2], hexd(float(v))))
        factors = [[round17(float(c)) for c in e] for e in exact]
        for d in range(3):
            out.append("fac3 %d %d %d %d" % (shape + (d,)))
            for j, c in enumerate(factors[d]):
                out.append("%d %s" % (j, hexd(c)))
        out.append("val3 %d %d %d" % shape)
        for _ in range(20):
            x = [rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(0, 2)]
            ends = [INTERVAL["runge"], INTERVAL["kink"], INTERVAL["powe"]]
            v = mpmath.mpf(1)
            for d in range(3):
                v *= series([mpmath.mpf(c) for c in factors[d]], ends[d][0], ends[d][1], x[d])
            out.append("%s %s %s %s" % (hexd(x[0]), hexd(x[1]), hexd(x[2]), hexd(float(v))))
    with open(os.path.join(HERE, "accuracy_cases.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
