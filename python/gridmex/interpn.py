"""Drop-in multilinear interpolation at any points: interpn and
RegularGridInterpolator with scipy.interpolate's signatures and defaults,
computed by the gridpts and gridptsr modules (bit-identical to them).

Each grid vector that is equally spaced (every node within a few units in
the last place of g[0] + i * (g[1] - g[0])) takes the arithmetic rule
(gridptsDK: the cell is found by one division); a grid of any other spacing
takes the search (gridptsrDK). Strictly increasing and strictly decreasing
grids both work as they are.
"""
import numpy as np

from . import _gridmex

__all__ = ["interpn", "RegularGridInterpolator"]

_MAX_DIMS = 5
_MAX_ARRAYS = 4  # node arrays per module call

_functions = {}


def _module(name):
    f = _functions.get(name)
    if f is None:
        f = _functions[name] = _gridmex.function(name, "")
    return f


def _equally_spaced(g):
    """The arithmetic rule finds the cell of every coordinate on this grid."""
    n = g.size
    steps = g[0] + np.arange(n) * (g[1] - g[0])
    return bool(np.all(np.abs(steps - g) <= 4 * np.spacing(np.max(np.abs(g)))))


def _check_grid(points, values):
    """The grid vectors as float64 arrays, checked as scipy checks them."""
    if len(points) > values.ndim:
        raise ValueError("There are %d point arrays, but values has %d dimensions"
                         % (len(points), values.ndim))
    if not 1 <= len(points) <= _MAX_DIMS:
        raise ValueError("gridmex interpolates on grids of 1 to %d dimensions, not %d"
                         % (_MAX_DIMS, len(points)))
    grid = []
    for i, p in enumerate(points):
        p = np.asarray(p, dtype=float)
        if p.ndim != 1:
            raise ValueError("The points in dimension %d must be 1-dimensional" % i)
        if p.size < 2:
            raise ValueError("The points in dimension %d must hold at least 2 nodes" % i)
        if not (np.all(p[1:] > p[:-1]) or np.all(p[1:] < p[:-1])):
            raise ValueError("The points in dimension %d must be strictly "
                             "ascending or descending" % i)
        if values.shape[i] != p.size:
            raise ValueError("There are %d points and %d values in dimension %d"
                             % (p.size, values.shape[i], i))
        grid.append(np.ascontiguousarray(p))
    return tuple(grid)


def _check_values(values):
    values = np.asarray(values)
    if np.iscomplexobj(values):
        raise ValueError("gridmex interpolates real values only; complex values "
                         "can be interpolated as their real and imaginary parts")
    return values.astype(float, copy=False) if values.dtype != np.float64 else values


def _check_method(method):
    if method != "linear":
        raise ValueError("Method '%s' is not defined: gridmex interpolates "
                         "multilinearly only (method='linear')" % (method,))


def _check_fill(fill_value):
    if fill_value is None:
        return None
    f = np.asarray(fill_value)
    if f.ndim != 0 or np.iscomplexobj(f) or not np.issubdtype(f.dtype, np.number):
        raise ValueError("fill_value must be either 'None' or of a type compatible with values")
    return float(f)


def _node_arrays(values, d):
    """The node arrays of values (one per trailing element), Fortran-ordered,
    as the modules read them in place."""
    trailing = values.shape[d:]
    flat = values.reshape(values.shape[:d] + (-1,))
    return trailing, [np.asfortranarray(flat[..., j]) for j in range(flat.shape[-1])]


def _query_points(xi, d):
    """The points of xi, read as scipy reads them: a tuple of arrays is the
    coordinates, broadcast together (passed to the module as they are); any
    other array has shape (..., d), a 1-D one read as rows of d. Returns the
    shape of the result's leading axes and the module's query inputs: d
    coordinate arrays, or one (N, d) Fortran-ordered matrix."""
    if isinstance(xi, tuple) and len(xi) == 1:
        xi = xi[0]
    if isinstance(xi, tuple):
        arrays = np.broadcast_arrays(*[np.asarray(a, dtype=float) for a in xi])
        if len(arrays) != d:
            raise ValueError("The requested sample points xi have dimension %d "
                             "but this RegularGridInterpolator has dimension %d"
                             % (len(arrays), d))
        return arrays[0].shape, [np.ravel(a) for a in arrays]
    x = np.asarray(xi, dtype=float)
    if x.ndim == 1:
        x = x.reshape(-1, d)
    if x.ndim == 0 or x.shape[-1] != d:
        raise ValueError("The requested sample points xi have dimension %d "
                         "but this RegularGridInterpolator has dimension %d"
                         % (x.shape[-1] if x.ndim else 0, d))
    return x.shape[:-1], [np.asfortranarray(x.reshape(-1, d))]


class RegularGridInterpolator:
    """Interpolator on a rectilinear grid in 1 to 5 dimensions, multilinear,
    with scipy.interpolate.RegularGridInterpolator's signature and defaults.

    RegularGridInterpolator(points, values, method="linear", bounds_error=True,
                            fill_value=nan)

    points: tuple of D 1-D arrays, strictly ascending or descending;
    values: array of shape (n1, ..., nD, ...), in either memory order; axes
        after the D grid axes are vector values, interpolated each on its own;
    method: "linear", the only one (others raise ValueError);
    bounds_error: a coordinate outside its grid raises ValueError (NaN too);
    fill_value: the value outside the grid when bounds_error is False; None
        extrapolates linearly from the end cells.

    __call__(xi, method=None): xi of shape (..., D), or a tuple of D arrays
    broadcast together; the result has shape xi.shape[:-1] + values.shape[D:].
    A point with a NaN coordinate is NaN.

    Each grid vector that is equally spaced (every node within a few units in
    the last place of g[0] + i * (g[1] - g[0])) takes the arithmetic rule of
    the gridptsDK modules; otherwise every dimension takes the search of the
    gridptsrDK modules. The values are theirs, bit for bit.

    >>> import numpy as np, gridmex
    >>> x, y = np.linspace(0, 1, 5), np.array([0.0, 1.0, 3.0])
    >>> V = 1 + 2 * x[:, None] + 3 * y[None, :]
    >>> f = gridmex.RegularGridInterpolator((x, y), V, bounds_error=False)
    >>> f([[0.5, 2.0], [0.25, 9.0]])
    array([8. , nan])
    """

    def __init__(self, points, values, method="linear", bounds_error=True, fill_value=np.nan):
        _check_method(method)
        self.method = method
        self.bounds_error = bounds_error
        values = _check_values(values)
        self.grid = _check_grid(points, values)
        self.values = values
        self.fill_value = _check_fill(fill_value)
        d = len(self.grid)
        searched = not all(_equally_spaced(g) for g in self.grid)
        self._family = "gridptsr" if searched else "gridpts"
        self._trailing, self._arrays = _node_arrays(values, d)
        self._low = np.array([min(g[0], g[-1]) for g in self.grid])
        self._high = np.array([max(g[0], g[-1]) for g in self.grid])

    def __call__(self, xi, method=None):
        if method is not None:
            _check_method(method)
        d = len(self.grid)
        shape, coordinates = _query_points(xi, d)
        n = int(np.prod(shape, dtype=np.int64))
        if self.bounds_error:
            for i in range(d):
                c = coordinates[0][:, i] if len(coordinates) == 1 else coordinates[i]
                if not (np.all(self._low[i] <= c) and np.all(c <= self._high[i])):
                    raise ValueError("One of the requested xi is out of bounds in dimension %d" % i)
        fill = () if self.bounds_error or self.fill_value is None else (self.fill_value,)
        results = np.empty((len(self._arrays), n), order="C")
        for k0 in range(0, len(self._arrays), _MAX_ARRAYS):
            chunk = self._arrays[k0:k0 + _MAX_ARRAYS]
            f = _module("%s%d%d" % (self._family, d, len(chunk)))
            out = f(*self.grid, *chunk, *coordinates, *fill)
            for j, r in enumerate(out if len(chunk) > 1 else (out,)):
                results[k0 + j] = r.reshape(-1)
        if fill and not np.isnan(self.fill_value):
            # A NaN coordinate makes its point NaN, outside the grid or not.
            nan = np.zeros(n, dtype=bool)
            for i in range(d):
                nan |= np.isnan(coordinates[0][:, i] if len(coordinates) == 1 else coordinates[i])
            results[:, nan] = np.nan
        out = np.moveaxis(results, 0, -1).reshape(shape + self._trailing)
        return out


def interpn(points, values, xi, method="linear", bounds_error=True, fill_value=np.nan):
    """Multilinear interpolation on a rectilinear grid in 1 to 5 dimensions,
    with scipy.interpolate.interpn's signature and defaults.

    interpn(points, values, xi, method="linear", bounds_error=True,
            fill_value=nan)

    points: tuple of D 1-D arrays, strictly ascending or descending;
    values: array of shape (n1, ..., nD, ...), in either memory order; axes
        after the D grid axes are vector values;
    xi: the points, of shape (..., D), or a tuple of D arrays broadcast
        together; the result has shape xi.shape[:-1] + values.shape[D:];
    method: "linear", the only one (others raise ValueError);
    bounds_error: a coordinate outside its grid raises ValueError (NaN too);
    fill_value: the value outside the grid when bounds_error is False; None
        extrapolates linearly from the end cells. A point with a NaN
        coordinate is NaN.

    Equally spaced grid vectors take the arithmetic rule (gridptsDK), others
    the search (gridptsrDK); see RegularGridInterpolator.

    >>> import numpy as np, gridmex
    >>> g = (np.arange(3.0), np.arange(4.0))
    >>> V = np.add.outer(g[0], 10 * g[1])
    >>> gridmex.interpn(g, V, [[0.5, 1.5], [2.0, 3.0]])
    array([15.5, 32. ])
    """
    _check_method(method)
    return RegularGridInterpolator(points, values, method, bounds_error, fill_value)(xi)
