#!/usr/bin/env python3
"""The commands' registration, made from their declarations.

A command class declares its type id once, first in its class: `ZV_COMMAND(Move, 455)` (see
base/core/zcommandaction.h). `generate` writes an area's registration function from the headers of
its folder: one `ZCMD::registerCommandClass` per declaration, with its namespaces, so a class is
registered where it is declared and nowhere by hand. The build runs it for each area
(cmake/ZvCommandRegistry.cmake).

`check` reads every production header of the tree and refuses:
- two declarations of one type id (peers and stored pre-plans tell the commands apart by it);
- a command class that gives its type id by hand (`int type() const override`, a `TypeId`
  constant) instead of ZV_COMMAND: it would be left out of the registration;
- a ZV_COMMAND whose class name is not the class it stands in;
- a ZV_COMMAND in a header outside every folder whose CMakeLists.txt makes a registration
  (`zv_command_registry`): nothing would register it;
- a literal type id handed to the command factory (`createCommand(322, pack)`, or a name the same
  file gives a number, or a class's `TypeId`): a command is built through its own constructor,
  and the factory takes only a type read at run time (a received or rebuilt command's).
A class that makes its type id at run time on purpose (a pack builder for a command of a layer
above) is named in scripts/command-registry-allow.txt ("file: class: reason"); a line that names
no such class any more fails too.
Each fault is printed with its file and line; the exit code is 1 when there is one.
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_layers  # noqa: E402  (production_files, the reason lists)
from check_message_ids import blank  # noqa: E402

DECLARATION = re.compile(r"\bZV_COMMAND\s*\(\s*(\w+)\s*,\s*(\d+)\s*\)")
NAMESPACE = re.compile(r"\bnamespace\s+(\w+)\s*\{")
CLASS = re.compile(r"\b(?:class|struct)\s+(?:[A-Z][A-Z0-9_]*\s+)*(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{")
BY_HAND_TYPE = re.compile(r"\bint\s+type\s*\(\s*\)\s*const\s+(?:override|final)")
BY_HAND_ID = re.compile(r"\bstatic\s+constexpr\s+int\s+TypeId\s*=")
# The framework's own headers, where the macro and the base classes are defined
FRAMEWORK = {"base/core/zcommandaction.h", "base/core/zcommandbase.h", "base/core/zcommandarray.h",
             "base/core/zcommandfields.h"}


def scopes(text):
    """Yields (position, kind, name) of every '{' opening a namespace or class, and (position, '}',
    None) of every closing brace, in order, so a walker knows the namespaces and class at a place."""
    s = blank(text)
    opens = {}
    for m in NAMESPACE.finditer(s):
        opens[m.end() - 1] = ("namespace", m.group(1))
    for m in CLASS.finditer(s):
        opens.setdefault(m.end() - 1, ("class", m.group(1)))
    for i, c in enumerate(s):
        if c == "{":
            kind, name = opens.get(i, ("block", None))
            yield i, kind, name
        elif c == "}":
            yield i, "}", None


def placed(text, pattern):
    """(line, match, namespaces, innermost class) of each match of the pattern in one header."""
    s = blank(text)
    marks = sorted(list(scopes(text)) + [(m.start(), "match", m) for m in pattern.finditer(s)],
                   key=lambda item: item[0])
    stack, found = [], []
    for pos, kind, what in marks:
        if kind == "match":
            classes = [name for k, name in stack if k == "class"]
            found.append((s.count("\n", 0, pos) + 1, what, [name for k, name in stack if k == "namespace"],
                          classes[-1] if classes else None))
        elif kind == "}":
            if stack:
                stack.pop()
        else:
            stack.append((kind, what))
    return found


def declarations(text):
    """(line, class named, id, namespaces, enclosing class) of each ZV_COMMAND of one header."""
    return [(line, m.group(1), int(m.group(2)), spaces, enclosing)
            for line, m, spaces, enclosing in placed(text, DECLARATION)]


def by_hand(text):
    """(line, enclosing class) where a class gives its type id without ZV_COMMAND."""
    return sorted((line, enclosing) for pattern in (BY_HAND_TYPE, BY_HAND_ID)
                  for line, _, _, enclosing in placed(text, pattern))


def read_allow_list(path):
    """{(file, class): line} of the classes that make their type id at run time on purpose."""
    return check_layers.read_reason_list(path, r"([^:\s]+)\s*:\s*(\w+)\s*:\s*(\S.*)", "'file: class: reason'",
                                         "command-registry")


def generate(args):
    root = os.path.abspath(args.root)
    rows = []
    for header in sorted(args.headers):
        path = os.path.relpath(os.path.abspath(header), root).replace(os.sep, "/")
        text = open(header, encoding="utf-8").read()
        for number, name, type_id, spaces, enclosing in declarations(text):
            if enclosing != name:
                sys.exit(f"{path}:{number}: ZV_COMMAND({name}, {type_id}) stands in class {enclosing}")
            rows.append((path, "::".join(spaces + [name]), type_id))
    seen = {}
    for path, qualified, type_id in rows:
        if type_id in seen:
            sys.exit(f"{path}: type id {type_id} of {qualified} is taken by {seen[type_id]}")
        seen[type_id] = qualified
    lines = ["// Made by scripts/command_registry.py from the ZV_COMMAND declarations of the folder; not edited.",
             '#include "base/core/zcommandfactory.h"']
    lines += [f'#include "{path}"' for path in sorted({path for path, _, _ in rows})]
    lines += ["", f"void {args.function}()", "{"]
    lines += [f"    ZCMD::registerCommandClass<{q}>({q}::TypeId);" for _, q, _ in sorted(rows, key=lambda r: r[2])]
    lines += ["}", ""]
    text = "\n".join(lines)
    old = open(args.out, encoding="utf-8").read() if os.path.exists(args.out) else None
    if old != text:
        with open(args.out, "w", encoding="utf-8") as out:
            out.write(text)
    return 0


FACTORY_CALL = re.compile(r"\bcreateCommand\s*\(")
# The factory itself, which takes the type it is given
FACTORY_FILES = {"base/core/zcommandfactory.h", "base/core/zcommandfactory.cpp"}


def first_argument(s, start):
    """The text of the first argument of the call whose '(' is just before start (blanked source)."""
    depth, i = 0, start
    while i < len(s):
        c = s[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                break
            depth -= 1
        elif c == "," and depth == 0:
            break
        i += 1
    return s[start:i].strip()


def literal_ids(text):
    """(line, argument) of each createCommand call whose type is a literal: a number, a name the
    file gives a number (a constant, an enumerator, a macro) or a class's TypeId."""
    s = blank(text)
    numbered = set(re.findall(r"\b(?:constexpr|const)\s+(?:unsigned\s+|signed\s+)?(?:int|short|long|qint32|quint32|qint64)"
                              r"\s+(\w+)\s*=\s*-?(?:0x[0-9a-fA-F]+|\d+)\b", s))
    numbered |= set(re.findall(r"#\s*define\s+(\w+)\s+\(?\s*-?(?:0x[0-9a-fA-F]+|\d+)\b", s))
    for body in re.findall(r"\benum\b[^{;]*\{([^}]*)\}", s):
        numbered |= set(re.findall(r"(\w+)\s*=\s*-?(?:0x[0-9a-fA-F]+|\d+)\b", body))
    found = []
    for m in FACTORY_CALL.finditer(s):
        argument = first_argument(s, m.end())
        names = re.findall(r"[A-Za-z_]\w*", argument)
        if (re.search(r"(?<![\w.])\d", argument) or (names and names[-1] == "TypeId")
                or (names and re.fullmatch(r"[\w:\s]+", argument) and names[-1] in numbered)):
            found.append((s.count("\n", 0, m.start()) + 1, argument))
    return found


REGISTRY_CALL = re.compile(r"^\s*zv_command_registry\s*\(", re.M)


def registry_folders(root):
    """The folders (relative, '/'-separated) whose CMakeLists.txt makes a registration of their headers."""
    found = []
    for current, dirs, names in os.walk(root):
        rel = os.path.relpath(current, root)
        dirs[:] = sorted(d for d in dirs if d not in check_layers.SKIPPED_DIRS and not d.startswith(".")
                         and not (rel == "." and d.startswith("build")))
        if "CMakeLists.txt" in names:
            text = open(os.path.join(current, "CMakeLists.txt"), encoding="utf-8", errors="replace").read()
            if REGISTRY_CALL.search(text):
                found.append("" if rel == "." else rel.replace(os.sep, "/") + "/")
    return found


def check(args):
    root = os.path.abspath(args.root)
    allow_path = args.allow or os.path.join(root, "scripts", "command-registry-allow.txt")
    allowed, used = read_allow_list(allow_path), set()
    failures, ids = [], {}
    registries = registry_folders(root)
    for path in check_layers.production_files(root):
        rel = path.replace(os.sep, "/")
        if not rel.endswith((".h", ".cpp")) or rel in FACTORY_FILES:
            continue
        text = open(os.path.join(root, path), encoding="utf-8", errors="replace").read()
        for number, argument in literal_ids(text):
            failures.append(f"{rel}:{number}: a literal type id ({argument}) is handed to the command factory: "
                            "build the command through its own constructor (a lower layer asks through a maker "
                            "the command layer installs)")
        if not path.endswith(".h") or rel in FRAMEWORK:
            continue
        for number, name, type_id, _, enclosing in declarations(text):
            if enclosing != name:
                failures.append(f"{rel}:{number}: ZV_COMMAND({name}, {type_id}) stands in class {enclosing}")
            if not any(rel.startswith(folder) for folder in registries):
                failures.append(f"{rel}:{number}: {name} is declared in no folder that registers its commands "
                                "(zv_command_registry in a CMakeLists.txt above it): it would not be registered")
            if type_id in ids:
                failures.append(f"{rel}:{number}: type id {type_id} of {name} is taken by {ids[type_id]}")
            else:
                ids[type_id] = f"{name} ({rel})"
        for number, enclosing in by_hand(text):
            if (rel, enclosing) in allowed:
                used.add((rel, enclosing))
                continue
            failures.append(f"{rel}:{number}: a command gives its type id by hand: declare it with ZV_COMMAND, "
                            "which registers it")
    for (rel, name), number in sorted(allowed.items(), key=lambda item: item[1]):
        if (rel, name) not in used:
            failures.append(f"{os.path.relpath(allow_path, root)}:{number}: '{rel}: {name}' gives no type id by "
                            "hand any more: remove the line")
    for failure in failures:
        print(failure)
    if failures:
        print(f"command-registry: {len(failures)} fault(s)")
        return 1
    print(f"command-registry: {len(ids)} command types, each declared once and registered from its declaration")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    make = commands.add_parser("generate", help="write an area's registration function")
    make.add_argument("--root", required=True, help="the source tree's top")
    make.add_argument("--function", required=True, help="the registration function's name")
    make.add_argument("--out", required=True, help="the file to write")
    make.add_argument("headers", nargs="*", help="the area's headers")
    look = commands.add_parser("check", help="check the declarations of the whole tree")
    look.add_argument("--root", default=os.path.dirname(HERE), help="the tree to check")
    look.add_argument("--allow", help="classes with a run-time type id (default ROOT/scripts/command-registry-allow.txt)")
    args = parser.parse_args()
    return generate(args) if args.command == "generate" else check(args)


if __name__ == "__main__":
    sys.exit(main())
