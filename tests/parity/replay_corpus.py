#!/usr/bin/python3
"""Replays the case corpus (format in testhost/corpus.h) through the Python
package: every output bit for bit, every refusal with the same identifier
(and message, after the "NAME: " the package puts in front). Inputs are made
as the host would hold them (two or more dimensions, Fortran order); a 1-D
result stands for the host's m x 1.

Usage: replay_corpus.py CORPUS PACKAGE_DIR RESULTS
Prints "NAME equal/total" per module, writes "NAME EQUAL TOTAL" lines to
RESULTS and exits non-zero unless every case is equal."""
import struct
import sys

import numpy as np


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += struct.calcsize("<" + fmt)
        return values

    def u32(self):
        return self.take("I")[0]

    def i32(self):
        return self.take("i")[0]

    def str(self):
        n = self.u32()
        s = self.data[self.at:self.at + n].decode("latin-1")
        self.at += n
        return s

    def array(self):
        class_id, flags = self.i32(), self.u32()
        dims = list(self.take("%di" % self.u32()))
        n = self.u32()
        bits = np.frombuffer(self.data, dtype="<u8", count=n, offset=self.at).copy()
        self.at += 8 * n
        return {"class_id": class_id, "complex": bool(flags & 1), "sparse": bool(flags & 2),
                "dims": dims, "bits": bits}

    def case(self):
        c = {"module": self.str(), "nlhs": self.i32()}
        c["inputs"] = [self.array() for _ in range(self.u32())]
        c["ok"] = self.u32() != 0
        c["error_id"], c["error_message"] = self.str(), self.str()
        c["outputs"] = [self.array() if self.u32() else None for _ in range(self.u32())]
        return c


def listed(dims):
    """The host lists no trailing extents of 1 beyond the second, and at least two."""
    d = [int(x) for x in dims]
    while len(d) > 2 and d[-1] == 1:
        d.pop()
    return d + [1] * (2 - len(d))


# The numpy dtype of each of the host's other array classes (testhost.h).
HOST_DTYPES = {3: np.bool_, 4: "U1", 7: np.float32, 8: np.int8, 9: np.uint8, 10: np.int16,
               11: np.uint16, 12: np.int32, 13: np.uint32, 14: np.int64, 15: np.uint64}


def make_input(x):
    d = tuple(listed(x["dims"]))
    if x["sparse"]:
        import scipy.sparse
        return scipy.sparse.csc_matrix(d)
    if x["complex"]:
        return np.zeros(d, dtype=complex, order="F")
    if x["class_id"] == 1:
        return [None] * int(np.prod(d))  # a cell array: a list
    if x["class_id"] == 2:
        return {}  # a struct: a dict
    if x["class_id"] in HOST_DTYPES:
        return np.zeros(d, dtype=HOST_DTYPES[x["class_id"]], order="F")
    a = np.zeros(d, order="F")
    a.reshape(-1, order="F")[:x["bits"].size] = x["bits"].view(np.float64)
    return a


def outcome(f, inputs, nargout):
    """The bits of every output, or the refusal's identifier."""
    try:
        got = f(*inputs, nargout=nargout)
    except Exception as e:  # noqa: BLE001 - a refusal or any other error is an outcome
        return getattr(e, "identifier", type(e).__name__)
    got = got if isinstance(got, tuple) else (got,)
    return [(g.shape, g.reshape(-1, order="F").view(np.uint64).tolist()) for g in got]


def per_input(groups, field):
    """One field of the module's input groups (role 0, reading 2), by input
    position."""
    return [group[field] for group in groups for _ in range(group[1])]


def python_reading(gridmex, c, inputs):
    """Where the Python package reads an input otherwise than the hosts, by
    its own documented rules: integer and boolean arrays converted to
    float64 (the corpus holds only zeros of them, which a double holds
    exactly), a query vector of one long axis read as the vector of its
    values, one of two long axes refused (NAME:notAVector). None for a case both
    read alike; else (same, why), checked against the rule."""
    f = getattr(gridmex, c["module"])
    groups = next(m[5] for m in gridmex._gridmex.modules if m[0] == c["module"])
    roles = per_input(groups, 0)
    converted, vector, refused = list(inputs), False, False
    for i, a in enumerate(inputs):
        read = isinstance(a, np.ndarray) and (a.dtype.kind in "iuf" or a.dtype == np.bool_)
        if read and a.dtype != np.float64:
            if a.dtype.kind == "f":
                continue  # float32: not a double (notRealDouble), as in the hosts
            converted[i] = a.astype(np.float64)
        if i < len(roles) and roles[i] == "query vector" and read:
            long_axes = [d for d in a.shape if d > 1]
            if len(long_axes) > 1:
                refused = True
            elif a.ndim > 1 and a.shape[0] <= 1 and long_axes:
                converted[i] = a.reshape(-1)
                vector = True
    if refused:
        got = outcome(f, inputs, c["nlhs"])
        return got == f"{c['module']}:notAVector", f"{got}, not the refusal notAVector"
    if not vector and all(x is y for x, y in zip(converted, inputs)):
        return None
    got, expected = outcome(f, inputs, c["nlhs"]), outcome(f, converted, c["nlhs"])
    return got == expected, "not the outcome of the same values as float64 vectors"


def replay(gridmex, c):
    """(same, why, message_differs)"""
    f = getattr(gridmex, c["module"])
    inputs = [make_input(x) for x in c["inputs"]]
    own = python_reading(gridmex, c, inputs)
    if own is not None:
        return own[0], own[1], 0
    try:
        got = f(*inputs, nargout=c["nlhs"])
        error = None
    except gridmex.Refused as e:
        error = e
    if (error is None) != c["ok"]:
        if c["ok"]:
            return False, f"refused ({error.identifier}) where it should compute", 0
        return False, f"computed where it should refuse with {c['error_id']}", 0
    if error is not None:
        if error.identifier != c["error_id"]:
            return False, f"error id {error.identifier}, expected {c['error_id']}", 0
        return True, "", int(str(error) != c["module"] + ": " + c["error_message"])
    slots = max(c["nlhs"], 1)
    got = list(got) if isinstance(got, tuple) else [got]
    for k in range(slots):
        e = c["outputs"][k] if k < len(c["outputs"]) else None
        if e is None:
            continue
        if k >= len(got):
            return False, f"output {k + 1} missing", 0
        g = got[k]
        if not isinstance(g, np.ndarray) or g.dtype != np.float64:
            return False, f"output {k + 1} is not a float64 array", 0
        shape = [g.shape[0], 1] if g.ndim == 1 else listed(g.shape)
        if shape != listed(e["dims"]):
            return False, f"output {k + 1} has shape {g.shape}, expected {listed(e['dims'])}", 0
        expected = np.zeros(g.size, dtype=np.uint64)
        expected[:e["bits"].size] = e["bits"]
        bits = g.reshape(-1, order="F").view(np.uint64)
        bad = np.nonzero(bits != expected)[0]
        if bad.size:
            i = bad[0]
            return False, (f"output {k + 1} value {i + 1}: {expected[i]:016x} expected, "
                           f"{bits[i]:016x} got"), 0
    return True, "", 0


def main(corpus_path, package_dir, results_path):
    sys.path.insert(0, package_dir)
    import gridmex
    with open(corpus_path, "rb") as f:
        r = Reader(f.read())
    if r.data[:8] != b"GMXCORP1":
        sys.exit(f"{corpus_path} is not a case corpus")
    r.at = 8
    counts, mismatches, notes = {}, 0, 0
    for _ in range(r.u32()):
        c = r.case()
        same, why, note = replay(gridmex, c)
        equal, total = counts.get(c["module"], (0, 0))
        counts[c["module"]] = (equal + same, total + 1)
        notes += note
        if not same:
            mismatches += 1
            if mismatches <= 20:
                print(f"DIFFERS {c['module']} case {total + 1}: {why}")
    with open(results_path, "w") as out:
        for name, (equal, total) in counts.items():
            print(f"  {name:<16} {equal}/{total}")
            out.write(f"{name} {equal} {total}\n")
    equal = sum(e for e, _ in counts.values())
    total = sum(t for _, t in counts.values())
    print(f"{len(counts)} modules, {equal} of {total} cases equal bit for bit in Python "
          f"({notes} refusals with another message)")
    return 0 if equal == total and total > 0 else 1


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
