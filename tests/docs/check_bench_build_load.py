#!/usr/bin/env python3
"""The benchmarks' build load: bench/support/buildload.sh runs a command beside compilers in a
process session of their own, passes the command's exit status on and leaves no process of that
session behind; the table's rows of runs made beside it say so.

    check_bench_build_load.py <source folder>
"""
import os
import subprocess
import sys
import tempfile
import time

root = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.join(root, "bench", "support"))
import benchtable  # noqa: E402

failures = []
script = os.path.join(root, "bench", "support", "buildload.sh")


def sessions_of_load():
    """The sessions of the processes running the load's compile loop."""
    found = set()
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as cmdline:
                words = cmdline.read().split(b"\0")
            if any(b"zvbench-load-" in w and w.endswith(b"worker.sh") for w in words):
                found.add(os.getsid(int(pid)))
        except OSError:
            continue
    return found


# The load runs in a session other than the command's while the command runs, and the command's
# exit status comes back. Loads of other runs on the machine (a benchmark beside a build) are
# not this one's
others = sessions_of_load()
with tempfile.TemporaryDirectory() as folder:
    command = subprocess.Popen(
        [script, "--jobs", "2", sys.executable, "-c",
         "import os, sys; print(os.getsid(0), flush=True); sys.stdin.readline(); sys.exit(3)"],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, cwd=folder)
    own = int(command.stdout.readline())
    deadline = time.monotonic() + 30
    while not sessions_of_load() - {own} - others and time.monotonic() < deadline:
        time.sleep(0.05)
    load_sessions = sessions_of_load() - others
    command.stdin.write("\n")
    command.stdin.flush()
    status = command.wait(timeout=120)
    command.stdout.close()
    command.stderr.close()
if status != 3:
    failures.append("the command's exit status came back as %d" % status)
if len(load_sessions) != 1 or own in load_sessions:
    failures.append("the load's compilers are not in one session of their own: %s (the command's %d)"
                    % (load_sessions, own))
# Once the script has returned, its load ends: the session empties
deadline = time.monotonic() + 30
while time.monotonic() < deadline and (load_sessions & sessions_of_load()):
    time.sleep(0.05)
if load_sessions & sessions_of_load():
    failures.append("the load outlived the command")
for sid in load_sessions:
    left = []
    for pid in os.listdir("/proc"):
        try:
            if pid.isdigit() and os.getsid(int(pid)) == sid:
                with open("/proc/%s/stat" % pid) as stat:
                    if stat.read().split(") ", 1)[1][0] != "Z":
                        left.append(pid)
        except (OSError, IndexError):
            continue
    if left:
        failures.append("processes of the load's session left: %s" % left)

bad = subprocess.run([script, "--jobs", "0", "true"], capture_output=True, text=True, timeout=60)
if bad.returncode != 2:
    failures.append("--jobs 0 was taken (status %d)" % bad.returncode)

# The rows of runs beside the load say so, with the number of compilers; others do not
with tempfile.TemporaryDirectory() as folder:
    for n in (1, 2):
        with open(os.path.join(folder, "quiet.%d.load" % n), "w") as load:
            load.write("3.0\n4.0\n")
        with open(os.path.join(folder, "busy.%d.load" % n), "w") as load:
            load.write("9.0\n12.0\n")
        with open(os.path.join(folder, "busy.%d.beside" % n), "w") as beside:
            beside.write("8\n")
    quiet = benchtable.load_of(folder, "quiet")
    busy = benchtable.load_of(folder, "busy")
if quiet != "load 3.0–4.0":
    failures.append("a quiet row reads %r" % quiet)
if busy != "load 9.0–12.0, beside a build of 8 compilers in a session of its own":
    failures.append("a row beside the load reads %r" % busy)

# Rows of runs beside the load go to the beside table, each in place of its earlier line there; the
# machine-as-it-is table keeps that program's earlier row, in a whole run as in a run of some programs
doc_lines = lambda text, begin, end: [l for l in text.split(begin, 1)[1].split(end, 1)[0].split("\n")
                                      if l.startswith("| ") and "(`" in l]
with tempfile.TemporaryDirectory() as folder:
    runs = os.path.join(folder, "runs")
    os.mkdir(runs)
    spec = os.path.join(folder, "ratios.txt")
    with open(spec, "w") as ratios:
        ratios.write("line | quiet | quiet figure | figure ([0-9.]+) |\n"
                     "line | busy | busy figure | figure ([0-9.]+) |\n")
    for program, value in (("quiet", "1.5"), ("busy", "2.5")):
        with open(os.path.join(runs, "%s.1.out" % program), "w") as out:
            out.write("figure %s\n" % value)
        with open(os.path.join(runs, "%s.1.load" % program), "w") as load:
            load.write("1.0\n1.0\n")
    with open(os.path.join(runs, "busy.1.beside"), "w") as beside:
        beside.write("8\n")
    row = "| operation (program) | time relative to the baseline: median of the runs | min–max | runs | measured |\n|---|---|---|---|---|\n"
    old = ("intro\n" + benchtable.BEGIN + "\n" + row + "| quiet figure (`quiet`) | 9× | 9–9 | 3 | old |\n"
           "| busy figure (`busy`) | 7× | 7–7 | 3 | old |\n" + benchtable.END + "\nmiddle\n" + benchtable.BESIDE_BEGIN
           + "\n" + row + "| busy figure (`busy`) | 6× | 6–6 | 3 | old beside |\n" + benchtable.BESIDE_END + "\nend\n")
    for only in ("", "quiet busy"):
        document = os.path.join(folder, "doc.md")
        with open(document, "w") as out:
            out.write(old)
        env = dict(os.environ, ZV_BENCH_ONLY=only)
        result = subprocess.run([sys.executable, os.path.join(root, "bench", "support", "benchtable.py"), spec, runs,
                                 document], env=env, capture_output=True, text=True, timeout=60)
        with open(document) as written:
            text = written.read()
        quiet_rows = doc_lines(text, benchtable.BEGIN, benchtable.END)
        beside_rows = doc_lines(text, benchtable.BESIDE_BEGIN, benchtable.BESIDE_END)
        case = "a whole run" if not only else "a run of some programs"
        if result.returncode != 0:
            failures.append("%s: the table writer failed: %s" % (case, result.stderr))
        if [r.split(" | ")[1] for r in quiet_rows] != ["1.5×", "7×"]:
            failures.append("%s: the machine-as-it-is table reads %s" % (case, quiet_rows))
        if len(beside_rows) != 1 or " | 2.5× | " not in beside_rows[0] or "beside a build of 8" not in beside_rows[0]:
            failures.append("%s: the beside table reads %s" % (case, beside_rows))
        if not (text.startswith("intro\n") and "\nmiddle\n" in text and text.endswith("\nend\n")):
            failures.append("%s: the text around the tables changed" % case)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
