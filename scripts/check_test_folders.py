#!/usr/bin/env python3
"""Keeps the tests laid out by the tree: the tests of a folder's code lie in the same path under
tests/ (tests/model/show for model/show), so a test folder names a folder of the tree.

Every folder under tests/ that holds test code (sources, scripts or a CMakeLists.txt; a folder of
data alone, such as golden/, is not looked at) must be a folder of the tree outside tests/, or lie
in one of the folders at the top of tests/ that test no single folder (CROSS_CUTTING, named in
docs/testing.md). Every test folder with a CMakeLists.txt must be named in the area list of
tests/CMakeLists.txt ("foreach(area ...)"), which builds only the folders it names, and every
area it names must have one.

Each fault is printed on a line of its own; the exit code is 1 when there is one.
"""
import argparse
import os
import re
import sys

# The folders at the top of tests/ that test no single folder of the tree
CROSS_CUTTING = ("acceptance", "firstshow", "layers", "wiring", "support", "docs")
CODE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".cxx", ".py", ".sh")
AREA_LIST = re.compile(r"^\s*foreach\s*\(\s*area\b([^)]*)\)", re.M)


def code_folders(tests):
    """The folders under tests (relative to it) that hold test code, the cross-cutting ones left out."""
    found = []
    for current, dirs, names in os.walk(tests):
        rel = os.path.relpath(current, tests)
        dirs.sort()
        if rel == ".":
            dirs[:] = [d for d in dirs if d not in CROSS_CUTTING and not d.startswith(".")]
            continue
        if any(name == "CMakeLists.txt" or name.endswith(CODE_SUFFIXES) for name in names):
            found.append(rel.replace(os.sep, "/"))
    return found


def area_list(tests):
    """The areas of tests/CMakeLists.txt's area list, or None when it has none."""
    try:
        text = open(os.path.join(tests, "CMakeLists.txt"), encoding="utf-8").read()
    except OSError:
        return None
    text = re.sub(r"#[^\n]*", "", text)
    match = AREA_LIST.search(text)
    return match.group(1).split() if match else None


def faults(root):
    tests = os.path.join(root, "tests")
    found = []
    for folder in code_folders(tests):
        if not os.path.isdir(os.path.join(root, folder)):
            found.append(f"tests/{folder}: no folder {folder} of the tree: a folder's tests lie in its "
                         "own path under tests/")
    areas = area_list(tests)
    if areas is None:
        found.append("tests/CMakeLists.txt: no area list (foreach(area ...))")
        return found
    for current, dirs, names in os.walk(tests):
        rel = os.path.relpath(current, tests).replace(os.sep, "/")
        dirs.sort()
        if rel == ".":
            dirs[:] = [d for d in dirs if d != "layers" and not d.startswith(".")]
            continue
        if "CMakeLists.txt" in names and rel not in areas:
            found.append(f"tests/{rel}/CMakeLists.txt: not in the area list of tests/CMakeLists.txt, "
                         "so it is never built")
    for area in areas:
        if not os.path.isfile(os.path.join(tests, area, "CMakeLists.txt")):
            found.append(f"tests/CMakeLists.txt: the area {area} has no tests/{area}/CMakeLists.txt")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        help="the tree to check")
    args = parser.parse_args()
    found = faults(os.path.abspath(args.root))
    for fault in found:
        print(fault)
    if found:
        print(f"check-test-folders: {len(found)} fault(s)")
        return 1
    print("check-test-folders: every test folder names a folder of the tree and is built")
    return 0


if __name__ == "__main__":
    sys.exit(main())
