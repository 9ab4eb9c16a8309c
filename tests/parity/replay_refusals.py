#!/usr/bin/python3
"""Every refusal of every family through the Python package, by replaying
the refusal corpus that make_corpus writes: for each module, a valid base
call and every fault of the refusal matrix put into it, with the emulated
host's outcome. Each case must give that outcome (replay_corpus.replay, with
the package's own documented readings); every input whose extents set a size
must also be refused as sizeTooLarge with an extent of 3e9 (an array of no
values, so nothing is allocated); and the module's base call must still give
the same bits after all of them (made as Python would make it). Prints the refused calls checked, by reason
and family.

Usage: replay_refusals.py REFUSAL_CORPUS PACKAGE_DIR"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import replay_corpus  # noqa: E402

HUGE = 3_000_000_000
# An input read by these readings has a size the module computes from it.
HUGE_INPUTS = {"columns": (0, HUGE), "rows": (HUGE, 0), "leading": (HUGE, 0)}


def refusal_id(f, inputs, nargout):
    got = replay_corpus.outcome(f, inputs, nargout)
    return got if isinstance(got, str) else "computed"


def python_call(gridmex, described, c):
    """The base call as Python would make it, and its outcome: a query vector
    given as a matrix (the hosts read its first column) passed as that
    column, which Python would otherwise refuse (notAVector)."""
    roles = replay_corpus.per_input(described[5], 0)
    inputs = [replay_corpus.make_input(x) for x in c["inputs"]]
    for i, a in enumerate(inputs):
        if i < len(roles) and roles[i] == "query vector" and isinstance(a, np.ndarray):
            inputs[i] = np.asfortranarray(a.reshape(a.shape[0], -1, order="F")[:, 0])
    got = replay_corpus.outcome(getattr(gridmex, c["module"]), inputs, described[3])
    return inputs, got


def main(corpus_path, package_dir):
    sys.path.insert(0, package_dir)
    import gridmex
    with open(corpus_path, "rb") as f:
        r = replay_corpus.Reader(f.read())
    if r.data[:8] != b"GMXCORP1":
        sys.exit(f"{corpus_path} is not a case corpus")
    r.at = 8
    described = {m[0]: m for m in gridmex._gridmex.modules}
    families = list(dict.fromkeys(m[1] for m in gridmex._gridmex.modules))
    counts, failures, base = {}, [], {}

    def counted(reason, family):
        counts.setdefault(reason, dict.fromkeys(families, 0))[family] += 1

    def failed(text):
        failures.append(text)
        if len(failures) <= 20:
            print("DIFFERS " + text)

    for i in range(r.u32()):
        c = r.case()
        family = described[c["module"]][1]
        same, why, _ = replay_corpus.replay(gridmex, c)
        if not same:
            failed(f"{c['module']} case {i + 1}: {why}")
        if c["ok"]:
            counted("(computed)", family)
            if c["module"] not in base:
                base[c["module"]] = python_call(gridmex, described[c["module"]], c)
        else:
            counted(c["error_id"].split(":", 1)[1], family)
    for name, (inputs, before) in base.items():
        f, (_, family, _, k, _, groups) = getattr(gridmex, name), described[name]
        readings = replay_corpus.per_input(groups, 2)
        for j, reading in enumerate(readings[:len(inputs)]):
            if reading not in HUGE_INPUTS:
                continue
            args = list(inputs)
            args[j] = np.zeros(HUGE_INPUTS[reading], order="F")
            got = refusal_id(f, args, k)
            if got != f"{name}:sizeTooLarge":
                failed(f"{name} input {j + 1} with an extent of 3e9: {got}, not sizeTooLarge")
            counted("sizeTooLarge", family)
        if replay_corpus.outcome(f, inputs, k) != before:
            failed(f"{name}, the base call after the refusals: not the same outcome")
    print(f"refused calls checked in Python, by reason and family:\n{'':20}"
          + "".join(f"{fam:>11}" for fam in families))
    for reason, by_family in counts.items():
        print(f"{reason:<20}" + "".join(f"{by_family[fam] or '-':>11}" for fam in families))
    if failures:
        print(f"{len(failures)} cases differ")
    missing = sorted(n for n in described if n not in base or isinstance(base[n][1], str))
    if missing:
        print("no base call that Python computes for " + ", ".join(missing))
    return 1 if failures or missing else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
