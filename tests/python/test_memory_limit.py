"""Every allocation of a call failing in turn: one module of every family and
form runs under address-space limits (RLIMIT_AS) from the process's size
before the call up to a limit where the call succeeds, in steps of half a
large array. Each call must succeed with the bits of an unlimited call or
raise Refused with NAME:outOfMemory (never numpy's MemoryError), and the
process must go on. Inputs that must be gathered (C-ordered, lists) are
among them, so that the binding's own copies fail too."""
import os
import subprocess
import sys

import numpy as np
import pytest

import gridmex
from calls import SIGNATURES, arguments

FORMS = {}
for _name, _family, _d, _k, _q, _ in SIGNATURES.values():
    FORMS.setdefault((_family, _q if _q in "F-" else "grid"), _name)

CHILD = r"""
import resource, sys
import numpy as np
sys.path[:0] = sys.argv[2:]
import gridmex
from calls import arguments, results

name = sys.argv[1]
f = getattr(gridmex, name)
big = 10**6 if not name.startswith("orthocoef") else 10**5
args, _ = arguments(name, np.random.default_rng(1), points=big)
if name.startswith("orthocoef"):     # a large node array instead of many points
    d = len([a for a in args if isinstance(a, int)])
    m = int(round(big ** (1 / d)))
    C, E, X = gridmex.chebyshev_tables(m + 1)
    args = [3] * d + [np.random.default_rng(2).random((m,) * d)] * (len(args) - d - 3) + [C, E, X]
else:                                # node arrays C-ordered and large
    for i, a in enumerate(args):
        if isinstance(a, np.ndarray) and a.ndim >= 2 and not name.startswith("orthoeval"):
            n = int(round(big ** (1 / a.ndim))) if a.ndim == 2 else 4
            args[i] = np.random.default_rng(i).random((n,) * a.ndim)
            for j in range(a.ndim):
                args[j] = np.linspace(0, 1, n)
        elif isinstance(a, np.ndarray) and a.ndim == 1 and a.size == big and i % 2:
            args[i] = list(a)        # a list: converted when the call reads its arguments
expected = [r.view(np.uint64).copy() for r in results(f(*args))]

def size():
    with open("/proc/self/statm") as s:
        return int(s.read().split()[0]) * resource.getpagesize()

step = big * 8 // 2
start = size()
refused = 0
for i in range(40):
    resource.setrlimit(resource.RLIMIT_AS, (start + i * step, resource.RLIM_INFINITY))
    try:
        r = f(*args)
        outcome = "ok"
    except gridmex.Refused as e:
        outcome = e.identifier
    except BaseException as e:
        outcome = type(e).__name__ + ": " + str(e)
    finally:
        resource.setrlimit(resource.RLIMIT_AS, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
    if outcome == name + ":outOfMemory":
        refused += 1
        assert [x.view(np.uint64).tolist() for x in results(f(*args))] == \
               [x.tolist() for x in expected], "the next call went wrong"
        continue
    if outcome != "ok":
        print(f"FAIL at {i} steps: {outcome}")
        sys.exit(1)
    assert [x.view(np.uint64).tolist() for x in results(r)] == [x.tolist() for x in expected]
    print(f"{name}: refused with outOfMemory at {refused} limits in steps of {step >> 10} KiB, "
          f"then ok")
    sys.exit(0 if refused >= 2 else 1)
print("FAIL: no limit let the call through")
sys.exit(1)
"""


@pytest.mark.parametrize("name", sorted(FORMS.values()))
def test_every_limit_gives_the_results_or_out_of_memory(name):
    if arguments(name, np.random.default_rng(0))[0] is None:
        pytest.skip(f"{name}: no arguments for one of its roles in tests/python/calls.py")
    here = os.path.dirname(os.path.abspath(__file__))
    package = os.path.dirname(os.path.dirname(os.path.abspath(gridmex.__file__)))
    run = subprocess.run([sys.executable, "-c", CHILD, name, package, here],
                         capture_output=True, text=True, timeout=300)
    print(run.stdout)
    assert run.returncode == 0, run.stdout + run.stderr
