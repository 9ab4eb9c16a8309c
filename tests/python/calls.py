"""Arguments for a call of any module, made from the roles of its signature
(gridmex._gridmex.modules), so that tests run every family of the table."""
import numpy as np

import gridmex
from gridmex import _gridmex

SIGNATURES = {m[0]: m for m in _gridmex.modules}
TABLES = gridmex.chebyshev_tables(4)


def roles(name):
    """The role of each input read, by position."""
    return [role for role, count, _, _ in SIGNATURES[name][5] for _ in range(count)]


def arguments(name, rng, points=200):
    """Inputs for one call of module `name` with `points` query points (a
    query grid is points x 7), and the shape every result has."""
    _, family, d, k, q, _ = SIGNATURES[name]
    args, queries, shape = [], 0, None
    for role in roles(name):
        if role == "grid vector":
            args.append(np.linspace(0.0, 1.0, 4))
        elif role == "scalar coordinate":
            args.append(float(rng.uniform(0, 1)))
        elif role == "query vector":
            n = points if queries == 0 else 7
            args.append(rng.uniform(-0.1, 1.1, n))
            queries += 1
        elif role == "node array" and family != "orthocoef":
            args.append(rng.standard_normal((4,) * d))          # C-ordered: read by strides
        elif role == "node array":
            args.append(np.asfortranarray(rng.standard_normal((3,) * d)))
        elif role == "interval":
            args.append(np.array([-1.0, 1.0]))
        elif role == "coordinate array":
            args.append(rng.uniform(-1, 1, points))
        elif role == "weight array":
            args.append(rng.standard_normal((3,) * d))
        elif role in ("coefficient table", "exponent table", "abscissa table"):
            args.append(TABLES[("coefficient table", "exponent table", "abscissa table").index(role)])
        elif role == "order":
            args.append(2)                                        # a Python int
        elif role == "query points":
            args.append(rng.uniform(-0.1, 1.1, (points, d)))      # C-ordered: gathered
        elif role == "count":                                     # cheb: one dimension
            args.append(points)
        elif role in ("lower end", "lower ends"):
            args.append(0.0 if role == "lower end" else np.array([0.0]))
        elif role in ("upper end", "upper ends"):
            args.append(1.0 if role == "upper end" else np.array([1.0]))
        elif role == "value array":                               # a power of two: the fast transform
            shape = (1 << max(0, int(np.log2(points))),)
            args.append(rng.standard_normal(shape))
        elif role == "coefficient array":
            args.append(rng.standard_normal(8))
        elif role == "coordinates":
            args.append(rng.uniform(0, 1, points))
        else:
            return None, None
    if family == "cheb":
        shape = shape or (points,)
    elif family == "orthocoef":
        shape = (3,) * d
    else:
        shape = (points, 7) if queries == 2 else (points,)
    return args, shape


def results(r):
    return r if isinstance(r, tuple) else (r,)
