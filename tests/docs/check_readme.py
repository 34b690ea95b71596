#!/usr/bin/env python3
"""The README's two commands are the script CI runs and the run script, and every file that its
links and pictures, and those of the documents under docs/, name is in the tree.

    check_readme.py <source folder>
"""
import os
import re
import sys


def fail(message):
    print("FAIL: " + message)
    return 1


def main():
    root = sys.argv[1]
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    failures = 0

    # The script CI runs: the scripts/*.sh that .ci/run executes
    with open(os.path.join(root, ".ci", "run"), encoding="utf-8") as f:
        ci = [l for l in f.read().splitlines() if not l.lstrip().startswith("#")]
    ci_scripts = [m for l in ci for m in re.findall(r"scripts/[\w.-]+\.sh", l)]
    if len(ci_scripts) != 1:
        return fail(".ci/run runs %d scripts, one expected: %s" % (len(ci_scripts), ci_scripts))
    # The run script: the one that starts the program
    with open(os.path.join(root, "scripts", "run.sh"), encoding="utf-8") as f:
        run = f.read()
    if not re.search(r'^exec "\$ZV_BUILD/bin/zorvane"', run, re.M):
        failures += fail("scripts/run.sh does not start bin/zorvane")
    expected = ["scripts/run.sh", ci_scripts[0]]

    # The commands: the shell block of the section "Two commands"
    section = re.search(r"^## Two commands\n(.*?)(?=^## )", readme, re.M | re.S)
    if not section:
        return fail("the README has no section \"## Two commands\"")
    block = re.search(r"```sh\n(.*?)```", section.group(1), re.S)
    if not block:
        return fail("the section \"Two commands\" has no sh block")
    commands = [l.split("#")[0].split()[0] for l in block.group(1).splitlines() if l.split("#")[0].strip()]
    if commands != expected:
        failures += fail("the README's commands are %s, CI and the run script use %s" % (commands, expected))
    for script in commands:
        if not os.access(os.path.join(root, script), os.X_OK):
            failures += fail("%s is not an executable file" % script)

    # Links and pictures to files of the tree, in the README and the documents under docs/
    documents = [os.path.join(root, "README.md")]
    documents += sorted(os.path.join(root, "docs", f) for f in os.listdir(os.path.join(root, "docs")) if f.endswith(".md"))
    for document in documents:
        with open(document, encoding="utf-8") as f:
            text = f.read()
        for target in re.findall(r"\]\(([^)#\s]+)(?:#[^)]*)?\)", text):
            if re.match(r"[a-z]+://", target):
                continue
            if not os.path.exists(os.path.join(os.path.dirname(document), target)):
                failures += fail("%s links %s, which is not in the tree" % (os.path.relpath(document, root), target))

    lines = readme.count("\n")
    if lines > 260:
        failures += fail("the README has %d lines; it is read in five minutes at about 250" % lines)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
