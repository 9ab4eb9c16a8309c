# The Python package gridmex (one extension holding every module, over numpy).
#   make python        the package in build/python/gridmex (import it with
#                      PYTHONPATH=build/python), and a wheel of it in
#                      build/python/dist, built offline by python3 -m build
#   make test-python   pytest on tests/python (with the installs from the source
#                      tree into fresh venvs, and the dask run where dask is
#                      installed), then the wheel installed into a fresh venv
#                      (with the system's numpy) and imported (a test step)
PYTHON       := /usr/bin/python3
PYTHON_DIR   := build/python
ALL_TARGETS  += python
TREE_GROUPS  += python:test
TEST_STEPS   += test-python

.PHONY: python test-python

python: native
	rm -rf $(PYTHON_DIR)/dist $(PYTHON_DIR)/build $(PYTHON_DIR)/*.egg-info
	cd $(PYTHON_DIR) && $(PYTHON) -m build --no-isolation --wheel --outdir dist . > build.log 2>&1 || \
	  { cat build.log; exit 1; }
	@ls $(PYTHON_DIR)/dist/*.whl

test-python: python
	$(PYTHON) -m pytest -q -p no:cacheprovider tests/python
	@tmp=$$(mktemp -d) && trap 'rm -rf "$$tmp"' EXIT && \
	$(PYTHON) -m venv --system-site-packages "$$tmp/venv" && \
	"$$tmp/venv/bin/pip" install -q --no-index --no-deps $(PYTHON_DIR)/dist/gridmex-*.whl && \
	cd "$$tmp" && "$$tmp/venv/bin/python" -c "import gridmex, numpy as np; \
	  r = gridmex.gridlin211(np.arange(3.0), np.arange(4.0), 0.5, np.array([1.5]), np.ones((3, 4))); \
	  assert r.tolist() == [1.0], r; print('wheel: gridmex installed in a venv and called from', gridmex.__file__)"
