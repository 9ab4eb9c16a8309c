"""help(gridmex.NAME): the module's help as the host shows it, then the Python
notes and an example that runs."""
import doctest
import inspect
import os
import pydoc
import re

import pytest

import gridmex
from gridmex import _docs

names = [m[0] for m in gridmex.modules]
table = os.path.join(os.path.dirname(__file__), "..", "..", "config", "modules.table")
with open(table) as f:
    table_names = [line.split()[0] for line in f if line[:1].isalpha()]


def test_every_module_of_the_table_is_a_function():
    assert names == table_names
    assert all(callable(getattr(gridmex, n)) for n in names)


@pytest.mark.parametrize("name", names)
def test_help_holds_the_hosts_text_and_a_working_example(name):
    doc = getattr(gridmex, name).__doc__
    help_file = os.path.join(os.path.dirname(gridmex.__file__), "help", name + ".m")
    with open(help_file) as f:
        first = f.readline()[2:].strip()            # "% NAME  summary"
    assert doc.startswith(first)
    assert f"{name}:notRealDouble" in doc
    family = next(m[1] for m in gridmex.modules if m[0] == name)
    if family not in _docs._EXAMPLES:
        pytest.skip(f"no Python example for the family {family} (python/gridmex/_docs.py)")
    assert ">>> " in doc
    test = doctest.DocTestParser().get_doctest(doc, {}, name, None, 0)
    runner = doctest.DocTestRunner()
    runner.run(test)
    assert runner.failures == 0 and runner.tries >= 3


def test_signatures_come_from_the_usage_lines():
    s = inspect.signature(gridmex.orthocoef32)
    assert list(s.parameters)[:3] == ["N1", "N2", "N3"]
    assert s.parameters["nargout"].default == 2


def test_package_conventions():
    with open(os.path.join(os.path.dirname(table), "..", "CMakeLists.txt")) as f:
        assert f"VERSION {gridmex.__version__} " in f.read()
    here = os.path.dirname(gridmex.__file__)
    assert os.path.exists(os.path.join(here, "py.typed"))
    with open(os.path.join(here, "__init__.pyi")) as f:
        stub = f.read()
    assert ("def gridlin211(g1: ArrayLike, g2: ArrayLike, s1: ArrayLike, v: ArrayLike, "
            "V: ArrayLike, /, *, nargout: int = 1) -> NDArray[np.float64]: ...") in stub
    assert all(f"def {n}(" in stub for n in names)
    compile(stub, "__init__.pyi", "exec")


@pytest.mark.parametrize("name", names)
def test_help_shows_the_usage_names_and_no_self(name):
    text = pydoc.render_doc(getattr(gridmex, name), renderer=pydoc.plaintext)
    assert "builtins.int" not in text and "_," not in text and "_)" not in text
    usage = re.search(re.escape(name) + r"\(([^)]*)\)", getattr(gridmex, name).__doc__)
    params = [p for p in inspect.signature(getattr(gridmex, name)).parameters][:-1]
    assert params == [a.strip() for a in usage.group(1).split(",")]
