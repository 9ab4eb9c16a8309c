"""No leaks: many calls keep the process's memory flat, and refused calls keep
no reference and no copy of their inputs."""
import sys

import numpy as np

import gridmex


def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * 4096


g = np.linspace(0, 1, 20)
v = np.linspace(-0.1, 1.1, 100)
V = np.random.default_rng(1).random((20, 20))


def test_a_hundred_thousand_calls_keep_memory_flat():
    calls = [lambda: gridmex.gridlin211(g, g, 0.5, v, V),
             lambda: gridmex.gridlin211d(g, g, 0.5, v, np.ascontiguousarray(V.T).T),
             lambda: gridmex.gridlin321(g, g, g, 0.5, 0.5, v, V.reshape(20, 20, 1).repeat(20, 2),
                                        V.reshape(20, 20, 1).repeat(20, 2))]
    for call in calls:
        for _ in range(1000):
            call()
        before = resident_bytes()
        for _ in range(100_000 // len(calls)):
            call()
        assert resident_bytes() - before < 2 << 20


def test_refused_calls_leave_nothing_behind():
    big = np.random.default_rng(2).random((400, 400))   # C-ordered: copied for the call
    for _ in range(50):
        try:
            gridmex.gridlin211(g, g[:1], 0.5, v, big)
        except gridmex.Refused:
            pass
    references = [sys.getrefcount(a) for a in (g, v, big)]
    before = resident_bytes()
    for _ in range(2000):                                # 2.5 GB if each copy stayed
        try:
            gridmex.gridlin211d(g, g[:1], 0.5, v, big)
        except gridmex.Refused as e:
            assert e.identifier == "gridlin211d:gridTooShort"
    assert resident_bytes() - before < 8 << 20
    assert [sys.getrefcount(a) for a in (g, v, big)] == references
    r = gridmex.gridlin211(g, g, 0.5, v, big[:20, :20])
    assert sys.getrefcount(r) == 2                       # ours alone
