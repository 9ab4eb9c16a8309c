#!/usr/bin/python3
"""Checks numeric::pow on non-integer exponents against exact and 300-bit
references, family by family, and writes pow_hard_cases.txt: every pair
with an exact result or a midpoint, and every pair that reached the
accurate step, with its correctly rounded x^y.

    make_pow_hard_cases.py PATH/TO/numeric_pow_eval [--write]

numeric_pow_eval (built with the native tree) evaluates the pairs. The
references: pairs where x has an exact 2^q-th root are exact rationals
(fractions.Fraction), the others come from mpmath at 300 bits, and a
reference that close to a rounding boundary would be reported, not guessed.
Prints the number of cases and failures per family; exit status 1 on any
failure. Run with Debian's /usr/bin/python3 (it has mpmath); the fixed seed
makes the table reproducible.
"""
import math
import random
import struct
import subprocess
import sys
from fractions import Fraction

import mpmath

mpmath.mp.prec = 300
MAX = (2 - Fraction(1, 2 ** 52)) * Fraction(2) ** 1023
TWO = mpmath.mpf(2)


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def round_fraction(v):
    """The double nearest the positive rational v, ties to even."""
    if v >= Fraction(2) ** 1024 - Fraction(2) ** 970:  # midpoint of MAX and 2^1024, up
        return math.inf
    e = v.numerator.bit_length() - v.denominator.bit_length()
    if Fraction(2) ** e > v:
        e -= 1
    quantum = max(e - 52, -1074)
    n = v / Fraction(2) ** quantum
    whole = n.numerator // n.denominator
    rest = n - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return math.ldexp(float(whole), quantum)


def round_mpf(r):
    """The double nearest the positive mpf r; None when r is too close to a
    rounding boundary for 300 bits to tell."""
    if r >= TWO ** 1024 * (1 - TWO ** -54):
        return math.inf
    mant, exp = mpmath.frexp(r)
    quantum = max(int(exp) - 1 - 52, -1074)
    n = r / TWO ** quantum
    whole = int(mpmath.floor(n))
    rest = n - whole
    if abs(rest - 0.5) < TWO ** -200 * n:
        return None
    if rest > 0.5:
        whole += 1
    return math.ldexp(float(whole), quantum)


def exact_root(x, y):
    """(r, k) with x^y = r^k exactly and r rational, when x has an exact
    2^q-th root (y = k / 2^q); else None."""
    fy = Fraction(y)
    q = fy.denominator.bit_length() - 1
    fx = Fraction(x)
    num, den = fx.numerator, fx.denominator
    for _ in range(q):
        rn, rd = math.isqrt(num), math.isqrt(den)
        if rn * rn != num or rd * rd != den:
            return None
        num, den = rn, rd
    return Fraction(num, den), fy.numerator


def reference(x, y):
    """(RN(x^y), kind): kind "double", "midpoint" or "rational" for exact
    references, "irrational" for 300-bit ones."""
    root = exact_root(x, y)
    if root is not None:
        r, k = root
        v = r ** k
        rn = round_fraction(v)
        if not math.isinf(rn) and Fraction(rn) == v:
            return rn, "double"
        lo = round_fraction(v * (1 - Fraction(1, 2 ** 60)))
        hi = round_fraction(v * (1 + Fraction(1, 2 ** 60)))
        top = Fraction(2) ** 1024 if math.isinf(hi) else Fraction(hi)
        if lo != hi and Fraction(lo) + top == 2 * v:
            return rn, "midpoint"
        return rn, "rational"
    return round_mpf(mpmath.power(mpmath.mpf(x), mpmath.mpf(y))), "irrational"


def non_integer(y):
    return math.isfinite(y) and y != math.floor(y)


def power_of_two(l):
    return float(TWO ** mpmath.mpf(l))


def random_families(rnd, n):
    fam = {}
    fam["typical: x in (0, 1.3], y in (-30, 30)"] = [
        (rnd.uniform(0, 1.3), rnd.uniform(-30, 30) if i % 2 else rnd.randrange(0, 25) + 0.5)
        for i in range(n)]

    def landing(lo, hi):
        out = []
        while len(out) < n:
            x = power_of_two(rnd.uniform(-1074, 1024))
            if x == 0 or math.isinf(x) or x == 1:
                continue
            out.append((x, rnd.uniform(lo, hi) / math.log2(x)))
        return out

    fam["whole range: x anywhere, x^y anywhere"] = landing(-1074, 1024)
    fam["near overflow: log2 x^y in [1020, 1025]"] = landing(1020, 1025)
    fam["subnormal results: log2 x^y in [-1080, -1018]"] = landing(-1080, -1018)
    fam["y near 0: |y| = 2^[-1074, -10]"] = [
        (power_of_two(rnd.uniform(-1074, 1024)), rnd.choice([-1, 1]) * power_of_two(rnd.uniform(-1074, -10)))
        for _ in range(n)]
    near_one = []
    while len(near_one) < n:
        k = rnd.randrange(1, 1 << rnd.randrange(1, 40))
        x = 1 + k * 2.0 ** -52 if rnd.random() < 0.5 else 1 - k * 2.0 ** -53
        y = rnd.uniform(-1000, 1000) / math.log2(x)
        near_one.append((x, y))
    fam["x near 1: x = 1 +- k ulp, |log2 x^y| <= 1000"] = near_one
    return fam


def exact_families(rnd, n):
    """x = (a 2^s)^(2^q) and y = k / 2^q, k odd: x^y = (a 2^s)^k exactly."""
    fam = {"exact roots: results anywhere": [], "exact roots: exact results and midpoints": [],
           "exact roots: subnormal boundary": [], "exact roots: overflow boundary": [],
           "powers of two: x = 2^(s 2^q)": []}

    def add(name, a, s, q, k):
        x = Fraction(a) * Fraction(2) ** s
        x = x ** (2 ** q)
        if x > MAX or x < Fraction(1, 2 ** 1074):
            return False
        xf = float(x)
        if Fraction(xf) != x:
            return False
        y = k / 2.0 ** q
        fam[name].append((xf, y))
        return True

    odd = lambda lo, hi: rnd.randrange(lo, hi) | 1
    while len(fam["exact roots: results anywhere"]) < n:
        q = rnd.randrange(1, 6)
        a = odd(3, max(5, int(2 ** (52 / 2 ** q))))
        k = rnd.choice([-1, 1]) * odd(1, 200)
        s = rnd.randrange(-1074 // 2 ** q, 1023 // 2 ** q + 1) - a.bit_length()
        add("exact roots: results anywhere", a, s, q, k)
    while len(fam["exact roots: exact results and midpoints"]) < n:
        # a^k with 50 to 54 bits: exact doubles and midpoints, in the normal range
        q = rnd.randrange(1, 6)
        k = odd(1, 54)
        width = rnd.randrange(50, 55)
        lo = max(3, int(2 ** ((width - 1) / k)))
        hi = int(2 ** (width / k)) + 1
        a = odd(lo, max(lo + 1, hi))
        if a ** (2 ** q) >= 2 ** 53:
            continue
        span = (1000 - (a.bit_length() * k)) // (2 ** q * k) if k else 0
        s = rnd.randrange(-span - 1, span + 1) if span > 0 else 0
        add("exact roots: exact results and midpoints", a, s, q, k)
    while len(fam["exact roots: subnormal boundary"]) < n:
        # a^k 2^(s k) with its lowest bit at 2^-1076 .. 2^-1073
        q = rnd.randrange(1, 4)
        k = rnd.choice([1, 3, 5, 7, 9, 11, 13, 15, 21, 25, 43])
        a = odd(1, max(3, min(int(2 ** (56 / k)), int(2 ** (52 / 2 ** q)))))
        low = rnd.randrange(-1076, -1072)
        s = low // k
        if a ** (2 ** q) >= 2 ** 53:
            continue
        add("exact roots: subnormal boundary", a, s, q, k)
    while len(fam["exact roots: overflow boundary"]) < n:
        q = rnd.randrange(1, 4)
        k = rnd.choice([1, 3, 5, 7, 9, 11, 13, 15, 21, 23, 25])
        a = odd(1, max(3, min(int(2 ** (55 / k)), int(2 ** (52 / 2 ** q)))))
        if a ** (2 ** q) >= 2 ** 53:
            continue
        top = rnd.randrange(1021, 1026)
        s = (top - (a ** k).bit_length()) // k + rnd.randrange(0, 2)
        add("exact roots: overflow boundary", a, s, q, k)
    while len(fam["powers of two: x = 2^(s 2^q)"]) < n:
        q = rnd.randrange(1, 11)
        s = rnd.randrange(-1074 // 2 ** q, 1023 // 2 ** q + 1)
        if s == 0:
            continue
        k = rnd.choice([-1, 1]) * odd(1, 1 + 2 * (1100 // abs(s)))
        add("powers of two: x = 2^(s 2^q)", 1, s, q, k)
    for name in fam:
        fam[name] = [(x, y) for x, y in fam[name] if non_integer(y)]
    fam["exact roots: the examples"] = [(55568161441.0, 1.5), (0.25, 2.5), (2.0 ** -1074, 0.5),
                                        (2.0 ** -1072, 0.25), (2.0 ** -1024, -0.5)]
    return fam


def evaluate(exe, pairs):
    text = "".join("%016x %016x\n" % (bits(x), bits(y)) for x, y in pairs)
    out = subprocess.run([exe], input=text, capture_output=True, text=True, check=True).stdout
    return [(from_bits(int(f[2], 16)), f[3]) for f in (line.split() for line in out.splitlines())]


def main():
    exe = sys.argv[1]
    write = "--write" in sys.argv
    rnd = random.Random(20261225)
    families = dict(random_families(rnd, 20000))
    families.update(exact_families(rnd, 3000))
    # Pairs drawn only to find ones that reach the accurate step.
    hunt = random_families(rnd, 100000)
    searched = []
    for name, pairs in hunt.items():
        got = evaluate(exe, pairs)
        searched += [p for p, (_, step) in zip(pairs, got) if step == "accurate"]
    families["accurate step: found among 600000 random pairs"] = searched

    table = []
    failed = 0
    total_steps = {}
    for name, pairs in families.items():
        pairs = [(x, y) for x, y in pairs if x > 0 and non_integer(y)]
        got = evaluate(exe, pairs)
        failures = unknown = 0
        steps = {}
        for (x, y), (r, step) in zip(pairs, got):
            steps[step] = steps.get(step, 0) + 1
            want, kind = reference(x, y)
            exact = kind != "irrational"
            if kind in ("double", "midpoint"):
                steps[kind] = steps.get(kind, 0) + 1
            if want is None:
                unknown += 1
                continue
            if bits(r) != bits(want):
                failures += 1
                if failures <= 5:
                    print("  FAIL pow(%r, %r) = %r, expected %r (%s)" % (x, y, r, want, step))
            if kind in ("double", "midpoint") or step != "fast":
                table.append((x, y, want))
        failed += failures + unknown
        print("%-52s %7d cases %3d failures %d undecidable  %s" % (
            name, len(pairs), failures, unknown,
            " ".join("%s %d" % kv for kv in sorted(steps.items()))))
    if write:
        seen = set()
        with open(__file__.rsplit("/", 1)[0] + "/pow_hard_cases.txt", "w") as f:
            f.write("# x y RN(x^y), IEEE double bit patterns: exact results, midpoints and pairs\n"
                    "# that reach the accurate step (make_pow_hard_cases.py)\n")
            for x, y, want in table:
                key = (bits(x), bits(y))
                if key in seen:
                    continue
                seen.add(key)
                f.write("%016x %016x %016x\n" % (bits(x), bits(y), bits(want)))
        print("wrote %d rows" % len(seen))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
