#!/usr/bin/env python3
"""scripts/bench.sh run on one program writes that program's rows into the performance document
and changes nothing else: on a copy of docs/performance.md, with programs of this build.

    check_bench_one_program.py <source folder> <folder of the built programs> <program>
"""
import datetime
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def rows_of_program(lines, program):
    return [i for i, l in enumerate(lines) if l.startswith("| ") and "(`%s`)" % program in l]


def run_bench(root, programs, program, work, document):
    env = dict(os.environ, ZV_BENCH_BIN=programs, ZV_BENCH_BUILD=os.path.join(work, "build"),
               ZV_BENCH_DOC=document, ZV_BENCH_RUNS="1", ZV_BENCH_ARGS="--benchmark_min_time=0")
    done = subprocess.run(["bash", os.path.join(root, "scripts", "bench.sh"), program], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=280)
    print(done.stdout)
    return done.returncode


def main():
    root, programs, program = sys.argv[1:4]
    real = os.path.join(root, "docs", "performance.md")
    real_digest = digest(real)
    with open(real, encoding="utf-8") as f:
        original = f.read().split("\n")
    failures = []
    ours = rows_of_program(original, program)
    if not ours:
        print("FAIL: docs/performance.md has no row of %s" % program)
        return 1
    today = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
    row = re.compile(r"^\| .* \(`%s`\) \| [0-9.e+-]+× \| [0-9.e+-]+–[0-9.e+-]+ \| 1 \| %s, (\d+ of )?\d+ × .*, load [0-9.]+(–[0-9.]+)? \|$"
                     % (re.escape(program), today))

    with tempfile.TemporaryDirectory() as work:
        # 1. Its rows are there: each is replaced where it stands
        document = os.path.join(work, "performance.md")
        shutil.copy(real, document)
        if run_bench(root, programs, program, work, document) != 0:
            failures.append("bench.sh %s failed" % program)
        with open(document, encoding="utf-8") as f:
            after = f.read().split("\n")
        if len(after) != len(original):
            failures.append("the document went from %d to %d lines" % (len(original), len(after)))
        else:
            changed = [i for i, (a, b) in enumerate(zip(original, after)) if a != b]
            others = [i for i in changed if i not in ours]
            if others:
                failures.append("lines other than the program's rows changed: %s" % [after[i] for i in others])
            for i in ours:
                if not row.match(after[i]):
                    failures.append("the row is not a fresh measurement of today: %s" % after[i])

        # 2. Its rows are not there yet: they go where ratios.txt puts them, the rest stays
        without = [l for i, l in enumerate(original) if i not in ours]
        with open(document, "w", encoding="utf-8") as f:
            f.write("\n".join(without))
        run_bench(root, programs, program, work, document)
        with open(document, encoding="utf-8") as f:
            again = f.read().split("\n")
        if [l for l in again if not row.match(l)] != without:
            failures.append("adding the rows changed other lines")
        placed = rows_of_program(again, program)
        if placed != ours:
            failures.append("the new rows went to lines %s, ratios.txt puts them at %s" % (placed, ours))

    if digest(real) != real_digest:
        failures.append("docs/performance.md itself was changed")
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
