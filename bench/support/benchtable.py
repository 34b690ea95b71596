#!/usr/bin/env python3
"""Makes the README's benchmark table from the runs of scripts/bench.sh.

    benchtable.py <ratios.txt> <runs folder> [README.md]

The runs folder holds <program>.<n>.json (Google Benchmark's JSON output) and <program>.<n>.out
(the program's standard output) for each run n. Prints the table; with a README, replaces the
part between its bench-table markers. Exit status 1 when a row could not be measured in any run.
"""
import json
import os
import re
import statistics
import sys

BEGIN = "<!-- bench-table:begin -->"
END = "<!-- bench-table:end -->"


def rows_of(path):
    rows = []
    with open(path, encoding="utf-8") as spec:
        for line in spec:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = [f.strip() for f in line.split("|")]
            fields += [""] * (5 - len(fields))
            kind, program, text, measured, baseline = fields[:5]
            rows.append({"kind": kind, "program": program.lstrip("@"), "text": text,
                         "measured": measured, "baseline": baseline})
    return rows


def runs_of(folder, program, suffix):
    found = []
    n = 1
    while os.path.exists(os.path.join(folder, "%s.%d.%s" % (program, n, suffix))):
        found.append(os.path.join(folder, "%s.%d.%s" % (program, n, suffix)))
        n += 1
    return found


def entry(benchmarks, name):
    """The benchmark's entry: the median aggregate when repeated, else the first iteration run."""
    matches = [b for b in benchmarks
               if b.get("run_name", b["name"]) == name or b.get("run_name", b["name"]).startswith(name + "/")]
    medians = [b for b in matches if b.get("aggregate_name") == "median"]
    runs = [b for b in matches if b.get("run_type", "iteration") == "iteration" and not b.get("error_occurred")]
    return (medians or runs or [None])[0]


def seconds_per_unit(b):
    """Time per item when the benchmark counts items, else per iteration; real time for manual or
    real-time benchmarks, CPU time otherwise."""
    name = b["name"]
    real = "/manual_time" in name or "/real_time" in name
    if b.get("items_per_second"):
        return 1.0 / b["items_per_second"], True
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b.get("time_unit", "ns")]
    return (b["real_time"] if real else b["cpu_time"]) * scale, False


def ratio_of_run(row, json_path, out_path):
    kind = row["kind"]
    if kind == "line":
        with open(out_path, encoding="utf-8", errors="replace") as out:
            found = re.findall(row["measured"], out.read())
        return float(found[-1]) if found else None
    with open(json_path, encoding="utf-8") as data:
        benchmarks = json.load(data).get("benchmarks", [])
    if kind == "counter":
        name, counter = row["measured"].split("#")
        b = entry(benchmarks, name)
        return float(b[counter]) if b and counter in b else None
    measured = entry(benchmarks, row["measured"])
    baseline = entry(benchmarks, row["baseline"])
    if not measured or not baseline:
        return None
    (m, m_items), (b, b_items) = seconds_per_unit(measured), seconds_per_unit(baseline)
    if m_items != b_items:
        # Compare like with like: whole iterations on both sides
        m = seconds_per_unit(dict(measured, items_per_second=0))[0]
        b = seconds_per_unit(dict(baseline, items_per_second=0))[0]
    return m / b if b > 0 else None


def table(rows, folder):
    lines = ["| operation (program) | time relative to the baseline: median of the runs | min–max | runs |",
             "|---|---|---|---|"]
    missing = 0
    for row in rows:
        program = row["program"]
        outs = runs_of(folder, program, "out")
        ratios = []
        for n, out in enumerate(outs, 1):
            json_path = os.path.join(folder, "%s.%d.json" % (program, n))
            try:
                value = ratio_of_run(row, json_path, out)
            except (OSError, ValueError, KeyError):
                value = None
            if value is not None:
                ratios.append(value)
        if not ratios:
            missing += 1
            lines.append("| %s (`%s`) | not measured | | 0 |" % (row["text"], program))
            continue
        lines.append("| %s (`%s`) | %.3g× | %.3g–%.3g | %d |" % (
            row["text"], program, statistics.median(ratios), min(ratios), max(ratios), len(ratios)))
    return "\n".join(lines), missing


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    rows = rows_of(sys.argv[1])
    only = os.environ.get("ZV_BENCH_ONLY", "").split()
    if only:
        rows = [r for r in rows if r["program"] in only]
    text, missing = table(rows, sys.argv[2])
    print(text)
    if len(sys.argv) > 3:
        with open(sys.argv[3], encoding="utf-8") as readme:
            content = readme.read()
        if BEGIN not in content or END not in content:
            sys.stderr.write("no %s ... %s in %s\n" % (BEGIN, END, sys.argv[3]))
            return 2
        head, rest = content.split(BEGIN, 1)
        _, tail = rest.split(END, 1)
        with open(sys.argv[3], "w", encoding="utf-8") as readme:
            readme.write(head + BEGIN + "\n" + text + "\n" + END + tail)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
