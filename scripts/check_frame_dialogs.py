#!/usr/bin/env python3
"""Refuses a bare exec() of a frame dialog in the panels and the kinds: a ZFrameDialog (or a class
made from it, ZTipDlg) run by name.exec(...) or name->exec(...) in surfaces/ or kinds/ runs through
execFrameFor (base/toolkit/dialogs/zframedialogfor.h) instead, which names the object the dialog
edits and ends the dialog when that object goes while it is open (a peer's command, a tablet, OSC,
MIDI, time code, a project closed); a dialog that edits no object names none (nullptr).
A place passes if the allow-list (scripts/frame-dialogs-allow.txt, lines "file: variable") names
it; a line of the allow-list that names no bare exec any more fails too, so the list only shrinks.
"""
import argparse
import os
import re
import sys

import check_layers
from check_message_ids import blank

CHECKED_DIRS = ("surfaces", "kinds")
BASE_CLASS = "ZFrameDialog"
DERIVED = re.compile(r"\bclass\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?:\s*(?:public|protected|private)\s+(\w+)")
NAME = r"([A-Za-z_]\w*)"


def frame_classes(root, files):
    """ZFrameDialog and every class of the tree made from it (at any depth)."""
    bases = {}
    for path in files:
        if not path.endswith((".h", ".hpp")):
            continue
        code = blank(open(os.path.join(root, path), encoding="utf-8", errors="replace").read())
        for m in DERIVED.finditer(code):
            bases.setdefault(m.group(1), set()).add(m.group(2))
    classes = {BASE_CLASS}
    grown = True
    while grown:
        grown = False
        for name, parents in bases.items():
            if name not in classes and parents & classes:
                classes.add(name)
                grown = True
    return classes


def faults(text, classes):
    """Returns (line number, variable) of each bare exec of a frame dialog of the text."""
    code = blank(text)
    kinds = "|".join(sorted(re.escape(c) for c in classes))
    declared = set()
    # "ZFrameDialog frame(", "ZTipDlg *dialog =", "auto *frame = new ZFrameDialog(", a pointer holder
    for pattern in (r"\b(?:" + kinds + r")\s*[*&]?\s*" + NAME + r"\s*[({=;]",
                    r"\bauto\s*[*&]?\s*" + NAME + r"\s*=\s*new\s+(?:" + kinds + r")\b",
                    r"<\s*(?:" + kinds + r")\s*>\s*" + NAME + r"\s*[({=;]"):
        for m in re.finditer(pattern, code):
            declared.add(m.group(1))
    found = []
    for name in sorted(declared):
        for m in re.finditer(r"(?<![\w.>])" + re.escape(name) + r"\s*(?:\.|->)\s*exec\s*\(", code):
            found.append((code.count("\n", 0, m.start()) + 1, name))
    # A temporary run at once: ZFrameDialog(...).exec()
    for m in re.finditer(r"\b(?:" + kinds + r")\s*\([^;{}]*\)\s*\.\s*exec\s*\(", code):
        found.append((code.count("\n", 0, m.start()) + 1, "temporary"))
    return sorted(found)


def checked_files(root, files):
    return [path for path in files if path.split(os.sep)[0] in CHECKED_DIRS]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the tree to check")
    parser.add_argument("--allow", help="allow-list (default ROOT/scripts/frame-dialogs-allow.txt)")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    allow_path = args.allow or os.path.join(root, "scripts", "frame-dialogs-allow.txt")
    allowed = check_layers.read_allow_list(allow_path)
    files = check_layers.production_files(root)
    classes = frame_classes(root, files)
    failures, used = [], set()
    for path in checked_files(root, files):
        text = open(os.path.join(root, path), encoding="utf-8", errors="replace").read()
        for number, name in faults(text, classes):
            if (path, name) in allowed:
                used.add((path, name))
                continue
            failures.append(f"{path}:{number}: bare exec of frame dialog '{name}': run it through execFrameFor "
                            "of base/toolkit/dialogs/zframedialogfor.h with the object it edits")
    failures += check_layers.stale_allow_lines(allowed, used, allow_path, root, "names no bare frame dialog exec any more")
    for failure in failures:
        print(failure)
    if failures:
        print(f"check-frame-dialogs: {len(failures)} fault(s)")
        return 1
    print(f"check-frame-dialogs: no bare frame dialog exec ({len(used)} on the allow-list of {len(allowed)} lines)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
