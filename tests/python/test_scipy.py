"""Agreement with scipy's RegularGridInterpolator inside equally spaced grids:
the same values to rounding (the order of the operations differs)."""
import numpy as np
import pytest
from scipy.interpolate import RegularGridInterpolator

import gridmex


@pytest.mark.parametrize("name", ["gridlin211", "gridlin311d", "gridlin412", "gridlin532d"])
def test_values_agree_with_regular_grid_interpolator(name, record_property):
    d, k, q = (int(c) for c in name[7:10])
    rng = np.random.default_rng(11)
    grids = [np.linspace(-1 - i, 2 + i, 6 + i) for i in range(d)]
    V = [rng.uniform(-1, 1, tuple(g.size for g in grids)) for _ in range(k)]
    scalars = [rng.uniform(g[0], g[-1]) for g in grids[:d - q]]
    queries = [rng.uniform(g[0], g[-1], 40 + j) for j, g in enumerate(grids[d - q:])]
    r = getattr(gridmex, name)(*grids, *scalars, *queries, *V)
    r = r if isinstance(r, tuple) else (r,)
    mesh = np.meshgrid(*queries, indexing="ij")
    points = np.column_stack([np.full(mesh[0].size, s) for s in scalars] +
                             [m.reshape(-1) for m in mesh])
    identical = total = 0
    for mine, values in zip(r, V):
        theirs = RegularGridInterpolator(grids, values)(points).reshape(mine.shape)
        scale = np.max(np.abs(values))
        assert np.allclose(mine, theirs, rtol=0, atol=8 * np.finfo(float).eps * scale)
        identical += int(np.sum(mine == theirs))
        total += mine.size
    record_property("bit_identical", f"{identical}/{total}")
    print(f"{name}: {identical} of {total} values bit-identical to scipy's")
