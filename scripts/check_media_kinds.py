#!/usr/bin/env python3
"""Refuses a bare media kind bit in production code: a media type compared with or masked by a
number (item->mediaType() == 0x400, mediaType() != 2, mediaType() & 0x20000) and a named kind
constant given as a number (static constexpr int Type = 0x40000, constexpr int PrePlanType =
0x20000) name the kind's E_MediaType value of model/media/zmediatypes.h (MT_Playlist) instead.
A mask of several kinds at such a place is a query of the kind descriptor (ZMediaKinds::has).
Either passes if the allow-list (scripts/media-kinds-allow.txt, lines "file: number") names it;
a line of the allow-list that names no bare bit any more fails too, so the list only shrinks.
Production code is everything outside tests/, bench/, fuzz/, the build folders and the engine's
own folders (engine, platform, meshfold), which know no media kinds.
"""
import argparse
import os
import re
import sys

import check_layers
from check_message_ids import blank

SKIPPED_DIRS = {"engine", "platform", "meshfold"}
NUMBER = r"(0[xX][0-9a-fA-F]+|[1-9][0-9]*)[uUlL]*\b"
# mediaType() ==, != or & a number, either way round
COMPARED = re.compile(r"\bmediaType\s*\(\s*\)\s*(?:==|!=|&(?!&))\s*\(?\s*" + NUMBER)
COMPARED_BEFORE = re.compile(r"\b" + NUMBER + r"\s*(?:==|!=|&(?!&))\s*[\w.>-]*\bmediaType\s*\(\s*\)")
# A named constant of one kind: "...Type = 0x40000" or "...Kind = 0x40", not the plural masks
CONSTANT = re.compile(r"\b(?:constexpr|const)\s+(?:static\s+)?(?:int|qint64|quint32|quint64|unsigned)\s+"
                      r"\w*(?:Type|Kind)\s*=\s*(0[xX][0-9a-fA-F]+)[uUlL]*\s*;")


def faults(text):
    """Returns (line number, number, place) of each bare kind bit of the text."""
    code = blank(text)
    found = []
    for pattern, where in ((COMPARED, "media type"), (COMPARED_BEFORE, "media type"), (CONSTANT, "kind constant")):
        for m in pattern.finditer(code):
            found.append((code.count("\n", 0, m.start()) + 1, m.group(1).lower(), where))
    return sorted(found)


def production_files(root):
    return [path for path in check_layers.production_files(root) if path.split(os.sep)[0] not in SKIPPED_DIRS]


def read_allow_list(path):
    """Returns {(file, number): line number} of the allow-list (missing file: empty)."""
    return {(source, value.lower()): number
            for (source, value), number in check_layers.read_allow_list(path).items()}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the tree to check")
    parser.add_argument("--allow", help="allow-list (default ROOT/scripts/media-kinds-allow.txt)")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    allow_path = args.allow or os.path.join(root, "scripts", "media-kinds-allow.txt")
    allowed = read_allow_list(allow_path)
    failures, used = [], set()
    for path in production_files(root):
        text = open(os.path.join(root, path), encoding="utf-8", errors="replace").read()
        for number, value, where in faults(text):
            if (path, value) in allowed:
                used.add((path, value))
                continue
            failures.append(f"{path}:{number}: bare media kind {value} ({where}): name it MT_... of "
                            "model/media/zmediatypes.h or ask ZMediaKinds")
    failures += check_layers.stale_allow_lines(allowed, used, allow_path, root, "names no bare media kind any more")
    for failure in failures:
        print(failure)
    if failures:
        print(f"check-media-kinds: {len(failures)} fault(s)")
        return 1
    print(f"check-media-kinds: no bare media kind ({len(used)} on the allow-list of {len(allowed)} lines)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
