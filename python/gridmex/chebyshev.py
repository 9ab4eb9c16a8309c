"""The tables of the Chebyshev modules, as the Octave helper chebyshev_tables
builds them."""
import numpy as np


def chebyshev_tables(T):
    """C, E, X = chebyshev_tables(T): the T x T tables of the Chebyshev
    modules, Fortran-ordered float64 arrays.

    C[i, :] holds the power-form coefficients of Ch_i (C[i, j] multiplies
    t**E[i, j]), E[i, j] = j, and X[m - 1, :m] the m zeros of Ch_m,
    cos(pi * (p - 0.5) / m) for p = 1..m (the rest of row m - 1 is 0).

    >>> C, E, X = chebyshev_tables(3)
    >>> C[2].tolist()                        # Ch_2 = 2 t^2 - 1
    [-1.0, 0.0, 2.0]
    """
    T = int(T)
    C = np.zeros((T, T), order="F")
    E = np.asfortranarray(np.tile(np.arange(T, dtype=float), (T, 1)))
    X = np.zeros((T, T), order="F")
    if T >= 1:
        C[0, 0] = 1
    if T >= 2:
        C[1, 1] = 1
    for i in range(2, T):
        C[i, :] = np.concatenate(([0.0], 2 * C[i - 1, :T - 1])) - C[i - 2, :]
    for m in range(1, T + 1):
        X[m - 1, :m] = np.cos(np.pi * (np.arange(1, m + 1) - 0.5) / m)
    return C, E, X
