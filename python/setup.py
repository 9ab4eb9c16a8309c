"""The wheel or the installation of the package gridmex.

Beside a package CMake has built (build/python, which `make python` packs),
it packs that package as it is. In the source tree (`pip install ./python`,
or `pip install .` at the root, whose setup.py runs this one), it first
builds the extension through the project's CMake (in build/pip/ of the
source tree; GRIDMEX_CMAKE_ARGS adds options to its configuration), for the
Python that runs the installation, offline; a failed build fails the
installation."""
import glob
import hashlib
import os
import shlex
import shutil
import subprocess
import sys

from setuptools import setup
from setuptools.command.build_py import build_py
from setuptools.dist import Distribution

HERE = os.path.dirname(os.path.abspath(__file__))
PREBUILT = bool(glob.glob(os.path.join(HERE, "gridmex", "_gridmex*.so")))
SOURCE = os.path.dirname(HERE)  # the project's root, in the source tree


class BinaryDistribution(Distribution):
    def has_ext_modules(self):  # the extension is compiled: a platform wheel
        return True


class BuildWithCMake(build_py):
    """build_py, then (from the source tree) the extension, its help files,
    version and type stub from the project's CMake build, into the package."""

    def run(self):
        super().run()
        if PREBUILT:
            return
        if not os.path.exists(os.path.join(SOURCE, "CMakeLists.txt")):
            sys.exit("gridmex: the project's CMakeLists.txt is not beside python/; "
                     "install from the source tree or from a wheel")
        # One tree per interpreter and set of options, shared by the
        # installations from python/ and from the root.
        extra = shlex.split(os.environ.get("GRIDMEX_CMAKE_ARGS", ""))
        key = hashlib.sha256("\0".join([sys.executable] + extra).encode()).hexdigest()[:12]
        tree = os.path.join(SOURCE, "build", "pip", key)
        configure = ["cmake", "-S", SOURCE, "-B", tree, "-DCMAKE_BUILD_TYPE=Release",
                     f"-DPython3_EXECUTABLE={sys.executable}"] + extra
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        build = ["cmake", "--build", tree, "-j", jobs, "--target",
                 "gridmex_python", "gridmex_python_files", "gridmex_python_stub"]
        for command in (configure, build):
            print("gridmex:", " ".join(command), flush=True)
            if subprocess.call(command) != 0:
                sys.exit(f"gridmex: the build failed ({' '.join(command[:2])}); "
                         "the package needs CMake, a C++ compiler, the Python headers "
                         "and numpy (Debian: scripts/install-deps python)")
        built = os.path.join(tree, "python-package", "gridmex")
        if not glob.glob(os.path.join(built, "_gridmex*.so")):
            sys.exit("gridmex: CMake built no extension (is numpy importable by "
                     f"{sys.executable}?)")
        target = os.path.join(self.build_lib, "gridmex")
        for path in glob.glob(os.path.join(built, "_gridmex*.so")) + [
                os.path.join(built, f) for f in ("_version.py", "__init__.pyi", "py.typed")]:
            shutil.copy2(path, target)
        shutil.copytree(os.path.join(built, "help"), os.path.join(target, "help"),
                        dirs_exist_ok=True)


setup(packages=["gridmex"],
      package_dir={"gridmex": os.path.relpath(os.path.join(HERE, "gridmex"))},
      package_data={"gridmex": ["_gridmex*.so", "_version.py", "__init__.pyi", "py.typed",
                                "help/*.m"]},
      distclass=BinaryDistribution,
      cmdclass={"build_py": BuildWithCMake})
