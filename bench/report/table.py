#!/usr/bin/python3
"""Prints the benchmark table of `make bench` (Markdown) and writes it to
OUT_DIR/table.md.

Usage: table.py OUT_DIR

Reads, from OUT_DIR, the Google Benchmark JSON files of bench_modules
(modules.json) and bench_chebyshev_kernels (chebyshev_kernels.json), the
peers' octave_peers.json and python_peers.json, and lists any other *.json
of Google Benchmark (bench_gridlin_kernels, bench_pow) at the end. Module
configurations come from config/modules.table. Every time is the smallest
CPU time of the repetitions; missing figures print as a dash.
"""
import glob
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "..", "config", "modules.table")
OURS = ("modules.json", "chebyshev_kernels.json", "octave_peers.json", "python_peers.json",
        "python_parallel.json",
        "host_calls.json")
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
STANDARD = {"name", "family_index", "per_family_instance_index", "run_name", "run_type",
            "repetitions", "repetition_index", "threads", "iterations", "real_time",
            "cpu_time", "time_unit", "aggregate_name", "aggregate_unit"}


def read_json(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


class Runs:
    """Google Benchmark results by name: ns per iteration (smallest CPU time
    of the repetitions), counters, errors."""

    def __init__(self, data):
        self.context = data.get("context", {}) if data else {}
        self.best, self.counters, self.errors = {}, {}, {}
        for b in (data or {}).get("benchmarks", []):
            # Benchmarks that report only their statistics give their fastest
            # repetition as the aggregate "min".
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") != "min":
                    continue
            elif b.get("run_type") != "iteration":
                continue
            name = b["run_name"]
            if b.get("error_occurred"):
                self.errors[name] = b.get("error_message", "error")
                continue
            ns = b["cpu_time"] * TO_NS[b.get("time_unit", "ns")]
            if name not in self.best or ns < self.best[name]:
                self.best[name] = ns
            self.counters[name] = b

    def ns(self, name):
        """ns per iteration (one call)."""
        return self.best.get(name)

    def per_point(self, name):
        ns, b = self.best.get(name), self.counters.get(name)
        if ns is None or not b or not b.get("points"):
            return None
        return ns / b["points"]

    def same_bits(self, name):
        b = self.counters.get(name)
        if not b or "same_bits" not in b:
            return None
        return b["same_bits"] == 1

    def names(self):
        return list(self.best) + list(self.errors)


class HostCalls:
    """Module calls in Octave (bench/host/host_calls.m): per module and size,
    us per call through the MEX interface and Octave's own (.oct), each
    beside the empty module of that interface with the same inputs, and
    interpn on the same points; all measured in one process, interleaved."""

    # copying form: its direct form
    DIRECT = {"gridlin211": "gridlin211d", "gridlin532": "gridlin532d"}

    def __init__(self, data):
        self.version = (data or {}).get("octave_version", "?")
        self.rows = {(r["module"], r["n"]): r for r in (data or {}).get("records", [])}
        self.modules = list(dict.fromkeys(m for m, _ in self.rows))

    def get(self, module, n, field):
        r = self.rows.get((module, n))
        v = r.get(field) if r else None
        return None if v is None or v == float("inf") or v != v else v

    def above(self, module, n, binding="mex"):
        ours, empty = self.get(module, n, binding + "_us"), self.get(module, n, f"empty_{binding}_us")
        return None if ours is None or empty is None else ours - empty

    def targets(self, target):
        for module in self.modules:
            n = min(s for m, s in self.rows if m == module)  # 1 point, or the fewest nodes
            goal = 0.3 if module.endswith("d") else 0.5  # direct form, copying form
            target(f"≤ {goal} us above the empty module, fewest points (MEX)",
                   f"{module}, {n:,.0f}", self.get(module, n, "mex_us"),
                   self.get(module, n, "empty_mex_us"), self.above(module, n), goal, at_most=True,
                   unit="us", difference=True)
        for module in self.modules:
            if module.endswith("d"):
                ours, base = self.get(module, 10**6, "mex_us"), self.get(module, 10**6, "oct_us")
                target("MEX ≤ 1.25x .oct, 10^6 points", module, ours, base, factor(ours, base),
                       1.25, at_most=True, unit="us")
        for copying, direct in self.DIRECT.items():
            ours, base = self.get(copying, 10**6, "mex_us"), self.get(direct, 10**6, "mex_us")
            target("copying ≤ 1.3x direct, 10^6 points (MEX)", f"{copying} / {direct}", ours, base,
                   factor(ours, base), 1.3, at_most=True, unit="us")
        for direct in self.DIRECT.values():
            for n, goal in ((10**6, 20), (100, 30)):
                ours, peer = self.get(direct, n, "mex_us"), self.get(direct, n, "interpn_us")
                target(f"≥ {goal}x interpn, {n:,} points (MEX)", direct, ours, peer,
                       factor(peer, ours), goal, unit="us")

    def section(self, say):
        if not self.rows:
            return
        say("## Module calls in Octave (us per call)")
        say("")
        say(f"Octave {self.version}, one process, each repetition timing every variant in turn; "
            "a figure is CPU time per call over at least 0.1 s of calls, the smallest of the "
            "repetitions. \"MEX\" is the module through Octave's MEX interface (what MATLAB "
            "calls), \".oct\" the same module through Octave's own interface (what Octave "
            "calls from an install or the package, where both are). \"Above "
            "empty\" is our own cost: the module less an empty module of the same interface "
            "called with the same inputs and outputs. Copying / direct compares the copying form "
            "with its direct form at the same size; interpn gets the same points. orthocoef "
            "sizes are nodes per dimension (points: their square).")
        say("")
        rows = []
        for (module, n), r in self.rows.items():
            mex, oct_ = self.get(module, n, "mex_us"), self.get(module, n, "oct_us")
            points = r.get("points") or n
            direct = self.DIRECT.get(module)
            rows.append([module, f"{n:,.0f}", num(mex), num(mex and 1e3 * mex / points),
                         num(self.above(module, n)), num(oct_), num(self.above(module, n, "oct")),
                         ratio(mex, oct_),
                         ratio(mex, self.get(direct, n, "mex_us")) if direct else "",
                         num(self.get(module, n, "interpn_us")),
                         ratio(self.get(module, n, "interpn_us"), mex)])
        say(markdown(["module", "size", "MEX", "ns per point", "above empty", ".oct",
                      ".oct above empty", "MEX / .oct", "copying / direct", "interpn",
                      "interpn / MEX"], rows))
        say("")


def modules_table():
    rows = []
    with open(TABLE) as f:
        for line in f:
            if re.match(r"^[a-z]", line):
                name, family, d, k, q, builds = line.split()[:6]
                rows.append({"name": name, "family": family, "D": int(d), "K": int(k), "Q": q})
    return rows


def num(x):
    if x is None:
        return "–"
    if x >= 100:
        return f"{x:,.0f}"
    if x >= 10:
        return f"{x:.1f}"
    return f"{x:.2f}"


def duration(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{num(ns / scale)} {unit}"
    return f"{num(ns)} ns"


def ratio(a, b):
    """a / b, printed as a factor."""
    if a is None or b is None or b == 0:
        return "–"
    return f"{a / b:.1f}x"


def factor(a, b):
    return None if a is None or b is None or b == 0 else a / b


def bits(flag):
    return "–" if flag is None else ("yes" if flag else "NO")


def verdict(value, goal, at_most=False):
    if value is None:
        return "–"
    return "met" if (value <= goal if at_most else value >= goal) else "**not met**"


def markdown(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(lines)


def main():
    out_dir = sys.argv[1]
    mods = Runs(read_json(os.path.join(out_dir, "modules.json")))
    cheb = Runs(read_json(os.path.join(out_dir, "chebyshev_kernels.json")))
    octave = read_json(os.path.join(out_dir, "octave_peers.json")) or {}
    python = read_json(os.path.join(out_dir, "python_peers.json")) or {}
    host = HostCalls(read_json(os.path.join(out_dir, "host_calls.json")))
    table = modules_table()
    by_name = {m["name"]: m for m in table}
    octave_rows = {r["module"]: r for r in octave.get("records", [])}
    rgi = {(r["D"], r["M"]): r["ns"] for r in python.get("regular_grid", [])}
    chebval = {(r["D"], r["n"]): r for r in python.get("chebval", [])}

    def grid_cfg(d, k, m, nodes=20):
        return f"D:{d}/K:{k}/M:{m}/nodes:{nodes}"

    def literal_grid(d, k, m, nodes=20):
        """The literal reference (gridlin/reference.h), as the plain rows run it."""
        return mods.per_point("plain/gridlin/" + grid_cfg(d, k, m, nodes))

    def reference_grid(d, k, m, nodes=20):
        return mods.per_point("literal/gridlin/" + grid_cfg(d, k, m, nodes))

    def o3loop_grid(d, k, m, nodes=20):
        """The formula as a plain loop, -O3 -march=native (bench/modules/plain_loop.h)."""
        return mods.per_point("o3loop/gridlin/" + grid_cfg(d, k, m, nodes))

    def floor_grid(k):
        """memcpy of the bytes of K results: the streaming floor."""
        return mods.per_point(f"floor/gridlin/K:{k}")

    def kernel_grid(d, m, nodes=20, suffix=""):
        return mods.per_point("kernel/gridlin/" + grid_cfg(d, 1, m, nodes) + suffix)

    def module_pp(name, tag):
        return mods.per_point(f"module/{name}/{tag}")

    out = []
    say = out.append
    ctx = mods.context or cheb.context
    say("# Benchmarks (make bench)")
    say("")
    say(f"Measured {ctx.get('date', '?')} on {ctx.get('num_cpus', '?')} CPUs at "
        f"{ctx.get('mhz_per_cpu', '?')} MHz (load average "
        f"{', '.join(f'{x:.1f}' for x in ctx.get('load_avg', [])) or '?'}); one thread. "
        "Kernels and modules (for testhost and for Octave) are one build of the same sources "
        "with the product's flags (Release, -O2, -ffp-contract=off) in build/cmake/bench. "
        "Every figure is CPU time per "
        "call, averaged over at least 0.2 s of calls (or one call, when longer), the smallest "
        "of the repetitions; ours and its baseline are measured in the same process on the same "
        "data, so each ratio is one run's. \"Literal\" is the stated order of operations "
        "written in C++ (tests/reference, and the plainer variants in bench/modules and bench/chebyshev); "
        "\"same bits\" says whether our results equal the literal's bit for bit on that data. "
        f"Peers: Octave {octave.get('octave_version', '?')} interpn in the same process as "
        f"our Octave modules; numpy {python.get('numpy', '?')} and scipy "
        f"{python.get('scipy', '?')} (Debian's /usr/bin/python3).")
    say("")

    # ---- targets --------------------------------------------------------------
    targets = []

    def target(goal_text, case, ours, base, value, goal, at_most=False, unit="ns/point",
               difference=False):
        shown = ("–" if value is None else f"{value:.2f} {unit}" if difference
                 else f"{value:.2f}x" if at_most else f"{value:.1f}x")
        targets.append([goal_text, case, f"{num(ours)} {unit}" if ours is not None else "–",
                        f"{num(base)} {unit}" if base is not None else "–",
                        shown, verdict(value, goal, at_most)])

    for d, goal in ((2, 10), (5, 20)):
        for m in (1, 2):
            lit, ker = literal_grid(d, 1, m), kernel_grid(d, m)
            target(f"gridlin ≥ {goal}x literal", f"kernel D={d} M={m} K=1", ker, lit,
                   factor(lit, ker), goal)
        for mod in table:
            if mod["family"] == "gridlind" and mod["D"] == d:
                m = int(mod["Q"])
                ours, lit = module_pp(mod["name"], "nodes:20"), literal_grid(d, mod["K"], m)
                target(f"gridlin ≥ {goal}x literal", f"{mod['name']} (K={mod['K']} M={m})",
                       ours, lit, factor(lit, ours), goal)
    for d in range(2, 6):
        for m in (1, 2):
            loop, ker = o3loop_grid(d, 1, m), kernel_grid(d, m)
            target("gridlin ≥ 3x the -O3 plain loop", f"kernel D={d} M={m} K=1", ker, loop,
                   factor(loop, ker), 3)
    ours, floor = module_pp("gridlin211d", "nodes:20"), floor_grid(1)
    target("≤ 3x the streaming floor", "gridlin211d", ours, floor, factor(ours, floor), 3,
           at_most=True)
    for form, family in (("direct", "gridlind"), ("copying", "gridlin")):
        found = []
        for mod in table:
            r = octave_rows.get(mod["name"])
            if mod["family"] == family and r:
                found.append((factor(r["interpn_ns"], r["ours_ns"]), mod["name"], r))
        if found:
            worst = min(found, key=lambda f: f[0])
            good = sum(1 for f in found if f[0] >= 10)
            target("≥ 10x faster than Octave interpn",
                   f"{form} form: {good} of {len(found)} modules; slowest {worst[1]}",
                   worst[2]["ours_ns"], worst[2]["interpn_ns"], worst[0], 10)
        else:
            target("≥ 10x faster than Octave interpn", f"{form} form", None, None, None, 10)
    for d in (2, 3):
        for n in (8, 16):
            ker = cheb.per_point(f"series/kernel/D:{d}/n:{n}")
            lit = cheb.per_point(f"series/literal_libm/D:{d}/n:{n}")
            target("orthoeval ≥ 20x literal", f"kernel D={d} n={n}", ker, lit, factor(lit, ker), 20)
    for d in (2, 3):
        for n in (8, 16):
            name = f"orthoeval{d}11_T"
            ours = module_pp(name, f"n:{n}")
            npy = chebval.get((d, n), {}).get("ns")
            target(f"orthoeval ≥ 3x faster than chebval{d}d", f"{name} n={n}", ours, npy,
                   factor(npy, ours), 3)
    for m in (16, 24):
        ker, lit = cheb.ns(f"projection/kernel/m:{m}"), cheb.ns(f"projection/literal/m:{m}")
        target("orthocoef ≥ 4x literal", f"kernel D=3 m=n={m}", ker and ker / 1e6,
               lit and lit / 1e6, factor(lit, ker), 4, unit="ms")
    for case, few, many in (
            ("kernel M=1", kernel_grid(2, 1), kernel_grid(2, 1, 2000)),
            ("kernel M=2", kernel_grid(2, 2), kernel_grid(2, 2, 2000)),
            ("gridlin211d", module_pp("gridlin211d", "nodes:20"), module_pp("gridlin211d", "nodes:2000"))):
        target("2,000 nodes ≤ 1.5x 20 nodes (D=2)", case, many, few, factor(many, few), 1.5,
               at_most=True)

    host.targets(target)

    say("## Targets")
    say("")
    say("Ours against its baseline. For the literal targets the baseline is the faster "
        "literal: the plain one for gridlin, the one with the C library's pow for orthoeval, "
        "hand-nested loops for orthocoef. For the peers, the peer; for the node count, "
        "20 nodes (the ratio is then 2,000 / 20); for the cost of a call in Octave, the empty "
        "module with the same inputs (the ratio is then the difference) or the direct form.")
    say("")
    say(markdown(["Target", "Case", "Ours", "Baseline", "Ratio", "Met"], targets))
    met = sum(1 for t in targets if t[-1] == "met")
    say("")
    say(f"{met} of {len(targets)} target rows met.")
    say("")

    host.section(say)

    # ---- gridlin kernel -----------------------------------------------------------
    say("## gridlin kernel, K = 1, 20 nodes per dimension, 10^6 points (ns per point)")
    say("")
    say("M = 1: one query vector of 10^6 values; M = 2: a 1000 x 1000 query grid. The literal "
        "baseline, with the same bits, is the family's one literal reference (gridlin/reference.h; "
        "the \"plain\" and \"reference\" rows both run it). Two honest bounds: \"-O3 loop\", the "
        "same formula as a plain loop a good engineer would write (scalar coordinates located "
        "once, -O3 -march=native, the same bits; bench/modules/plain_loop.h), and \"floor\", "
        "a memcpy of the bytes the results take (the machine's streaming bound; kernel / floor "
        "is how far above it the kernel runs). RegularGridInterpolator (linear, "
        "extrapolating) gets the same points as a list.")
    say("")
    rows = []
    for d in range(2, 6):
        for m in (1, 2):
            ker, lit, ref = kernel_grid(d, m), literal_grid(d, 1, m), reference_grid(d, 1, m)
            peer = rgi.get((d, m))
            loop, floor = o3loop_grid(d, 1, m), floor_grid(1)
            rows.append([d, m, num(ker), num(lit), ratio(lit, ker), num(ref), ratio(ref, ker),
                         bits(mods.same_bits("kernel/gridlin/" + grid_cfg(d, 1, m))),
                         num(peer), ratio(peer, ker), ratio(peer, lit),
                         num(loop), ratio(loop, ker), num(floor), ratio(ker, floor)])
    say(markdown(["D", "M", "kernel", "plain literal", "plain / kernel", "reference",
                  "reference / kernel", "same bits", "RegularGridInterpolator", "RGI / kernel",
                  "RGI / plain", "-O3 loop", "-O3 loop / kernel", "floor", "kernel / floor"],
                 rows))
    say("")

    # ---- gridlin modules ----------------------------------------------------------
    say("## gridlin modules through testhost, 20 nodes, 10^6 points (ns per point, all K arrays)")
    say("")
    say("A whole call: reading the inputs, copies (copying form), creating the outputs, the "
        "kernel. Octave: the same module built for Octave, against interpn (linear) called "
        "once per node array on the same points in the same process.")
    say("")
    rows = []
    for family in ("gridlind", "gridlin"):
        for mod in table:
            if mod["family"] != family:
                continue
            d, k, m = mod["D"], mod["K"], int(mod["Q"])
            ours, lit = module_pp(mod["name"], "nodes:20"), literal_grid(d, k, m)
            r = octave_rows.get(mod["name"], {})
            same = r.get("same_bits")
            loop, floor = o3loop_grid(d, k, m), floor_grid(k)
            rows.append([mod["name"], f"{d} {k} {m}", num(ours), num(lit), ratio(lit, ours),
                         bits(mods.same_bits(f"module/{mod['name']}/nodes:20")),
                         num(r.get("ours_ns")), num(r.get("interpn_ns")),
                         ratio(r.get("interpn_ns"), r.get("ours_ns")),
                         "–" if same is None else ("all" if same == 1 else f"{100 * same:.1f}%"),
                         num(loop), ratio(loop, ours), num(floor), ratio(ours, floor)])
    say(markdown(["module", "D K M", "testhost", "plain literal", "plain / ours", "same bits",
                  "Octave: ours", "interpn", "interpn / ours", "equal to interpn", "-O3 loop",
                  "-O3 loop / ours", "floor", "ours / floor"], rows))
    say("")

    # ---- node count -----------------------------------------------------------------
    say("## Cost per point against the number of nodes, D = 2, K = 1 (ns per point)")
    say("")
    say("Random query coordinates, as everywhere else, unless sorted: with 2,000 nodes the "
        "node array is 32 MB and random points reach all of it; sorted query vectors "
        "visit it in order.")
    say("")
    rows = []
    for case, a, b in (("kernel M=1", kernel_grid(2, 1), kernel_grid(2, 1, 2000)),
                       ("kernel M=2", kernel_grid(2, 2), kernel_grid(2, 2, 2000)),
                       ("kernel M=1, sorted query vector", kernel_grid(2, 1, 20, "/sorted"),
                        kernel_grid(2, 1, 2000, "/sorted")),
                       ("kernel M=2, sorted query vectors", kernel_grid(2, 2, 20, "/sorted"),
                        kernel_grid(2, 2, 2000, "/sorted")),
                       ("plain literal M=1", literal_grid(2, 1, 1), literal_grid(2, 1, 1, 2000)),
                       ("plain literal M=2", literal_grid(2, 1, 2), literal_grid(2, 1, 2, 2000)),
                       ("-O3 loop M=1", o3loop_grid(2, 1, 1), o3loop_grid(2, 1, 1, 2000)),
                       ("-O3 loop M=2", o3loop_grid(2, 1, 2), o3loop_grid(2, 1, 2, 2000)),
                       ("gridlin211d (direct)", module_pp("gridlin211d", "nodes:20"),
                        module_pp("gridlin211d", "nodes:2000")),
                       ("gridlin211 (copying: copies the 4 x 10^6-value node array per call)",
                        module_pp("gridlin211", "nodes:20"), module_pp("gridlin211", "nodes:2000"))):
        rows.append([case, num(a), num(b), ratio(b, a)])
    say(markdown(["", "20 nodes", "2,000 nodes", "2,000 / 20"], rows))
    say("")

    # ---- orthoeval ----------------------------------------------------------------------
    say("## orthoeval: series evaluation (ns per point)")
    say("")
    say("Grid form with one query vector unless stated; 50,000 points (fewer where the "
        "literal needs many terms per point); tables n x n. The literal forms the scalar "
        "coordinates' basis vectors once per call (the baseline as usually written) and "
        "calls pow for every term: \"libm\" with the C library's pow, \"numeric\" with "
        "numeric::pow, whose results are ours bit for bit. numpy's chebval2d/chebval3d "
        "get the same point list, already on [-1, 1].")
    say("")
    rows = []
    for d in (2, 3):
        for n in (8, 16):
            tag = f"D:{d}/n:{n}"
            ker = cheb.per_point(f"series/kernel/{tag}")
            libm = cheb.per_point(f"series/literal_libm/{tag}")
            lit = cheb.per_point(f"series/literal/{tag}")
            npy = chebval.get((d, n), {}).get("ns")
            rows.append([f"kernel D={d} K=1", n, num(ker), num(libm), ratio(libm, ker), num(lit),
                         ratio(lit, ker), bits(cheb.same_bits(f"series/kernel/{tag}")),
                         num(npy), ratio(npy, ker)])
    for mod in table:
        if mod["family"] != "orthoeval":
            continue
        for n in (8, 16):
            ours = module_pp(mod["name"], f"n:{n}")
            if ours is None and f"module/{mod['name']}/n:{n}" not in mods.names():
                continue
            cfg = f"orthoeval/D:{mod['D']}/K:{mod['K']}/Q:{mod['Q']}/n:{n}"
            libm, lit = mods.per_point("literal_libm/" + cfg), mods.per_point("literal/" + cfg)
            npy = chebval.get((mod["D"], n), {}).get("ns") if mod["K"] == 1 and mod["Q"] == "1" else None
            rows.append([mod["name"], n, num(ours), num(libm), ratio(libm, ours), num(lit),
                         ratio(lit, ours), bits(mods.same_bits(f"module/{mod['name']}/n:{n}")),
                         num(npy), ratio(npy, ours)])
    say(markdown(["case", "n", "ours", "literal (libm)", "ratio", "literal (numeric)", "ratio",
                  "same bits", "numpy chebval", "numpy / ours"], rows))
    say("")

    # ---- orthocoef -------------------------------------------------------------------------
    say("## orthocoef: projection, D = 3, m = n nodes and coefficients per dimension (ms per call)")
    say("")
    say("The literal tabulates the basis values once per call and runs the stated sums in "
        "hand-nested loops (weights i_3 .. i_1, node tuples p_3 .. p_1).")
    say("")
    rows = []
    for m in (16, 24):
        ker, lit = cheb.ns(f"projection/kernel/m:{m}"), cheb.ns(f"projection/literal/m:{m}")
        rows.append(["kernel K=1", m, num(ker and ker / 1e6), num(lit and lit / 1e6),
                     ratio(lit, ker), bits(cheb.same_bits(f"projection/kernel/m:{m}"))])
    for mod in table:
        if mod["family"] != "orthocoef" or mod["D"] != 3:
            continue
        for m in (16, 24):
            ours = mods.ns(f"module/{mod['name']}/m:{m}")
            lit = mods.ns(f"literal/orthocoef/D:3/K:{mod['K']}/m:{m}")
            rows.append([mod["name"], m, num(ours and ours / 1e6), num(lit and lit / 1e6),
                         ratio(lit, ours), bits(mods.same_bits(f"module/{mod['name']}/m:{m}"))])
    say(markdown(["case", "m = n", "ours", "literal", "literal / ours", "same bits"], rows))
    say("")

    # ---- the Python package -------------------------------------------------------------
    binding = python.get("python_binding", [])
    if binding:
        say("## The Python package: gridmex against scipy and numpy in the same process "
            "(us per call, same points)")
        say("")
        rows = []
        for r in binding:
            if "peer_s" not in r:
                rows.append([r["case"], "", num(r["ours_s"] * 1e6), "", "", ""])
                continue
            rows.append(["gridmex." + r["case"], r["points"], num(r["ours_s"] * 1e6), r["peer"],
                         num(r["peer_s"] * 1e6), f"{r['peer_over_ours']:.1f}x"])
        say(markdown(["case", "points", "ours", "peer", "peer", "peer / ours"], rows))
        say("")
        say("Goals: 15x RegularGridInterpolator at 10^6 points, 50x at 100 points per call; "
            "3x chebval2d.")
        say("")

    # ---- the Python package: memory orders, threads, processes -------------------------
    parallel = read_json(os.path.join(out_dir, "python_parallel.json")) or {}
    if parallel.get("layouts"):
        say("## The Python package: C-ordered node arrays against Fortran-ordered "
            "(us per call, 64,000 nodes)")
        say("")
        rows = [["gridmex." + r["case"], r["points"], num(r["fortran_s"] * 1e6),
                 num(r["c_s"] * 1e6), f"{r['c_over_fortran']:.2f}"] for r in parallel["layouts"]]
        say(markdown(["case", "points", "Fortran order", "C order", "C / Fortran"], rows))
        say("")
        t, d = parallel.get("threads") or {}, parallel.get("dask") or {}
        rows = []
        if t:
            rows.append(["4 calls of 10^6 points (gridlin311d): in a row / 4 threads",
                         f"{t['speedup']:.2f}x", "at least 3x"])
        if d:
            rows.append(["dask, 4 worker processes, 10^7 points: one process's throughput / "
                         "one worker's", f"{d['one_over_per_worker']:.2f}x", "within 1.5x"])
        if rows:
            say(markdown(["case", "ratio", "goal"], rows))
            say("")
            say(f"Threads and workers on the {parallel.get('cores', '?')} cores this run could "
                "use, shared with whatever else ran.")
            say("")

    # ---- errors and other benchmarks ----------------------------------------------------
    errors = [(n, e) for runs in (mods, cheb) for n, e in runs.errors.items()]
    if errors:
        say("## Benchmarks that did not run")
        say("")
        say(markdown(["benchmark", "error"], errors))
        say("")
    for path in sorted(glob.glob(os.path.join(out_dir, "*.json"))):
        if os.path.basename(path) in OURS:
            continue
        runs = Runs(read_json(path))
        if not runs.names():
            continue
        say(f"## Other benchmarks: {os.path.basename(path)[:-5]} (CPU time per iteration)")
        say("")
        rows = []
        for n in sorted(runs.names()):
            if n in runs.errors:
                rows.append([n, "error: " + runs.errors[n], "", ""])
                continue
            extra = {k: v for k, v in runs.counters[n].items() if k not in STANDARD}
            # A case timed for ours and for the C library ("case/numeric/...",
            # "case/clib/..."): the ratio of the two, as bench_pow prints it.
            parts = n.split("/")
            clib = "/".join(parts[:1] + ["clib"] + parts[2:]) if len(parts) > 2 else None
            against = (ratio(runs.ns(n), runs.ns(clib))
                       if clib and clib != n and runs.ns(clib) else "")
            rows.append([n, duration(runs.ns(n)), against,
                         ", ".join(f"{k}={v:.3g}" for k, v in extra.items()
                                   if isinstance(v, (int, float)))])
        say(markdown(["benchmark", "time", "time / C library's", "counters"], rows))
        say("")

    text = "\n".join(out)
    print(text)
    with open(os.path.join(out_dir, "table.md"), "w") as f:
        f.write(text + "\n")


if __name__ == "__main__":
    main()
