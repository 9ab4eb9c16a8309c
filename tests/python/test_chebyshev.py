"""The round trip: coefficients by orthocoef21 of a function sampled at the
Chebyshev zeros, evaluated by orthoeval211_F and orthoeval211_T."""
import numpy as np

import gridmex


def test_coefficients_then_series_give_back_a_polynomial():
    n = 6
    C, E, X = gridmex.chebyshev_tables(n + 1)
    z = X[n - 1, :n]                                  # the zeros of Ch_n, on [-1, 1]
    lo, hi = np.array([2.0, 4.0]), np.array([-1.0, 0.5])
    nodes = [lo[0] + (z + 1) * (lo[1] - lo[0]) / 2, hi[0] + (z + 1) * (hi[1] - hi[0]) / 2]

    def f(x, y):                                      # degree < n in each coordinate
        return 1 + x**3 - 2 * x * y**2 + 0.5 * y**5

    x1, x2 = np.meshgrid(*nodes, indexing="ij")
    W = gridmex.orthocoef21(float(n - 1), float(n - 1), f(x1, x2), C, E, X)
    assert W.shape == (n, n) and W.flags.f_contiguous

    # the interpolant is exact for such a polynomial: anywhere in the box
    rng = np.random.default_rng(5)
    P1 = rng.uniform(2, 4, (7, 3))
    P2 = rng.uniform(-1, 0.5, (7, 3))
    r = gridmex.orthoeval211_F(lo, hi, P1, P2, W, C, E)
    assert r.shape == (7, 3)
    assert np.allclose(r, f(P1, P2), rtol=0, atol=1e-11)

    # the query-vector form gives the same bits as the array form on a line
    v = P2[:, 0].copy()
    line = gridmex.orthoeval211_T(lo, hi, 3.0, v, W, C, E)
    same = gridmex.orthoeval211_F(lo, hi, np.full(7, 3.0), v, W, C, E)
    assert line.shape == (7,)
    assert np.array_equal(line.view(np.uint64), same.reshape(-1).view(np.uint64))


def test_orders_may_be_ints():
    C, E, X = gridmex.chebyshev_tables(4)
    F = np.arange(9.0).reshape(3, 3)
    assert np.array_equal(gridmex.orthocoef21(2, 2, F, C, E, X).view(np.uint64),
                          gridmex.orthocoef21(2.0, 2.0, F, C, E, X).view(np.uint64))
