#!/usr/bin/env python3
"""The benchmark table's rows of kind "line" read their own line of a program's output: the first
line their expression matches, not the last one anywhere (a program that prints the open's ratio
and then the close's gave the open's row the close's figure), and every such row of ratios.txt
finds its line in output of the program's own format.

    check_bench_line_rows.py <source folder>
"""
import os
import sys
import tempfile

root = sys.argv[1]
sys.path.insert(0, os.path.join(root, "bench", "support"))
import benchtable  # noqa: E402

failures = []


def ratio(expression, text):
    with tempfile.NamedTemporaryFile("w", suffix=".out", delete=False) as out:
        out.write(text)
    try:
        return benchtable.ratio_of_run({"kind": "line", "measured": expression}, None, out.name)
    finally:
        os.unlink(out.name)


LARGE = ("open of 2000 clips in the program: 3.10 s, of one clip: 1.73 s; ratio 1.79\n"
         "close of 2000 clips: 0.50 s, of one clip: 0.36 s; ratio 1.39\n")
HOSTS = ("loopback: median skew / frame period 0.003 (goal <= 0.060)\n"
         "offset: median skew / frame period 0.010 (goal <= 0.060)\n"
         "jitter: median skew / frame period 0.040 (goal <= 0.060)\n")
CASES = [
    ("ratio ([0-9.]+)", LARGE, 1.79),
    ("close of [0-9]+ clips.*ratio ([0-9.]+)", LARGE, 1.39),
    ("median skew / frame period ([0-9.]+)", HOSTS, 0.003),
    ("jitter: median skew / frame period ([0-9.]+)", HOSTS, 0.040),
    ("nothing ([0-9.]+)", HOSTS, None),
]
for expression, text, expected in CASES:
    got = ratio(expression, text)
    if got != expected:
        failures.append("%r read %r, not %r" % (expression, got, expected))

# The rows of ratios.txt for the programs above read the line meant for them
rows = {(r["program"].lstrip("@"), r["text"]): r for r in benchtable.rows_of(os.path.join(root, "bench", "ratios.txt"))}
PREEDIT = ("median latency / frame period 0.30 (goal <= (period + 2 ms) / period = 1.12)\n"
           "p99 latency / frame period 0.61, longest cut / frame period 0.67 (goal <= 2)\n"
           "longest cut 1 (cut 7 of the run): 11.20 ms: the command 2.10 ms, then 0 frames presented without "
           "it, longest gap between presentations 9.30 ms\n")
PREEDIT_FIGURES = {"median": 0.30, "99th": 0.61, "longest": 0.67}
for (program, text), row in rows.items():
    if row["kind"] != "line":
        continue
    if program == "bench_largeproject" and "open" in text and ratio(row["measured"], LARGE) != 1.79:
        failures.append("the row %r does not read the open's ratio" % text)
    if program == "bench_preeditcut":
        wanted = [v for k, v in PREEDIT_FIGURES.items() if k in text]
        wanted = wanted[0] if wanted else PREEDIT_FIGURES["median"]
        if ratio(row["measured"], PREEDIT) != wanted:
            failures.append("the row %r reads %r, not %r" % (text, ratio(row["measured"], PREEDIT), wanted))

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
