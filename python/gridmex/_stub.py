"""Writes the package's type stub, __init__.pyi, from the modules' functions
as built: each module's parameters by the names of its help's usage line.
Run by the build: python -m gridmex._stub (with the built package first on
sys.path)."""
import inspect
import os

_HEAD = '''"""Types of the gridmex package (generated from the modules' signatures)."""
from typing import Union

import numpy as np
from numpy.typing import ArrayLike, NDArray

__version__: str
modules: tuple[tuple[str, str, int, int, str], ...]


class Refused(ValueError):
    identifier: str


def chebyshev_tables(T: int) -> tuple[NDArray[np.float64], NDArray[np.float64], NDArray[np.float64]]: ...

'''


def stub_text():
    import gridmex
    lines = [_HEAD]
    for name, _family, _d, k, _q in gridmex.modules:
        s = inspect.signature(getattr(gridmex, name))
        params = [f"{p}: ArrayLike" for p, v in s.parameters.items()
                  if v.kind == v.POSITIONAL_ONLY]
        result = ("NDArray[np.float64]" if k == 1 else
                  "Union[NDArray[np.float64], tuple[NDArray[np.float64], ...]]")
        lines.append(f"def {name}({', '.join(params)}, /, *, nargout: int = {k}) -> {result}: ...\n")
    return "\n".join(lines)


def write():
    import gridmex
    path = os.path.join(os.path.dirname(gridmex.__file__), "__init__.pyi")
    text = stub_text()
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    write()
