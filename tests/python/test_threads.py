"""Calls from several threads at once: each gets the shapes and the bits of
the same call made alone, for one module of every family and form. The
interpreter lock is given up inside calls (while a module computes, and by
numpy while it allocates), so that any state shared between calls shows."""
import threading

import numpy as np
import pytest

import gridmex
from calls import SIGNATURES, arguments, results

# One module per family and form (Q), the first of each in the table.
FORMS = {}
for _name, _family, _d, _k, _q, _ in SIGNATURES.values():
    FORMS.setdefault((_family, _q if _q in "F-" else "grid"), _name)


@pytest.mark.parametrize("name", sorted(FORMS.values()))
def test_eight_threads_get_the_shapes_and_bits_of_calls_made_alone(name):
    f = getattr(gridmex, name)
    cases = []
    for t in range(8):                         # different data in every thread
        args, shape = arguments(name, np.random.default_rng(t), points=200 + t)
        if args is None:
            pytest.skip(f"{name}: no arguments for one of its roles in tests/python/calls.py")
        alone = [r.copy() for r in results(f(*args))]
        assert all(r.shape == shape for r in alone), (name, [r.shape for r in alone], shape)
        cases.append((args, alone))
    faults = []

    def run(args, alone):
        for _ in range(300):
            for r, e in zip(results(f(*args)), alone):
                if r.shape != e.shape or not np.array_equal(r.view(np.uint64), e.view(np.uint64)):
                    faults.append((r.shape, e.shape))
                    return

    threads = [threading.Thread(target=run, args=case) for case in cases]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not faults, f"{name}: {len(faults)} threads saw other results, e.g. {faults[0]}"
