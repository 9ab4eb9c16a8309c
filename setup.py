"""`pip install .` here installs the Python package gridmex: python/setup.py,
which builds it through this project's CMake."""
import os
import runpy

runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "python", "setup.py"),
               run_name="__main__")
