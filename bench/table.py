#!/usr/bin/env python3
"""The drawing path's table: each micro figure through graphics.h against its limit
(memset of the same bytes) or its peer (cairo, antialiasing off), with the aim and the
instructions per call.

    table.py RESULTS_DIR

reads figures.json and text.json (Google Benchmark's JSON) and counts.txt (lines
"NAME INSTRUCTIONS", instructions per call; optional) from RESULTS_DIR, prints the table
and writes it to RESULTS_DIR/table.md. It never fails on a time: a figure over its aim
is marked, nothing more.
"""
import json
import os
import sys

# figure, our benchmark, the one we are measured against, aim (ours / theirs), count name
ROWS = [
    ("bar 800x600 (vs memset, two targets)", "bgi_bar_window", "memset_two_targets/800/600", 0.6,
     "bar_window"),
    ("bar 100x100", "bgi_bar_100", "cairo_bar_100", 0.75, "bar_100"),
    ("bar 10x10", "bgi_bar_10", "cairo_bar_10", 0.2, "bar_10"),
    ("line 100, horizontal", "bgi_line_horizontal_100", "cairo_line_horizontal_100", 0.15,
     "line_horizontal_100"),
    ("line 100, diagonal", "bgi_line_diagonal_100", "cairo_line_diagonal_100", 0.08,
     "line_diagonal_100"),
    ("fillellipse r 20", "bgi_fillellipse_20", "cairo_fillellipse_20", 0.1, "fillellipse_20"),
    ("arc r 10, 180 degrees", "bgi_arc_10_180", "cairo_arc_10_180", 0.15, "arc_10_180"),
    ("putpixel", "bgi_putpixel", "cairo_putpixel", 0.07, "putpixel"),
    ('outtextxy "Score: 10"', "bgi_outtextxy/score", "cairo_show_text/score", 0.33,
     "outtextxy_score"),
    ('outtextxy "Congratulations--You Won!!"', "bgi_outtextxy/won", "cairo_show_text/won", 0.33,
     "outtextxy_won"),
]


def medians(path):
    """Benchmark name -> CPU time in ns (the median when there were repetitions)."""
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        data = json.load(f)
    plain, median = {}, {}
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    for b in data.get("benchmarks", []):
        name = b.get("run_name", b["name"])
        t = b["cpu_time"] * scale.get(b.get("time_unit", "ns"), 1.0)
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                median[name] = t
        else:
            plain.setdefault(name, t)
    plain.update(median)
    return plain


def counts(path):
    out = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2:
                    out[parts[0]] = parts[1]
    return out


def fmt(ns):
    if ns is None:
        return "-"
    return f"{ns / 1000:.2f} us" if ns >= 10000 else f"{ns:.0f} ns"


def main():
    results = sys.argv[1]
    times = medians(os.path.join(results, "figures.json"))
    times.update(medians(os.path.join(results, "text.json")))
    instructions = counts(os.path.join(results, "counts.txt"))
    lines = [
        "| figure | ours (both targets) | memset / cairo | ours / theirs | aim | instructions per call |",
        "|---|---|---|---|---|---|",
    ]
    for label, ours, theirs, aim, count in ROWS:
        a, b = times.get(ours), times.get(theirs)
        ratio = f"{a / b:.3f}" if a is not None and b else "-"
        mark = ""
        if a is not None and b and a / b > aim:
            mark = " (over)"
        lines.append(f"| {label} | {fmt(a)} | {fmt(b)} | {ratio}{mark} | <= {aim} | "
                     f"{instructions.get(count, '-')} |")
    table = "\n".join(lines)
    print(table)
    with open(os.path.join(results, "table.md"), "w") as f:
        f.write(table + "\n")


if __name__ == "__main__":
    main()
