"""The docstrings of the modules: the module's help file (the text the host
shows for `help NAME`), a note on how Python arguments are read, and a Python
example made from the module's configuration (family, D, K, Q) that runs as a
doctest."""
import os
import re

_HELP = os.path.join(os.path.dirname(__file__), "help")

_READING = """\
In Python (gridmex.{name}):
  Inputs by position, as above. A numpy array of two or more dimensions has
  shape[0] rows and the product of the others as columns, read in
  column-major order whatever its memory order or strides (V[i1, i2, ...] is
  the node at (i1, i2, ...)); {copies}. A 1-D array is a vector in every
  role (grid vector or query vector); a float, int or 0-d array is a scalar;
  lists and tuples are read as numpy arrays. Integer and boolean values are
  converted when a double holds them exactly; float32, complex and other
  objects are refused with {name}:notRealDouble, saying what was passed.
  A refusal raises gridmex.Refused, whose identifier is {name}:REASON.
  Results are Fortran-ordered float64 arrays{vector}: {outputs}
  (nargout=n returns only the first n). The interpreter lock is released
  while the module computes.
"""


def _help_text(name):
    with open(os.path.join(_HELP, name + ".m"), encoding="utf-8") as f:
        lines = [re.sub(r"^% ?", "", line.rstrip("\n")) for line in f]
    return "\n".join(lines).rstrip() + "\n"


def _signature(name, text, k):
    """name(a, b, ..., /, *, nargout=K) from the usage line of the help."""
    m = re.search(re.escape(name) + r"\(([^)]*)\)", text)
    args = [a.strip() for a in m.group(1).split(",")] if m else []
    return f"{name}({', '.join(args + ['/', '*', f'nargout={k}'])})"


def _gridlin(name, d, k, q):
    lines = ["import numpy as np, gridmex",
             "g = [np.arange(3.0 + i) for i in range(%d)]   # grid vectors (1-D)" % d,
             "X = np.meshgrid(*g, indexing='ij')"]
    for j in range(1, k + 1):
        terms = " + ".join(f"{i + 1}*X[{i}]" for i in range(d))
        lines.append(f"V{j} = {j} + {terms}")
    fixed = d - q
    offset = 0.5 * sum(i + 1 for i in range(fixed))
    args = [f"g[{i}]" for i in range(d)] + ["0.5"] * fixed
    if q == 1:
        lines.append("v = np.array([0.25, 1.5, 5.0])            # 5 lies beyond the grid")
        args.append("v")
        expect = f"{{j}} + {offset} + {d}*v"
    else:
        lines.append("a = np.array([0.5, 1.75, -1.0])           # -1 lies below the grid")
        lines.append("b = np.array([0.25, 6.0])")
        args += ["a", "b"]
        expect = f"{{j}} + {offset} + {d - 1}*a[:, None] + {d}*b[None, :]"
    args += [f"V{j}" for j in range(1, k + 1)]
    results = ", ".join(f"r{j}" for j in range(1, k + 1))
    lines.append(f"{results} = gridmex.{name}({', '.join(args)})")
    checks = [f"np.array_equal(r{j}, {expect.format(j=j)})" for j in (1, k)][: 1 if k == 1 else 2]
    return lines, checks, "the data are linear in each coordinate: the values are exact"


def _orthoeval(name, d, k, q):
    lines = ["import numpy as np, gridmex",
             "C, E, X = gridmex.chebyshev_tables(3)       # P1 = 1, P2 = t, P3 = 2t^2 - 1",
             "I = np.array([-1.0, 1.0])"]
    zero = "0, " * (d - 1)
    if q == "F":
        lines.append("W1 = np.zeros((3,) * %d, order='F')" % d)
        first = ", ".join(["1"] + ["0"] * (d - 1))
        last = ", ".join(["0"] * (d - 1) + ["2"])
        lines.append(f"W1[{'0, ' * (d - 1)}0] = 3;  W1[{first}] = 2;  W1[{last}] = 1")
        grids = ", ".join(["[-1.0, 0.0, 0.5, 1.0]"] + ["[0.25]"] * (d - 2) + ["[-0.5, 2.0]"])
        lines.append(f"P = np.meshgrid({grids}, indexing='ij')")
        args = ["I"] * d + [f"P[{i}]" for i in range(d)]
        expect = f"{{j}}*(3 + 2*P[0] + (2*P[{d - 1}]**2 - 1))"
    else:
        q = int(q)
        lines.append("W1 = np.zeros((3,) * %d, order='F')" % d)
        if q == 1:
            lines.append(f"W1[{zero}0] = 3;  W1[{zero}1] = 2;  W1[{zero}2] = 1")
            lines.append("v = np.array([-1.0, -0.5, 0.25, 1.0, 2.0])  # 2 lies beyond I")
            args = ["I"] * d + ["0.5"] * (d - 1) + ["v"]
            expect = "{j}*(3 + 2*v + (2*v**2 - 1))"
        else:
            z = "0, " * (d - 2)
            lines.append(f"W1[{z}0, 0] = 3;  W1[{z}1, 0] = 2;  W1[{z}0, 2] = 1")
            lines.append("a = np.array([-1.0, 0.25, 2.0]);  b = np.array([-0.5, 1.0])")
            args = ["I"] * d + ["0.5"] * (d - 2) + ["a", "b"]
            expect = "{j}*(3 + 2*a[:, None] + (2*b[None, :]**2 - 1))"
    for j in range(2, k + 1):
        lines.append(f"W{j} = {j}*W1")
    args += [f"W{j}" for j in range(1, k + 1)] + ["C", "E"]
    results = ", ".join(f"r{j}" for j in range(1, k + 1))
    lines.append(f"{results} = gridmex.{name}({', '.join(args)})")
    checks = [f"np.array_equal(r{j}, {expect.format(j=j)})" for j in sorted({1, k})]
    return lines, checks, "tables of order 3 and small weights: exact values"


def _orthocoef(name, d, k):
    lines = ["import numpy as np, gridmex",
             "C, E, X = gridmex.chebyshev_tables(4)       # T = 3 nodes + 1",
             "z = X[2, :3]                                # the 3 zeros of Ch_3",
             f"x = np.meshgrid(*[z] * {d}, indexing='ij')",
             f"F1 = x[0]**2 + x[{d - 1}]"]
    for j in range(2, k + 1):
        lines.append(f"F{j} = {j}*F1")
    args = ["2.0"] * d + [f"F{j}" for j in range(1, k + 1)] + ["C", "E", "X"]
    results = ", ".join(f"W{j}" for j in range(1, k + 1))
    lines.append(f"{results} = gridmex.{name}({', '.join(args)})")
    lines.append(f"exact = np.zeros((3,) * {d})")
    o = "0, " * (d - 1)
    lines.append(f"exact[{o}0] = 0.5;  exact[2, {o[:-2] if d > 1 else ''}] = 0.5;  exact[{o}1] = 1"
                 .replace(", ]", "]"))
    checks = [f"bool(np.max(abs(W{j} - {j}*exact)) < 1e-14)" for j in sorted({1, k})]
    return lines, checks, f"x1^2 + x{d} = Ch_0/2 + Ch_2(x1)/2 + Ch_1(x{d}), at 3 zeros each"


def _cheb(name, q):
    """The Chebyshev-basis modules: exp(x) cos(2y) from 20 x 20 points."""
    lines = ["import numpy as np, gridmex",
             "a, b = np.array([0.0, -1.0]), np.array([1.0, 1.0])",
             "x, y = gridmex.chebpoints(20, 0, 1), gridmex.chebpoints(20, -1, 1)",
             "F = np.exp(x)[:, None] * np.cos(2 * y)[None, :]",
             "C = gridmex.chebfit(np.asfortranarray(F), a, b)"]
    if q == "p":
        return (lines[:1] + ["x = gridmex.chebpoints(3, -1, 1)"],
                ["bool(x[1] == 0 and x[0] == -x[2])"], "three points, the middle one 0")
    if q == "f":
        checks = ["bool(abs(C[1, 0] - 2 * np.mean(F * (2 * x - 1)[:, None])) < 1e-13)"]
        what = "coefficients of exp(x) cos(2y)"
    elif q == "v":
        lines.append(f"v = gridmex.{name}(C, a, b, np.array([0.2, 0.7]), np.array([0.5, -0.3]))")
        checks = ["np.max(abs(v - np.exp([0.2, 0.7]) * np.cos([1.0, -0.6]))) < 1e-13"]
        what = "exp(x) cos(2y) at two points"
    else:
        lines.append(f"V = gridmex.{name}(C, a, b, np.array([0.2, 0.7]), np.array([0.5, -0.3, 0.1]))")
        checks = ["np.max(abs(V - np.exp([0.2, 0.7])[:, None] * np.cos([1.0, -0.6, 0.2]))) < 1e-13"]
        what = "exp(x) cos(2y) on a 2 x 3 grid"
    return lines, checks, what


# The example of each family word; a family without one gets none.
def _gridpts(name, d, k):
    lines = ["import numpy as np, gridmex",
             "g = [np.arange(3.0 + i) for i in range(%d)]   # grid vectors (1-D)" % d,
             "G = np.meshgrid(*g, indexing='ij')"]
    terms = " + ".join(f"{i + 1}*G[{i}]" for i in range(d))
    for j in range(1, k + 1):
        lines.append(f"V{j} = np.asfortranarray({j} + {terms})")
    lines.append("X = np.asfortranarray([[0.5] * %d, [1.25] * %d, [9.0] * %d])  # the last point is outside"
                 % (d, d, d))
    results = ", ".join(f"r{j}" for j in range(1, k + 1))
    args = [f"g[{i}]" for i in range(d)] + [f"V{j}" for j in range(1, k + 1)] + ["X", "np.nan"]
    lines.append(f"{results} = gridmex.{name}({', '.join(args)})")
    total = sum(i + 1 for i in range(d))
    checks = [f"np.array_equal(r{j}[:2].ravel(), {j} + {total} * np.array([0.5, 1.25]))" for j in sorted({1, k})]
    checks.append("bool(np.isnan(r1[2]))")
    return lines, checks, "linear data: exact values inside, NaN outside"


_EXAMPLES = {
    "gridpts": lambda name, d, k, q: _gridpts(name, d, k),
    "gridptsr": lambda name, d, k, q: _gridpts(name, d, k),
    "gridlin": lambda name, d, k, q: _gridlin(name, d, k, int(q)),
    "gridlind": lambda name, d, k, q: _gridlin(name, d, k, int(q)),
    "gridlinr": lambda name, d, k, q: _gridlin(name, d, k, int(q)),
    "orthoeval": _orthoeval,
    "orthocoef": lambda name, d, k, q: _orthocoef(name, d, k),
    "cheb": lambda name, d, k, q: _cheb(name, q),
}


def example(name, family, d, k, q):
    """The lines of a doctest calling the module ("" for a family with no example)."""
    if family not in _EXAMPLES:
        return ""
    lines, checks, what = _EXAMPLES[family](name, d, k, q)
    body = [">>> " + l for l in lines]
    for c in checks:
        body += [">>> " + (c if c.startswith("bool(") else f"bool({c})"), "True"]
    return f"Python example ({what}):\n" + "\n".join("  " + b for b in body) + "\n"


def docstring(name, family, d, k, q):
    text = _help_text(name)
    if q == "1":
        vector = ", (m,) for the query vector"
    elif q == "2":
        vector = ", (m1, m2) for the query grid"
    else:
        vector = " shaped as the host's outputs"
    outputs = "one array" if k == 1 else f"a tuple of {k} arrays"
    if family == "gridlind":
        copies = ("node arrays of any order or non-negative strides are read in place, "
                  "the values it reads of any other input gathered once into a copy "
                  "unless it is Fortran-ordered float64")
    elif family == "gridlinr":
        copies = ("a Fortran-ordered float64 array is read in place, the values "
                  "it reads of any other gathered once into a copy")
    else:
        copies = "the values it reads are gathered from any array straight into its own copy"
    if q == "F":
        vector = ", shaped as X1 (1-D for 1-D coordinate arrays)"
    return (_signature(name, text, k) + "\n--\n\n" + text + "\n"
            + _READING.format(name=name, vector=vector, outputs=outputs, copies=copies) + "\n"
            + example(name, family, d, k, q))
