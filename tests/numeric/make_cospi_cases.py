#!/usr/bin/python3
"""Writes cospi_cases.txt: cos(pi x) checked against mpmath at 200 bits.

Rows:
  x X R F    X the argument's 64-bit pattern, R = cos(pi x) rounded to the
             nearest double (ties cannot occur), F = (cos(pi x) - R) / ulp(R)
             as a double (how close the case comes to a rounding boundary);
  r P Q R F  the same for cos(pi P / Q), P and Q decimal integers.
Arguments: every multiple of 1/2^k in [0, 2] for k <= 10, random multiples
of 1/2^k for k up to 60, random doubles across every magnitude and sign,
integers and half-integers up to 2^60, the reductions' boundaries, and the
ratios j / q in [0, 2] for every q <= 40 and random ones with q up to 2^33.

Run with Debian's /usr/bin/python3 (it has mpmath); the fixed seed makes the
output reproducible.
"""
import math
import os
import random
import struct

import mpmath

mpmath.mp.prec = 200
HERE = os.path.dirname(os.path.abspath(__file__))


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def nearest(v):
    """(RN(v), (v - RN(v)) / ulp(RN(v))) for the mpf v, |v| <= 1."""
    r = float(v)  # mpmath rounds to nearest
    if r == 0:
        return 0.0, 0.0
    ulp = math.ulp(r)
    return r, float((v - mpmath.mpf(r)) / ulp)


def hexd(x):
    return "%016x" % bits(x)


def main():
    rng = random.Random(20261226)
    args = set()
    for k in range(11):
        for j in range(2 ** (k + 1) + 1):
            args.add(j / 2 ** k)
    for k in range(11, 61):
        for _ in range(60):
            args.add(rng.randrange(1, 2 ** min(k + 2, 62)) / 2 ** k)
    for _ in range(3000):
        e = rng.randint(-80, 60)
        x = rng.random() * 2.0 ** e
        args.add(x if rng.random() < 0.5 else -x)
    for _ in range(1000):
        args.add(rng.uniform(-4, 4))
    for e in range(1, 61):
        n = rng.randrange(2 ** (e - 1), 2 ** e)
        args.update([float(n), n + 0.5 if n < 2 ** 52 else float(n), -float(n)])
    for c in (0.25, 0.75, 1.25, 1.75, 1 / 3, 2 / 3, 1 / 6, 5 / 6):
        for d in range(-3, 4):
            args.add(c + d * math.ulp(c))
    for x in (2.0 ** 52, 2.0 ** 52 + 1, 2.0 ** 53 - 1, 2.0 ** 53, 2.0 ** 1000,
              5e-324, 2.0 ** -1022, 1e-300):
        args.update([x, -x])
    rows = ["# x X RN(cos(pi x)) (cos(pi x) - RN)/ulp | r P Q RN(cos(pi P/Q)) frac"
            " (make_cospi_cases.py)"]
    for x in sorted(args, key=lambda v: (abs(v), v)):
        r, f = nearest(mpmath.cospi(mpmath.mpf(x)))
        rows.append("x %s %s %s" % (hexd(x), hexd(r), hexd(f)))
    ratios = set()
    for q in range(1, 41):
        for p in range(0, 2 * q + 1):
            ratios.add((p, q))
    for _ in range(3000):
        q = rng.randrange(1, 2 ** rng.randint(1, 33) + 1)
        p = rng.randrange(-2 ** 62, 2 ** 62) if rng.random() < 0.2 else rng.randrange(-4 * q, 4 * q)
        ratios.add((p, q))
    for n in (1, 2, 3, 17, 1000, 2049, 2 ** 30 - 1, 2 ** 31 - 1):
        for k in (0, 1, n // 2, n - 1):
            ratios.add((2 * k + 1, 2 * n))
    for p, q in sorted(ratios, key=lambda pq: (pq[1], pq[0])):
        r, f = nearest(mpmath.cospi(mpmath.mpf(p) / q))
        rows.append("r %d %d %s %s" % (p, q, hexd(r), hexd(f)))
    with open(os.path.join(HERE, "cospi_cases.txt"), "w") as out:
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
