"""gridmex: multilinear interpolation on grids and Chebyshev series, with the
same bits as the MEX modules of the same names.

Every module of the project is a function here by its own name, its inputs by
position as in the host: gridmex.gridlin211(g1, g2, s, v, V). A call the
module refuses raises gridmex.Refused (a ValueError) whose `identifier` is the
host's error identifier, e.g. "gridlin211:notEnoughInputs", before any output
exists. A module of K outputs returns a tuple of K arrays (one array for
K = 1); the keyword nargout=n asks for the first n only, as the host's
[r1, r2] = ... does. help(gridmex.NAME) shows the module's help.

How the inputs are read, in the host's terms:
  - a numpy array of two or more dimensions has the host's extents: shape[0]
    rows, the product of the others as columns, its values read in
    column-major order, so that V[i1, i2, ...] is the node at (i1, i2, ...)
    whatever the array's memory order or strides. Only the values a module
    reads are touched: a Fortran-ordered float64 array is read in place;
    the copying modules (gridlin, orthoeval, orthocoef) gather any other
    straight into their own copy; the direct gridlin modules (gridlinNNNd)
    read node arrays of any order or non-negative strides in place (C order,
    views, broadcasts); what else they and gridlinr read (negative strides,
    other dtypes) is gathered into one copy of just those values;
  - a 1-D array is a vector in every role: its size is the length of a grid
    vector and of a query vector, so np.linspace(0, 1, 20) serves as either;
    a query vector may also be a row or a column, but not an array with two
    axes longer than 1 (refused, NAME:notAVector);
  - a Python float or int, a numpy scalar or a 0-d array is a scalar;
  - lists and tuples are read as the arrays numpy makes of them; integer and
    boolean values are converted to float64 when a double holds them
    exactly. Anything else (float32, complex, strings, objects, masked
    arrays, an integer no double holds) is refused with NAME:notRealDouble
    and a message that says what was passed.
The results are float64 arrays, Fortran-ordered, shaped as the host's
outputs, except that a query vector's result is 1-D, (m,), as is the array
form's (orthoeval..._F) for 1-D coordinate arrays; a query grid's is (m1, m2).

Calls release the interpreter lock while the module computes, so that calls
from several threads run at once; an input another thread changes during a
call is the caller's business, as with numpy.
"""
from . import _gridmex
from ._docs import docstring
from ._gridmex import Refused
from ._version import __version__
from .chebyshev import chebyshev_tables
from .interpn import RegularGridInterpolator, interpn

__all__ = ["Refused", "__version__", "RegularGridInterpolator", "chebyshev_tables", "interpn",
           "modules"]

#: (name, family, D, K, Q) of every module, as in the configuration table.
modules = tuple(m[:5] for m in _gridmex.modules)

for _name, _family, _d, _k, _q, _groups in _gridmex.modules:
    globals()[_name] = _gridmex.function(_name, docstring(_name, _family, _d, _k, _q))
    __all__.append(_name)
del _name, _family, _d, _k, _q, _groups
