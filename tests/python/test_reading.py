"""How arguments are read: vectors, node arrays in either memory order,
scalars, and the refusals of what is not float64."""
import numpy as np
import pytest

import gridmex
from gridmex import _gridmex

rng = np.random.default_rng(3)
g1, g2, g3 = np.linspace(0, 1, 5), np.linspace(-1, 2, 7), np.linspace(3, 1, 4)
v = rng.uniform(-1.5, 2.5, 11)   # some outside g2's range: extrapolated
V = rng.standard_normal((5, 7))
V3 = rng.standard_normal((5, 7, 4))


def bits(a):
    return np.asarray(a).reshape(-1, order="F").view(np.uint64)


@pytest.mark.parametrize("name", ["gridlin211", "gridlin211d"])
def test_a_1d_array_is_a_grid_vector_and_a_query_vector(name):
    f = getattr(gridmex, name)
    as_host = f(g1.reshape(1, -1), g2.reshape(1, -1), 0.3, v.reshape(-1, 1), np.asfortranarray(V))
    r = f(g1, g2, 0.3, v, V)
    assert r.shape == (11,) and as_host.shape == (11,)
    assert r.dtype == np.float64 and r.flags.f_contiguous
    assert np.array_equal(bits(r), bits(as_host))


@pytest.mark.parametrize("name", ["gridlin321", "gridlin321d", "gridlin332", "gridlin332d"])
def test_node_arrays_in_any_memory_order_give_the_same_bits(name):
    f = getattr(gridmex, name)
    q = 2 if name.startswith("gridlin332") else 1
    k = 3 if q == 2 else 2
    queries = [0.7] * (3 - q) + [v, v[:5]][:q] if q == 2 else [0.7, 0.2, v]
    fortran = [np.asfortranarray(V3 * (i + 1)) for i in range(k)]
    c_order = [np.ascontiguousarray(a) for a in fortran]
    strided = [np.asfortranarray(np.repeat(a, 2, axis=0))[::2] for a in fortran]
    results = [f(g1, g2, g3, *queries, *nodes) for nodes in (fortran, c_order, strided)]
    for r in results[1:]:
        for a, b in zip(results[0], r):
            assert np.array_equal(bits(a), bits(b))
    if q == 2:
        assert results[0][0].shape == (11, 5) and results[0][0].flags.f_contiguous
    # V[i1, i2, i3] is the node at (i1, i2, i3): at the nodes, the node values
    r = f(g1, g2, g3, *([g1[1], g2[5]] if q == 1 else [g1[1]]),
          *([np.array([g3[2]])] if q == 1 else [np.array([g2[5]]), np.array([g3[2]])]),
          *c_order)
    first = r[0].reshape(-1)[0]
    assert first == pytest.approx(V3[1, 5, 2], rel=1e-14, abs=1e-14)


def test_scalars_are_floats_or_single_values():
    expected = gridmex.gridlin211(g1, g2, 0.3, v, V)
    for s in (0.3, np.float64(0.3), np.array(0.3), np.array([[0.3]]), np.array([0.3, 9.0])):
        assert np.array_equal(bits(gridmex.gridlin211(g1, g2, s, v, V)), bits(expected))


@pytest.mark.parametrize("name", ["gridlin211", "gridlin211d"])
def test_exact_numbers_of_other_types_are_converted(name):
    f = getattr(gridmex, name)
    expected = f(g1, np.arange(7.0), 1.0, v, V)
    n7 = np.arange(7)
    for args in [
        (list(g1), n7, 1, v, V),                             # a list, an int array, an int
        (tuple(g1), n7.astype(np.uint8), True, list(v), V.tolist()),
        (g1, n7.astype(np.int32)[::-1][::-1], np.int64(1), v, V),
        (g1, np.array([0, 1, 2, 3, 4, 5, 6], dtype=np.uint64), np.array(1), v, V),
    ]:
        assert np.array_equal(bits(f(*args)), bits(expected))
    booleans = np.array([[True, False], [False, True]])
    assert np.array_equal(bits(f(g1[:2], g1[:2], 0.5, v[:3], booleans)),
                          bits(f(g1[:2], g1[:2], 0.5, v[:3], booleans.astype(float))))


@pytest.mark.parametrize("position, value, said", [
    (4, v.astype(np.float32), "It is a numpy array of dtype float32."),
    (5, V.astype(complex), "It is a numpy array of dtype complex128."),
    (5, None, "It is None."),
    (4, "v", "It is a str."),
    (1, ["a", "b"], "It is a list that numpy reads as an array of dtype <U1."),
    (3, 2**53 + 1, "It is the int 9007199254740993, which no double holds exactly."),
    (5, np.ma.masked_array(V, V > 0), "It is a numpy masked array, whose mask the modules "
                                      "would ignore (pass a.filled(value) or a.data)."),
])
@pytest.mark.parametrize("name", ["gridlin211", "gridlin211d"])
def test_what_no_double_holds_is_refused_with_what_it_is(name, position, value, said):
    args = [g1, g2, 0.3, v, V]
    args[position - 1] = value
    with pytest.raises(gridmex.Refused) as e:
        getattr(gridmex, name)(*args)
    assert e.value.identifier == f"{name}:notRealDouble"
    assert str(e.value) == f"{name}: input {position} must be a real, full double array. {said}"
    assert isinstance(e.value, ValueError)


def test_an_integer_array_value_no_double_holds_is_refused_where_it_is_read():
    big = np.zeros((5, 7), dtype=np.int64)
    big[3, 1] = 2**53 + 1                                   # column-major index 8
    for name in ("gridlin211", "gridlin211d"):
        with pytest.raises(gridmex.Refused) as e:
            getattr(gridmex, name)(g1, g2, 0.3, v, big)
        assert e.value.identifier == f"{name}:notRealDouble"
        assert "input 5 holds an integer at index 8" in str(e.value)
    extra = np.full(3, 2**63 - 1)                           # an input the module does not read
    assert gridmex.gridlin211(g1, g2, 0.3, v, V, extra).shape == (11,)


def test_a_query_vector_of_two_long_axes_is_refused():
    for name in ("gridlin211", "gridlin211d", "orthoeval211_T"):
        args = ([g1, g2, 0.3, v.reshape(1, -1), V] if name.startswith("gridlin") else
                [np.array([-1.0, 1.0])] * 2 + [0.3, v.reshape(1, -1), np.ones((2, 2))]
                + list(gridmex.chebyshev_tables(3)[:2]))
        f = getattr(gridmex, name)
        row = f(*args)                                      # (1, m) and (m, 1): vectors
        args[3] = v.reshape(-1, 1)
        assert np.array_equal(bits(f(*args)), bits(row))
        args[3] = np.ones((3, 4))
        with pytest.raises(gridmex.Refused) as e:
            f(*args)
        assert e.value.identifier == f"{name}:notAVector"
        assert "input 4 (query vector) has shape (3, 4)" in str(e.value)


def test_refusals_keep_the_hosts_identifiers():
    cases = [
        (lambda: gridmex.gridlin211(g1, g2, 0.3, v), "gridlin211:notEnoughInputs"),
        (lambda: gridmex.gridlin211(g1[:1], g2, 0.3, v, V), "gridlin211:gridTooShort"),
        (lambda: gridmex.gridlin211(g1, g2, 0.3, v, V[:, :3]), "gridlin211:arrayTooShort"),
        (lambda: gridmex.gridlin211(g1, g2, np.zeros(0), v, V), "gridlin211:emptyInput"),
        (lambda: gridmex.gridlin321(g1, g2, g3, 0.1, 0.2, v, V3, V3, nargout=3),
         "gridlin321:tooManyOutputs"),
    ]
    for call, identifier in cases:
        with pytest.raises(gridmex.Refused) as e:
            call()
        assert e.value.identifier == identifier


def test_nargout_asks_for_the_first_outputs():
    both = gridmex.gridlin321d(g1, g2, g3, 0.1, 0.2, v, V3, 2 * V3)
    assert isinstance(both, tuple) and len(both) == 2
    first = gridmex.gridlin321d(g1, g2, g3, 0.1, 0.2, v, V3, 2 * V3, nargout=1)
    assert isinstance(first, np.ndarray) and np.array_equal(bits(first), bits(both[0]))
    assert np.array_equal(bits(gridmex.gridlin321(g1, g2, g3, 0.1, 0.2, v, V3, V3, nargout=0)),
                          bits(both[0]))
    with pytest.raises(TypeError):
        gridmex.gridlin211(g1, g2, 0.3, v, V, outputs=1)


def test_nargout_beyond_the_outputs_is_refused_by_one_rule():
    for n, said in [(3, "3 were"), (1000, "1000 were"), (1001, "1001 were"),
                    (2**64, "nargout=18446744073709551616 was")]:
        with pytest.raises(gridmex.Refused) as e:
            gridmex.gridlin321d(g1, g2, g3, 0.1, 0.2, v, V3, V3, nargout=n)
        assert e.value.identifier == "gridlin321d:tooManyOutputs"
        assert str(e.value) == f"gridlin321d: at most 2 outputs can be returned, {said} asked for."
    for n, error in [(-1, ValueError), (-2**70, ValueError), (True, TypeError), (1.0, TypeError)]:
        with pytest.raises(error):
            gridmex.gridlin321d(g1, g2, g3, 0.1, 0.2, v, V3, V3, nargout=n)


def test_empty_query_vectors_give_empty_results():
    for name in ("gridlin211", "gridlin211d"):
        r = getattr(gridmex, name)(g1, g2, 0.3, np.zeros(0), V)
        assert r.shape == (0,)


# Node arrays as numpy users hold them: each gives the bits of the Fortran-
# ordered call, on every lane path of the kernels. The direct gridlin modules
# read them in place (no copy) wherever the strides are not negative.
LAYOUTS = {
    "C order": (np.ascontiguousarray, True),
    "axes swapped in memory": (lambda a: np.ascontiguousarray(a.transpose(1, 0, 2)).transpose(1, 0, 2), True),
    "every other node of a larger array": (lambda a: np.repeat(np.repeat(a, 2, 0), 3, 2)[::2, :, ::3], True),
    "broadcast (zero strides)": (lambda a: np.broadcast_to(a[:, :, :1], a.shape), True),
    "one vector of all nodes": (lambda a: a.reshape(-1, order="F"), True),
    "(n1, n2 * n3), C order": (lambda a: np.ascontiguousarray(a.reshape(5, -1, order="F")), True),
    "negative strides": (lambda a: np.ascontiguousarray(a[::-1, :, ::-1])[::-1, :, ::-1], False),
}


@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("name", ["gridlin321d", "gridlin332d", "gridlin321", "gridlinr332"])
def test_node_arrays_of_any_strides_give_the_fortran_bits_on_every_lane_path(name, layout):
    f = getattr(gridmex, name)
    make, in_place = LAYOUTS[layout]
    queries = [0.7, 0.2, v] if "321" in name else [0.7, v, v[:5]]
    k = 2 if "321" in name else 3
    fortran = [np.asfortranarray(V3 * (i + 1) - i) for i in range(k)]
    if layout.startswith("broadcast"):
        fortran = [np.asfortranarray(np.broadcast_to(a[:, :, :1], a.shape)) for a in fortran]
    other = [make(a) for a in fortran]
    try:
        for path in (0, 1, 2):
            _gridmex.force_lane_path(path)
            expected = f(g1, g2, g3, *queries, *fortran)
            before = _gridmex.copies()
            got = f(g1, g2, g3, *queries, *other)
            copies = _gridmex.copies() - before
            for a, b in zip(expected, got):
                assert np.array_equal(bits(a), bits(b)), (path, layout)
            if name.endswith("d"):                      # the direct gridlin form
                assert copies == (0 if in_place else k), (layout, copies)
            elif not name.startswith("gridlinr"):       # the copying form gathers into its own
                assert copies == 0
    finally:
        _gridmex.force_lane_path(-1)


def test_only_the_values_read_are_touched():
    g = np.array([0.0, 1.0])
    huge = np.lib.stride_tricks.as_strided(np.full(1, 0.25), (2, 2**40), (0, 0))   # 2^41 values
    for name in ("gridlin211d", "gridlin211", "gridlinr211"):
        assert getattr(gridmex, name)(g, g, 0.5, np.array([0.5]), huge).tolist() == [0.25]


def test_gathered_copies_of_whole_arrays_keep_every_value_in_place():
    big = rng.standard_normal((6, 19, 11))          # tiles of 8 along the last axis, and the rest
    g = [np.linspace(0, 1, n) for n in big.shape]
    q = rng.uniform(-0.1, 1.1, 200)
    for V in (big, big.transpose(0, 2, 1).copy().transpose(0, 2, 1), big[:, ::-1, :]):
        for s1 in (0.3, g[0][2]):                   # between nodes, and on one
            a = gridmex.gridlin311(*g, s1, 0.6, q, V)
            b = gridmex.gridlin311(*g, s1, 0.6, q, np.asfortranarray(V))
            assert np.array_equal(bits(a), bits(b))
            plane = gridmex.gridlin332(*g, s1, g[1], g[2], V, V, V, nargout=1)  # every node of two planes
            assert np.array_equal(bits(plane), bits(gridmex.gridlin332(
                *g, s1, g[1], g[2], *[np.asfortranarray(V)] * 3, nargout=1)))
