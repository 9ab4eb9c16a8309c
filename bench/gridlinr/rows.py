#!/usr/bin/python3
"""Prints the gridlinr rows of `make bench` and appends them to
OUT_DIR/table.md: ns per point of the gridlinr modules against the direct
gridlin modules on the same equally spaced grid, on linspace(0, 1, n).^2
against the equally spaced figure, and against Octave's interpn.

Usage: rows.py OUT_DIR (reads gridlinr.json and gridlinr_octave.json)
"""
import json
import os
import sys

TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def read(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def per_point(data):
    """Smallest CPU time per point of each benchmark, and its counters."""
    best, counters = {}, {}
    for b in data.get("benchmarks", []):
        if b.get("run_type") != "iteration" or b.get("error_occurred") or not b.get("points"):
            continue
        ns = b["cpu_time"] * TO_NS[b.get("time_unit", "ns")] / b["points"]
        name = b["run_name"]
        if name not in best or ns < best[name]:
            best[name], counters[name] = ns, b
    return best, counters


def cell(x, unit=""):
    return "–" if x is None else f"{x:.2f}{unit}"


def main():
    out_dir = sys.argv[1]
    best, counters = per_point(read(os.path.join(out_dir, "gridlinr.json")))
    octave = read(os.path.join(out_dir, "gridlinr_octave.json")).get("records", [])
    if isinstance(octave, dict):
        octave = [octave]
    rows = []

    def row(what, ours, base, goal, at_most=True):
        ratio = ours / base if ours and base else None
        met = "–" if ratio is None else ("yes" if (ratio <= goal if at_most else ratio >= goal) else "no")
        rows.append([what, cell(ours, " ns"), cell(base, " ns"), cell(ratio, "x"),
                     ("≤ " if at_most else "≥ ") + f"{goal}x", met])

    for name in sorted(n for n in best if n.startswith("module/gridlinr") and "/equal:" in n):
        searched = name.split("/")[1]
        nodes = name.split(":")[-1]
        direct = "gridlin" + searched[len("gridlinr"):] + "d"
        same = counters[name].get("same_bits")
        row(f"{searched} / {direct}, equally spaced, n = {nodes}"
            + ("" if same is None else f" (same bits: {'yes' if same == 1 else 'no'})"),
            best[name], best.get(f"module/{direct}/equal:{nodes}"), 1.3)
        squared = best.get(f"module/{searched}/squared:{nodes}")
        row(f"{searched}, squared / equally spaced, n = {nodes}", squared, best[name], 2)
    for r in octave:
        row(f"interpn / gridlinr211, squared, n = {r['nodes']}, {r['points']:.0e} points "
            f"(identical: {100 * r['same_bits']:.1f}%)", r["interpn_ns"], r["ours_ns"], 15, at_most=False)
    header = ["case", "ours", "baseline", "ratio", "goal", "met"]
    lines = ["## gridlinr: grids of any spacing (ns per point, 10^6 points)", "",
             "| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    text = "\n".join(lines)
    print(text)
    with open(os.path.join(out_dir, "table.md"), "a") as f:
        f.write("\n" + text + "\n")


if __name__ == "__main__":
    main()
