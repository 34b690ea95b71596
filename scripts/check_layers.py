#!/usr/bin/env python3
"""Checks that the folders of the tree include only their own layer and the layers below.

The layer table (folder -> layer) is read from the marked table of docs/architecture.md; a file
belongs to the longest folder of the table that holds it. Every #include "..." of production code
(everything outside tests/, bench/, fuzz/ and the build folders) is resolved to the header it names:
first beside the including file, as the compiler does, then from the top of the tree (the
application library names its headers from its layer folders: "model/show/zprogramitem.h"), then by
its name anywhere in the tree (names are unique). An include of a header in
a higher layer fails, unless the allow-list names it; an allow-list line that no longer names an
upward include fails too, so the list only shrinks.

No include circle may join folders either: the includes are followed between folders taken at the
second path level ("surfaces/views", "model/project"; the engine counts as one folder, "engine"),
whatever their layers, and a strongly connected group of more than one folder fails, printed with
one include for each of its arrows, unless the circle list names exactly its folders; a line of the
circle list that names no circle any more fails too.
"""
import argparse
import os
import re
import sys

TABLE_BEGIN = "<!-- layer-table -->"
TABLE_END = "<!-- /layer-table -->"
SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".c", ".cc", ".cpp", ".cxx", ".mm")
SKIPPED_DIRS = {"tests", "bench", "fuzz", ".git", "node_modules", "__pycache__"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_table(path):
    """Returns {folder: layer number} from the marked table of the document."""
    try:
        text = open(path, encoding="utf-8").read()
    except OSError as error:
        sys.exit(f"check-layers: cannot read the layer table: {error}")
    begin, end = text.find(TABLE_BEGIN), text.find(TABLE_END)
    if begin < 0 or end < begin:
        sys.exit(f"check-layers: {path} has no table between {TABLE_BEGIN} and {TABLE_END}")
    table = {}
    for number, line in enumerate(text[begin:end].splitlines(), 1):
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) < 2 or not cells[0].isdigit():
            continue
        for folder in re.findall(r"`([^`]+)`", cells[1]):
            folder = folder.strip("/")
            if folder in table:
                sys.exit(f"check-layers: {path}: folder {folder} is in the table twice")
            table[folder] = int(cells[0])
    if not table:
        sys.exit(f"check-layers: {path}: the layer table has no rows")
    return table


def folder_of(directory, table):
    """The longest folder of the table that holds the directory, or None."""
    best = None
    for folder in table:
        if directory == folder or directory.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def production_files(root):
    found = []
    for current, dirs, names in os.walk(root):
        rel = os.path.relpath(current, root)
        dirs[:] = sorted(d for d in dirs
                         if d not in SKIPPED_DIRS and not d.startswith(".")
                         and not (rel == "." and d.startswith("build")))
        for name in names:
            if name.endswith(SOURCE_SUFFIXES):
                found.append(os.path.normpath(os.path.join(rel, name)))
    return sorted(found)


def read_allow_list(path):
    """Returns {(file, header): line number} of the allow-list (missing file: empty)."""
    allowed = {}
    if not path or not os.path.exists(path):
        return allowed
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        source, sep, header = line.partition(":")
        if not sep or not header.strip():
            sys.exit(f"check-layers: {path}:{number}: expected 'file: header', got '{line}'")
        key = (source.strip(), header.strip())
        if key in allowed:
            sys.exit(f"check-layers: {path}:{number}: '{line}' is listed twice")
        allowed[key] = number
    return allowed


def stale_allow_lines(allowed, used, allow_path, root, what):
    """One fault per allow-list line that let no fault pass: "<list>:<line>: '<file>: <value>' <what>:
    remove the line" (a list only shrinks)."""
    return [f"{os.path.relpath(allow_path, root)}:{number}: '{key[0]}: {key[1]}' {what}: remove the line"
            for key, number in sorted(allowed.items(), key=lambda item: item[1]) if key not in used]


def resolved_includes(root, files=None):
    """Yields (file, line, header as included, file it names) for every #include "..." of the
    production files that names a file of the tree (beside the file, from the top, by its name)."""
    files = production_files(root) if files is None else files
    present = set(files)
    by_name = {}
    for path in files:
        by_name.setdefault(os.path.basename(path).lower(), []).append(path)
    for path in files:
        directory = os.path.dirname(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                name = match.group(1)
                target = os.path.normpath(os.path.join(directory, name))
                if target not in present:
                    target = os.path.normpath(name)
                if target not in present:
                    candidates = by_name.get(os.path.basename(name).lower())
                    if not candidates:
                        continue  # a system, generated or outside header
                    target = candidates[0]
                yield path, number, name, target


def upward_includes(root, table):
    """Yields (file, line, header, from folder, to folder) for every include of a higher layer;
    raises SystemExit on a production folder the table does not hold."""
    files = production_files(root)
    unplaced = {os.path.dirname(path) or "." for path in files
                if folder_of(os.path.dirname(path), table) is None}
    for path, number, name, target in resolved_includes(root, files):
        own = folder_of(os.path.dirname(path), table)
        if own is None:
            continue
        other = folder_of(os.path.dirname(target), table)
        if other is None:
            unplaced.add(os.path.dirname(target) or ".")
            continue
        if table[other] > table[own]:
            yield path, number, name, own, other
    if unplaced:
        sys.exit("check-layers: folders with production code but no layer in the table: "
                 + ", ".join(sorted(unplaced)))


# Folders that count as one in the circle check, whatever lies below them
WHOLE_FOLDERS = ("engine",)


def circle_folder(directory):
    """The folder a directory counts as in the circle check: its first two path levels."""
    parts = directory.split("/") if directory else []
    if parts and parts[0] in WHOLE_FOLDERS:
        return parts[0]
    return "/".join(parts[:2]) or "."


def strongly_connected(graph):
    """Tarjan's algorithm without recursion; yields lists of nodes."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    counter = 0
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in graph:
                    continue
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                yield group


def folder_circles(root):
    """Returns [(folders, arrows)] for every include circle between folders (circle_folder), the
    folders sorted, each arrow (from, to, file, line, header) with the first include that makes it."""
    graph = {}
    example = {}
    for path, number, name, target in resolved_includes(root):
        own, other = circle_folder(os.path.dirname(path)), circle_folder(os.path.dirname(target))
        graph.setdefault(own, set())
        graph.setdefault(other, set())
        if own != other:
            graph[own].add(other)
            example.setdefault((own, other), (path, number, name))
    circles = []
    for group in strongly_connected(graph):
        if len(group) < 2:
            continue
        members = set(group)
        arrows = [(own, other, *example[(own, other)])
                  for own in sorted(members) for other in sorted(graph[own] & members)]
        circles.append((sorted(members), arrows))
    return sorted(circles)


def read_circle_list(path):
    """Returns {frozenset of folders: line number} of the allowed circles, one circle a line, its
    folders separated by spaces or commas (missing file: empty)."""
    allowed = {}
    if not path or not os.path.exists(path):
        return allowed
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        folders = frozenset(re.split(r"[\s,]+", line.split("#", 1)[0].strip())) - {""}
        if not folders:
            continue
        if len(folders) < 2:
            sys.exit(f"check-layers: {path}:{number}: a circle joins two folders or more")
        if folders in allowed:
            sys.exit(f"check-layers: {path}:{number}: the circle is listed twice")
        allowed[folders] = number
    return allowed


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the tree to check")
    parser.add_argument("--table", help="document with the layer table (default ROOT/docs/architecture.md)")
    parser.add_argument("--allow", help="allow-list (default ROOT/scripts/layers-allow.txt)")
    parser.add_argument("--circles", help="allowed folder circles (default ROOT/scripts/layers-circles.txt)")
    parser.add_argument("--list", action="store_true",
                        help="print every upward include in the allow-list's form and exit")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    table = read_table(args.table or os.path.join(root, "docs", "architecture.md"))
    allow_path = args.allow or os.path.join(root, "scripts", "layers-allow.txt")
    found = list(upward_includes(root, table))
    if args.list:
        for line in sorted({f"{path}: {name}" for path, _, name, _, _ in found}):
            print(line)
        return 0
    allowed = read_allow_list(allow_path)
    failures = []
    used = set()
    for path, number, name, own, other in found:
        key = (path, name)
        if key in allowed:
            used.add(key)
            continue
        failures.append(f"{path}:{number}: {own} (layer {table[own]}) -> {other} (layer {table[other]}): "
                        f'#include "{name}"')
    failures += stale_allow_lines(allowed, used, allow_path, root, "is no upward include any more")
    circles_path = args.circles or os.path.join(root, "scripts", "layers-circles.txt")
    circles = folder_circles(root)
    allowed_circles = read_circle_list(circles_path)
    for folders, arrows in circles:
        if frozenset(folders) in allowed_circles:
            continue
        failures.append(f"include circle of {len(folders)} folders: {', '.join(folders)}\n" + "\n".join(
            f'  {own} -> {other}: {path}:{number}: #include "{name}"'
            for own, other, path, number, name in arrows))
    present_circles = {frozenset(folders) for folders, _ in circles}
    for folders, number in sorted(allowed_circles.items(), key=lambda item: item[1]):
        if folders not in present_circles:
            failures.append(f"{os.path.relpath(circles_path, root)}:{number}: '{' '.join(sorted(folders))}' is "
                            "no include circle any more: remove the line, or list the circle as it now is")
    for failure in failures:
        print(failure)
    if failures:
        print(f"check-layers: {len(failures)} fault(s); a folder includes only its own layer and those "
              "below (the table in docs/architecture.md), and no include circle joins folders")
        return 1
    print(f"check-layers: {len(found)} upward include(s), all on the allow-list ({len(allowed)} lines); "
          f"{len(circles)} include circle(s) between folders, all on the circle list ({len(allowed_circles)} lines)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
