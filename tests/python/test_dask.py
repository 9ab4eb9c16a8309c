"""The direct form across processes: a dask cluster of 4 worker processes
evaluates 10^7 points in chunks (dask.array.map_blocks) with the bits of one
call in one process. Each point's result depends on that point alone, so a
split into chunks changes no bit."""
import os

import numpy as np
import pytest

import gridmex

dask_array = pytest.importorskip(
    "dask.array", reason="dask is not installed (Debian: python3-dask python3-distributed)")
distributed = pytest.importorskip(
    "distributed", reason="distributed is not installed (Debian: python3-distributed)")
pytestmark = pytest.mark.filterwarnings("ignore::DeprecationWarning")  # tornado's, in distributed

rng = np.random.default_rng(11)
g = np.linspace(-1.0, 2.0, 30)
V = rng.standard_normal((30, 30, 30))


def evaluate(block):
    return gridmex.gridlin311d(g, g, g, 0.25, 0.5, block, V)


def test_four_worker_processes_give_the_bits_of_one_call(monkeypatch):
    package = os.path.dirname(os.path.dirname(os.path.abspath(gridmex.__file__)))
    monkeypatch.setenv("PYTHONPATH", os.pathsep.join(
        [package, os.path.dirname(__file__), os.environ.get("PYTHONPATH", "")]))
    points = rng.uniform(-1.5, 2.5, 10**7)
    whole = evaluate(points)
    with distributed.LocalCluster(n_workers=4, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        assert len(client.scheduler_info()["workers"]) == 4
        chunks = dask_array.from_array(points, chunks=10**6)
        split = chunks.map_blocks(evaluate, dtype=np.float64).compute()
    assert split.shape == whole.shape
    assert np.array_equal(split.view(np.uint64), whole.view(np.uint64))
