#!/usr/bin/env python3
"""Makes the benchmark table of docs/performance.md from the runs of scripts/bench.sh.

    benchtable.py <ratios.txt> <runs folder> [document]

The runs folder holds <program>.<n>.json (Google Benchmark's JSON output), <program>.<n>.out
(the program's standard output) and <program>.<n>.load (the load average before and after the
run) for each run n, and <program>.<n>.beside (the compilers of the build load it ran beside) for
a run beside a build load. Prints the table; with a document, replaces the part between its
bench-table markers; the rows of programs run beside a build load go to the part between its
bench-beside markers instead, each replacing its earlier line there, so a program's figures of
the machine as it is and beside a build stand side by side. With ZV_BENCH_ONLY (program names) only the rows of those programs are
made, and in a document only those rows change: each replaces its earlier line or, when it had
none, goes after the row that comes before it in ratios.txt; a row not measured keeps its earlier
line. Each row says when, on which machine and at which load it was measured. Exit status 1 when
a row could not be measured in any run.
"""
import datetime
import json
import os
import re
import statistics
import sys

BEGIN = "<!-- bench-table:begin -->"
END = "<!-- bench-table:end -->"
BESIDE_BEGIN = "<!-- bench-beside:begin -->"
BESIDE_END = "<!-- bench-beside:end -->"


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
        # The row's own line: the first line the expression matches (a program prints several
        # ratios, e.g. the open's and then the close's)
        pattern = re.compile(row["measured"])
        with open(out_path, encoding="utf-8", errors="replace") as out:
            for text in out:
                found = pattern.search(text)
                if found:
                    return float(found.group(1))
        return None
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


HEADER = ["| operation (program) | time relative to the baseline: median of the runs | min–max | runs | measured |",
          "|---|---|---|---|---|"]


def machine():
    """The processor's model and count (and how many of them the run was held to), and the
    memory, as a row names its machine."""
    model = "unknown processor"
    memory = 0
    try:
        with open("/proc/cpuinfo", encoding="utf-8", errors="replace") as info:
            for line in info:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
        with open("/proc/meminfo", encoding="utf-8") as info:
            for line in info:
                if line.startswith("MemTotal:"):
                    memory = round(int(line.split()[1]) / 1024 / 1024)
                    break
    except OSError:
        pass
    cores = os.cpu_count() or 1
    # A run held to some of the cores (taskset) says how many were its own
    held = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else cores
    if held < cores:
        return "%d of %d × %s, %d GiB" % (held, cores, model, memory)
    return "%d × %s, %d GiB" % (cores, model, memory)


def load_of(folder, program):
    """The smallest and largest load average seen around the program's runs, as text."""
    seen = []
    for path in runs_of(folder, program, "load"):
        with open(path, encoding="utf-8") as load:
            seen += [float(v) for v in load.read().split()]
    if not seen:
        return "load not recorded"
    low, high = min(seen), max(seen)
    text = "load %.1f" % low if round(low, 1) == round(high, 1) else "load %.1f–%.1f" % (low, high)
    # Runs beside a build load of their own (scripts/bench.sh, ZV_BENCH_BUILD_LOAD)
    compilers = set()
    for path in runs_of(folder, program, "beside"):
        with open(path, encoding="utf-8") as beside:
            compilers.add(beside.read().strip())
    if compilers:
        text += ", beside a build of %s compilers in a session of its own" % "/".join(sorted(compilers))
    return text


def key_of(line):
    """A table row's first cell: the operation and its program."""
    cells = line.split("|")
    return cells[1].strip() if len(cells) > 2 else None


def table(rows, folder):
    """The rows' lines, in order, and how many could not be measured; None for those."""
    lines = []
    missing = 0
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
    where = machine()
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
        measured = "%s, %s, %s" % (when, where, load_of(folder, program))
        if not ratios:
            missing += 1
            lines.append((row, None, "| %s (`%s`) | not measured | | 0 | %s |" % (row["text"], program, measured)))
            continue
        lines.append((row, True, "| %s (`%s`) | %.3g× | %.3g–%.3g | %d | %s |" % (
            row["text"], program, statistics.median(ratios), min(ratios), max(ratios), len(ratios), measured)))
    return lines, missing


def merged(old_rows, all_rows, made):
    """The table's rows with the new ones in place: each replaces its earlier line, a new one goes
    after the row before it in ratios.txt that the table holds, at the top when none."""
    result = list(old_rows)
    order = ["%s (`%s`)" % (r["text"], r["program"]) for r in all_rows]
    for row, ok, line in made:
        key = "%s (`%s`)" % (row["text"], row["program"])
        keys = [key_of(l) for l in result]
        if key in keys:
            if ok:
                result[keys.index(key)] = line
            continue
        if not ok:
            continue
        at = 0
        for earlier in reversed(order[:order.index(key)]):
            if earlier in keys:
                at = keys.index(earlier) + 1
                break
        result.insert(at, line)
    return result


def written(content, begin, end, all_rows, made, merge, kept=()):
    """The document with the table between begin and end made of these rows: the whole table
    again (keeping the earlier rows of the programs named in kept), or with merge only these rows
    in their places. None when the markers are missing."""
    if content is None:
        return None
    if begin not in content or end not in content:
        sys.stderr.write("no %s ... %s in %s\n" % (begin, end, sys.argv[3]))
        return None
    head, rest = content.split(begin, 1)
    body, tail = rest.split(end, 1)
    if merge:
        old_rows = [l for l in body.strip("\n").split("\n") if l.startswith("|")][len(HEADER):]
        lines = merged(old_rows, all_rows, made)
    elif not kept:
        lines = [line for _, _, line in made]
    else:
        old_rows = [l for l in body.strip("\n").split("\n") if l.startswith("|")][len(HEADER):]
        programs = ["(`%s`)" % p for p in kept]
        lines = merged([l for l in old_rows if any((key_of(l) or "").endswith(p) for p in programs)],
                       all_rows, made)
    return head + begin + "\n" + "\n".join(HEADER + lines) + "\n" + end + tail


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    all_rows = rows_of(sys.argv[1])
    only = os.environ.get("ZV_BENCH_ONLY", "").split()
    rows = [r for r in all_rows if r["program"] in only] if only else all_rows
    made, missing = table(rows, sys.argv[2])
    print("\n".join(HEADER + [line for _, _, line in made]))
    if len(sys.argv) > 3:
        with open(sys.argv[3], encoding="utf-8") as document:
            content = document.read()
        beside = [m for m in made if runs_of(sys.argv[2], m[0]["program"], "beside")]
        quiet = [m for m in made if m not in beside]
        if quiet or not beside:
            # A whole run keeps the earlier figures, of the machine as it is, of the programs it ran beside a build
            content = written(content, BEGIN, END, all_rows, quiet, bool(only),
                              {m[0]["program"] for m in beside})
        if beside:
            content = written(content, BESIDE_BEGIN, BESIDE_END, all_rows, beside, True)
        if content is None:
            return 2
        with open(sys.argv[3], "w", encoding="utf-8") as document:
            document.write(content)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
