"""gridmex.interpn and RegularGridInterpolator against scipy's: random
non-uniform grids of every D, the same values to 1e-12 relative inside and
the same fill values outside; the shapes of xi, memory orders, vector values
and refusals as scipy documents them; and the modules' bits."""
import numpy as np
import pytest
from scipy.interpolate import RegularGridInterpolator as ScipyRGI
from scipy.interpolate import interpn as scipy_interpn

import gridmex


def random_grid(rng, d, equally_spaced):
    points = []
    for i in range(d):
        n = int(rng.integers(2, 9 if d <= 3 else 5))
        g = np.linspace(-1.0, 2.0, n) if equally_spaced else np.cumsum(rng.uniform(0.01, 1, n)) + i
        points.append(g[::-1].copy() if rng.random() < 0.3 else g)
    values = rng.normal(size=tuple(p.size for p in points))
    return tuple(points), values


def random_points(rng, points, count):
    cols = []
    for g in points:
        lo, hi = min(g[0], g[-1]), max(g[0], g[-1])
        c = rng.uniform(lo - 0.2 * (hi - lo), hi + 0.2 * (hi - lo), count)
        c[:3] = [g[0], g[-1], g[len(g) // 2]]  # nodes and the boundary: inside
        cols.append(c)
    return np.stack(cols, axis=-1)


@pytest.mark.parametrize("d", [1, 2, 3, 4, 5])
def test_agrees_with_scipy_inside_and_fills_alike_outside(d):
    rng = np.random.default_rng(d)
    identical = total = 0
    for trial in range(12):
        points, values = random_grid(rng, d, equally_spaced=trial % 4 == 0)
        xi = random_points(rng, points, 200)
        for fill in (np.nan, -3.5, None):
            got = gridmex.interpn(points, values, xi, bounds_error=False, fill_value=fill)
            want = scipy_interpn(points, values, xi, bounds_error=False, fill_value=fill)
            assert got.shape == want.shape
            if fill is None:
                inside = np.ones(want.shape, bool)
            else:
                inside = ~(np.isnan(want) if np.isnan(fill) else want == fill)
                assert np.array_equal(np.isnan(got[~inside]), np.isnan(want[~inside]))
                assert np.array_equal(got[~inside], want[~inside], equal_nan=True)
            scale = np.maximum(1.0, np.abs(want[inside]))
            assert np.all(np.abs(got[inside] - want[inside]) <= 1e-12 * scale)
            identical += int(np.sum(got[inside] == want[inside]))
            total += int(inside.sum())
    print(f"D = {d}: {identical} of {total} values identical to scipy's "
          f"({100 * identical / total:.1f}%)")


def test_the_bits_are_the_modules():
    rng = np.random.default_rng(5)
    for equally_spaced, family in ((True, "gridpts"), (False, "gridptsr")):
        points, values = random_grid(rng, 3, equally_spaced)
        xi = random_points(rng, points, 50)
        module = getattr(gridmex, f"{family}31")
        want = module(*points, np.asfortranarray(values), np.asfortranarray(xi), -1.0).ravel()
        got = gridmex.interpn(points, values, xi, bounds_error=False, fill_value=-1.0)
        assert np.array_equal(got, want, equal_nan=True)


def test_shapes_orders_and_vector_values():
    rng = np.random.default_rng(3)
    points, values = random_grid(rng, 2, equally_spaced=False)
    xi = random_points(rng, points, 24)
    extrapolated = dict(bounds_error=False, fill_value=None)
    want = scipy_interpn(points, values, xi, **extrapolated)
    f = gridmex.RegularGridInterpolator(points, np.asfortranarray(values), **extrapolated)
    cases = [
        (xi.reshape(4, 6, 2), want.reshape(4, 6)),         # xi of shape (..., D)
        (np.asfortranarray(xi), want),
        ((xi[:, 0], xi[:, 1]), want),                       # a tuple of coordinate arrays
        (xi[0], want[:1]),                                  # one point
        (xi.tolist(), want),
    ]
    for q, w in cases:
        np.testing.assert_allclose(f(q), w, rtol=1e-12, atol=1e-12)
    # Vector values: a trailing axis (more arrays than one module call takes).
    stacked = np.stack([values * j for j in range(1, 7)], axis=-1)
    got = gridmex.interpn(points, stacked, xi, **extrapolated)
    np.testing.assert_allclose(got, scipy_interpn(points, stacked, xi, **extrapolated), rtol=1e-12, atol=1e-12)
    assert got.shape == (24, 6)
    # Integer values and a 1-D grid with xi of shape (N,).
    g = np.arange(5.0)
    assert gridmex.interpn((g,), np.arange(5), np.array([0.5, 3.25])).tolist() == [0.5, 3.25]
    # NaN coordinates give NaN, even next to a coordinate outside.
    r = gridmex.interpn(points, values, [[np.nan, 1e9]], bounds_error=False, fill_value=7.0)
    assert np.isnan(r[0])


def test_refusals_as_scipy():
    g = (np.arange(3.0), np.arange(4.0))
    V = np.zeros((3, 4))
    calls = [
        (lambda: gridmex.interpn(g, V, [[0.5, 9.0]]), "out of bounds"),
        (lambda: gridmex.interpn(g, V, [[np.nan, 1.0]]), "out of bounds"),
        (lambda: gridmex.interpn(g, V, [[0.5, 1.0]], method="cubic"), "cubic"),
        (lambda: gridmex.interpn((np.array([0.0, 1, 1]), g[1]), V, [[0.5, 1.0]]), "strictly ascending"),
        (lambda: gridmex.interpn(g, np.zeros((3, 5)), [[0.5, 1.0]]), "There are 4 points and 5 values"),
        (lambda: gridmex.interpn(g, V, [[0.5, 1.0, 2.0]]), "dimension 3"),
        (lambda: gridmex.interpn(g + (g[0],), V, [[0.5, 1.0, 2.0]]), "point arrays"),
        (lambda: gridmex.interpn(g, V + 1j, [[0.5, 1.0]]), "real"),
        (lambda: gridmex.RegularGridInterpolator(g, V, fill_value=1j), "fill_value"),
    ]
    for call, words in calls:
        with pytest.raises(ValueError, match=words):
            call()
