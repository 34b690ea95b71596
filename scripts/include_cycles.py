#!/usr/bin/env python3
"""Lists the include circles of production code that span more than one folder of the layer table.

Includes are resolved as scripts/check_layers.py resolves them (beside the file first, then from
the top of the tree, then by name anywhere in the tree). A circle is a strongly connected group of
files; it is reported when its files lie in more than one folder of the table, with its size and
the folders it joins.
Exit code 1 when there is such a circle (with --strict), else 0. The circles between folders at the
second path level are the layer check's own (scripts/check_layers.py).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


def include_graph(root):
    graph = {path: set() for path in check_layers.production_files(root)}
    for path, _, _, target in check_layers.resolved_includes(root, sorted(graph)):
        if target != path:
            graph[path].add(target)
    return graph


def with_implementations(graph):
    """A header stands for its implementation too: x.h -> x.cpp's includes (a circle through the
    code, not only through headers)."""
    merged = {}
    for path, targets in graph.items():
        stem, ext = os.path.splitext(path)
        key = stem if ext in (".h", ".hpp", ".cpp", ".cc", ".cxx") else path
        merged.setdefault(key, set())
        for target in targets:
            tstem, text = os.path.splitext(target)
            merged[key].add(tstem if text in (".h", ".hpp", ".cpp", ".cc", ".cxx") else target)
    for key in merged:
        merged[key].discard(key)
    return merged


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the tree to check")
    parser.add_argument("--table", help="document with the layer table (default ROOT/docs/architecture.md)")
    parser.add_argument("--headers-only", action="store_true",
                        help="follow the include lines only (a header does not stand for its .cpp)")
    parser.add_argument("--strict", action="store_true", help="exit 1 when a circle spans folders")
    parser.add_argument("--files", action="store_true", help="print the files of each circle")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    table = check_layers.read_table(args.table or os.path.join(root, "docs", "architecture.md"))
    graph = include_graph(root)
    if not args.headers_only:
        graph = with_implementations(graph)
    found = 0
    for group in check_layers.strongly_connected(graph):
        if len(group) < 2:
            continue
        folders = sorted({check_layers.folder_of(os.path.dirname(member), table) or "?" for member in group})
        if len(folders) < 2:
            continue
        found += 1
        print(f"circle of {len(group)} nodes (a header with its implementation) over {len(folders)} folders: "
              f"{', '.join(folders)}")
        if args.files:
            for member in sorted(group):
                print(f"  {member}")
    if not found:
        print("include-cycles: no include circle spans more than one folder")
    return 1 if found and args.strict else 0


if __name__ == "__main__":
    sys.exit(main())
