#!/usr/bin/python3
"""Writes pow_cases.txt: (x, y, x^y) rows checking numeric::pow against
mpmath at 400 bits.

Each row holds four 64-bit patterns in hex: x, y, hi = x^y rounded to the
nearest double (ties to even, gradual underflow, overflow to inf), and
frac = (x^y - hi) / ulp(hi) as a double. Every row is checked for
equality with hi (frac shows how close each case comes to a boundary).

Run with Debian's /usr/bin/python3 (it has mpmath); the fixed seed makes the
output reproducible.
"""
import math
import os
import random
import struct

import mpmath

mpmath.mp.prec = 400
HERE = os.path.dirname(os.path.abspath(__file__))
TWO = mpmath.mpf(2)


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def ulp(h):
    biased = (bits(h) >> 52) & 0x7FF
    return math.ldexp(1.0, max(biased, 1) - 1075)


def round_nearest(r):
    """The double nearest the positive mpf r, ties to even."""
    if r >= TWO ** 1024 * (1 - TWO ** -54):
        return math.inf
    mant, exp = mpmath.frexp(r)  # r = mant 2^exp, mant in [1/2, 1)
    quantum = max(int(exp) - 1 - 52, -1074)
    n = r / TWO ** quantum
    whole = int(mpmath.floor(n))
    rest = n - whole
    if rest > 0.5 or (rest == 0.5 and whole % 2 == 1):
        whole += 1
    return math.ldexp(float(whole), quantum)


def row(x, y, rows):
    r = mpmath.power(abs(mpmath.mpf(x)), mpmath.mpf(y))
    negative = x < 0 and float(y).is_integer() and int(y) % 2 == 1
    hi = round_nearest(r)
    if math.isinf(hi):
        frac = 0.0
    else:
        frac = float((r - hi) / ulp(hi)) if hi != 0 else 0.0
    if negative:
        hi, frac = -hi, -frac
    rows.append("%016x %016x %016x %016x" % (bits(x), bits(y), bits(hi), bits(frac)))


def non_integer(y):
    return y != math.floor(y)


def main():
    rnd = random.Random(12345)
    rows = []
    # Typical use: x in (0, 1.3], half-integer and other non-integer exponents.
    for _ in range(600):
        x = rnd.uniform(0, 1.3)
        y = rnd.randrange(0, 25) + 0.5
        if x > 0:
            row(x, y, rows)
    for _ in range(600):
        x = rnd.uniform(0, 1.3)
        y = rnd.uniform(-30, 30)
        if x > 0 and non_integer(y):
            row(x, y, rows)
    # x anywhere, y chosen to land the result anywhere, subnormals included.
    for i in range(1800):
        lx = rnd.uniform(-1074, 1024)
        x = float(TWO ** mpmath.mpf(lx))
        if x == 0 or math.isinf(x) or x == 1:
            continue
        target = rnd.uniform(-1074, -1022) if i % 4 == 0 else rnd.uniform(-1070, 1020)
        y = target / math.log2(x)
        if non_integer(y):
            row(x, y, rows)
    # x next to 1 with large non-integer exponents.
    for _ in range(400):
        k = rnd.randrange(1, 1 << 20)
        x = 1 + k * 2.0 ** -52 if rnd.random() < 0.5 else 1 - k * 2.0 ** -53
        target = rnd.uniform(-1000, 1000)
        y = target / math.log2(x)
        if abs(y) < 2.0 ** 52 and non_integer(y):
            row(x, y, rows)
    # Tiny exponents.
    for _ in range(200):
        x = float(TWO ** mpmath.mpf(rnd.uniform(-1074, 1024)))
        y = rnd.choice([-1, 1]) * float(TWO ** mpmath.mpf(rnd.uniform(-1074, -20)))
        if x != 1:
            row(x, y, rows)
    # Huge integer exponents, x next to 1 (exact comparison).
    for _ in range(200):
        k = rnd.randrange(1, 1 << 10)
        x = 1 + k * 2.0 ** -52 if rnd.random() < 0.5 else 1 - k * 2.0 ** -53
        n = rnd.randrange(1 << 30, 1 << 62)
        target = n * math.log2(x)
        if abs(target) > 1000:
            n = int(n * 1000 / abs(target))
        y = float(n) * rnd.choice([-1, 1])
        if rnd.random() < 0.5:
            x = -x
        row(x, y, rows)
    row(0.9999999999999999, 2.0 ** 62, rows)
    row(-1.0000000000000002, 2.0 ** 52 + 1, rows)
    # Clear overflow and underflow.
    for x, y in [(2.5, 1000.5), (0.3, 700.25), (7.0, -400.5), (1e-300, 1.25), (1e300, -1.25)]:
        row(x, y, rows)

    with open(os.path.join(HERE, "pow_cases.txt"), "w") as f:
        f.write("# x y RN(x^y) (x^y - RN(x^y))/ulp, as IEEE double bit patterns (make_pow_cases.py)\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
