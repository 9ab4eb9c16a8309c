"""Installing the package into a fresh venv, offline, with Debian's Python:
from the source tree (`pip install ./python` and `pip install .` at the
root, built through the project's CMake), each followed by an import and a
call; a build that fails fails the installation. The tracked files are
copied first, so that the tests leave the working tree as it was. (The
wheel that `make python` builds is installed the same way by make
test-python.)"""
import os
import shutil
import subprocess
import sys

import pytest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CALL = ("import gridmex, numpy as np; "
        "r = gridmex.gridlin211(np.arange(3.0), np.arange(4.0), 0.5, [1.5], np.ones((3, 4))); "
        "assert r.tolist() == [1.0], r; assert gridmex.__version__; print(gridmex.__file__)")


@pytest.fixture(scope="module")
def source(tmp_path_factory):
    if shutil.which("cmake") is None or not os.path.isdir(os.path.join(ROOT, ".git")) and \
            not os.path.isfile(os.path.join(ROOT, ".git")):
        pytest.skip("needs cmake and a git checkout")
    copy = tmp_path_factory.mktemp("source")
    files = subprocess.run(["git", "-C", ROOT, "ls-files", "-z"], capture_output=True,
                           check=True).stdout.decode().split("\0")
    for f in filter(None, files):
        if os.path.isfile(os.path.join(ROOT, f)):
            os.makedirs(os.path.dirname(os.path.join(copy, f)), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, f), os.path.join(copy, f))
    return str(copy)


def venv(path):
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(path)], check=True)
    return os.path.join(str(path), "bin", "python")


def pip(python, *args, cwd, env=None):
    return subprocess.run([python, "-m", "pip", "install", "--no-index", "--no-build-isolation",
                           "-q", *args], cwd=cwd, capture_output=True, text=True,
                          env=dict(os.environ, **(env or {})), timeout=900)


def imports(python, tmp):
    return subprocess.run([python, "-c", CALL], cwd=str(tmp), capture_output=True, text=True)


def test_install_from_the_source_tree_and_from_the_root(source, tmp_path):
    python = venv(tmp_path / "venv")
    run = pip(python, "./python", cwd=source)
    assert run.returncode == 0, run.stdout + run.stderr
    run = imports(python, tmp_path)
    assert run.returncode == 0 and "site-packages" in run.stdout, run.stdout + run.stderr
    subprocess.run([python, "-m", "pip", "uninstall", "-y", "-q", "gridmex"], check=True)
    run = pip(python, ".", cwd=source)                     # the same CMake tree: no rebuild
    assert run.returncode == 0, run.stdout + run.stderr
    run = imports(python, tmp_path)
    assert run.returncode == 0 and "site-packages" in run.stdout, run.stdout + run.stderr


def test_a_failed_build_fails_the_install(source, tmp_path):
    python = venv(tmp_path / "venv")
    run = pip(python, "./python", cwd=source,
              env={"GRIDMEX_CMAKE_ARGS": "-DCMAKE_CXX_COMPILER=/nonexistent/c++"})
    assert run.returncode != 0
    assert "gridmex: the build failed" in run.stdout + run.stderr
    assert imports(python, tmp_path).returncode != 0
