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

No widget lives in model/ or drivers/: a class declared there that derives, directly or through
other classes of the tree, from a Qt widget class (QWidget, QDialog, QFrame, ...) fails, unless the
widget allow-list names it ("file: class"); that list only shrinks too.

A private header (a name ending in "_p.h") belongs to the class of its folder whose state it holds:
only a source file or another private header of that folder may include it, never a public header
and never another folder.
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

# The folders whose classes may not be widgets
WIDGET_FREE_ROOTS = ("model", "drivers")
# Qt's widget classes: QWidget and every class of QtWidgets (and the other widget modules) that
# derives from it
QT_WIDGETS = frozenset("""
QWidget QAbstractButton QAbstractItemView QAbstractScrollArea QAbstractSlider QAbstractSpinBox
QCalendarWidget QCheckBox QColorDialog QColumnView QComboBox QCommandLinkButton QDateEdit
QDateTimeEdit QDesktopWidget QDial QDialog QDialogButtonBox QDockWidget QDoubleSpinBox
QErrorMessage QFileDialog QFocusFrame QFontComboBox QFontDialog QFrame QGraphicsView QGroupBox
QHeaderView QInputDialog QKeySequenceEdit QLabel QLCDNumber QLineEdit QListView QListWidget
QMainWindow QMdiArea QMdiSubWindow QMenu QMenuBar QMessageBox QOpenGLWidget QPlainTextEdit
QProgressBar QProgressDialog QPushButton QRadioButton QRubberBand QScrollArea QScrollBar QSizeGrip
QSlider QSpinBox QSplashScreen QSplitter QSplitterHandle QStackedWidget QStatusBar QTabBar
QTabWidget QTableView QTableWidget QTextBrowser QTextEdit QTimeEdit QToolBar QToolBox QToolButton
QTreeView QTreeWidget QUndoView QWizard QWizardPage QGLWidget QQuickWidget QVideoWidget
QWebEngineView QSvgWidget
""".split())
# A class with bases: "class [EXPORT_MACRO] Name [final] : bases {"
CLASS_WITH_BASES = re.compile(
    r"\b(?:class|struct)\s+(?:[A-Z][A-Z0-9_]*\s+)*(\w+)\s*(?:final\s*)?:(?!:)\s*([^{};()]*)\{")
COMMENTS = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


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


def read_allow_list(path, what="header"):
    """Returns {(file, <what>): line number} of an allow-list of 'file: <what>' lines (missing
    file: empty)."""
    allowed = {}
    if not path or not os.path.exists(path):
        return allowed
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        source, sep, name = line.partition(":")
        if not sep or not name.strip():
            sys.exit(f"check-layers: {path}:{number}: expected 'file: {what}', got '{line}'")
        key = (source.strip(), name.strip())
        if key in allowed:
            sys.exit(f"check-layers: {path}:{number}: '{line}' is listed twice")
        allowed[key] = number
    return allowed


def read_reason_list(path, pattern, expected, tool):
    """{key: line number} of a list whose lines match the pattern ('#' starts a comment): the key
    is the tuple of the pattern's groups but the last, which holds the line's reason. A line that
    does not match, or names a key twice, ends the check with its place."""
    allowed = {}
    if not path or not os.path.exists(path):
        return allowed
    for number, row in enumerate(open(path, encoding="utf-8"), 1):
        row = row.split("#", 1)[0].strip()
        if not row:
            continue
        m = re.fullmatch(pattern, row)
        if not m:
            sys.exit(f"{tool}: {path}:{number}: expected {expected}, got '{row}'")
        key = m.groups()[:-1]
        if key in allowed:
            sys.exit(f"{tool}: {path}:{number}: '{row}' is listed twice")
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


def private_header_reaches(root, files=None):
    """Returns the number of includes of private headers ("..._p.h") and the list of (file, line,
    header as included, private header) of those from a public header or from another folder."""
    count = 0
    faults = []
    for path, number, name, target in resolved_includes(root, files):
        if not target.endswith("_p.h"):
            continue
        count += 1
        own_folder = os.path.dirname(path) == os.path.dirname(target)
        from_source = not path.endswith((".h", ".hpp", ".hh", ".inl")) or path.endswith("_p.h")
        if not (own_folder and from_source):
            faults.append((path, number, name, target))
    return count, faults


def split_bases(text):
    """The base class names of a base clause ("public QWidget, public Instance<X>"), each without
    its access, template arguments and namespace."""
    bases, depth, current = [], 0, ""
    for char in text + ",":
        if char == "<":
            depth += 1
        elif char == ">":
            depth -= 1
        elif char == "," and depth == 0:
            words = re.sub(r"\b(public|protected|private|virtual)\b", " ", current).split()
            if words:
                bases.append(words[-1].split("::")[-1])
            current = ""
            continue
        if depth == 0 and char not in "<>":
            current += char
    return bases


def declared_classes(root, files):
    """Yields (file, line, class, [bases]) for every class declared with bases in the files."""
    for path in files:
        text = open(os.path.join(root, path), encoding="utf-8", errors="replace").read()
        # Comments blanked, their line breaks kept
        text = COMMENTS.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
        for match in CLASS_WITH_BASES.finditer(text):
            yield path, text.count("\n", 0, match.start()) + 1, match.group(1), split_bases(match.group(2))


def widget_classes(root):
    """Returns [(file, line, class, chain)] for every class of model/ and drivers/ that derives from
    a Qt widget class; chain: the bases from the class down to the Qt class."""
    files = production_files(root)
    declared = list(declared_classes(root, files))
    bases = {}
    for _, _, name, names in declared:
        bases.setdefault(name, set()).update(names)
    chains = {name: [name] for name in QT_WIDGETS}
    changed = True
    while changed:
        changed = False
        for name, names in bases.items():
            if name in chains:
                continue
            for base in sorted(names):
                if base in chains:
                    chains[name] = [name] + chains[base]
                    changed = True
                    break
    return [(path, number, name, chains[name]) for path, number, name, _ in declared
            if name in chains and path.split(os.sep)[0] in WIDGET_FREE_ROOTS]


def read_widget_allow_list(path):
    """Returns {(file, class): line number} of the widget allow-list (missing file: empty)."""
    return read_allow_list(path, "class")
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        source, sep, name = line.partition(":")
        if not sep or not name.strip():
            sys.exit(f"check-layers: {path}:{number}: expected 'file: class', got '{line}'")
        key = (source.strip(), name.strip())
        if key in allowed:
            sys.exit(f"check-layers: {path}:{number}: '{line}' is listed twice")
        allowed[key] = number
    return allowed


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
    parser.add_argument("--widgets", help="widgets allowed in model/ and drivers/ "
                        "(default ROOT/scripts/layers-widgets-allow.txt)")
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
    widgets_path = args.widgets or os.path.join(root, "scripts", "layers-widgets-allow.txt")
    widgets = widget_classes(root)
    allowed_widgets = read_widget_allow_list(widgets_path)
    used_widgets = set()
    widget_faults = 0
    for path, number, name, chain in widgets:
        if (path, name) in allowed_widgets:
            used_widgets.add((path, name))
            continue
        widget_faults += 1
        failures.append(f"{path}:{number}: {name} is a widget ({' -> '.join(chain)}): widgets live in "
                        "surfaces/ (or a kind's folder), model/ and drivers/ reach them through a hook")
    stale_widgets = stale_allow_lines(allowed_widgets, used_widgets, widgets_path, root,
                                      "is no widget in model/ or drivers/ any more")
    failures += stale_widgets
    private_count, private_reaches = private_header_reaches(root)
    for path, number, name, target in private_reaches:
        failures.append(f'{path}:{number}: #include "{name}": {target} is private to its folder\'s sources')
    for failure in failures:
        print(failure)
    if widget_faults or stale_widgets:
        print(f"check-layers: the widget allow-list ({os.path.relpath(widgets_path, root)}) may only shrink: "
              "never add a line, remove one when its widget has moved up")
    if failures:
        print(f"check-layers: {len(failures)} fault(s); a folder includes only its own layer and those "
              "below (the table in docs/architecture.md), no include circle joins folders, no "
              "widget lives in model/ or drivers/, and a private header (_p.h) is included only by "
              "its folder's sources")
        return 1
    print(f"check-layers: {len(found)} upward include(s), all on the allow-list ({len(allowed)} lines); "
          f"{len(circles)} include circle(s) between folders, all on the circle list ({len(allowed_circles)} lines); "
          f"{len(widgets)} widget(s) in model/ and drivers/, all on the widget allow-list "
          f"({len(allowed_widgets)} lines, which only shrinks); {private_count} include(s) of private headers, "
          "all by their folders' sources")
    return 0


if __name__ == "__main__":
    sys.exit(main())
