"""The package under test: GRIDMEX_PYTHON_DIR, or the one `make python` builds,
unless an installed gridmex is asked for (GRIDMEX_PYTHON_DIR=installed)."""
import os
import sys

_dir = os.environ.get("GRIDMEX_PYTHON_DIR",
                      os.path.join(os.path.dirname(__file__), "..", "..", "build", "python"))
if _dir != "installed":
    sys.path.insert(0, os.path.abspath(_dir))
