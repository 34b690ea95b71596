#!/usr/bin/env python3
"""Refuses a settings record whose field hides a field of its base: a data member of a record (a
struct or class named st_..., or one with its own pack form: a pack(ZDataPack ...) or a field list)
that a class it derives from (directly or further down, among the classes of the tree) declares
under the same name. The base's field is the one the base's pack writes, so a value put
into the derived one never reaches the pack (the count-down's name was lost this way).

Every production header of the tree is read (tests, bench, fuzz and the build folders are not).
Each fault is printed as "file:line: Class::name hides Base::name (file:line)"; the exit code is 1
when there is one. A pair the allow-list (scripts/record-fields-allow.txt, "file: Class::name:
reason") names passes; a line that names no hiding field any more fails too.
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_layers  # noqa: E402
from check_message_ids import blank  # noqa: E402

CLASS = re.compile(r"\b(?:class|struct)\s+(?:[A-Z][A-Z0-9_]*\s+)*(\w+)\s*(?:final\s*)?(:[^;{]*)?\{")


def closing(s, i):
    depth = 0
    for j in range(i, len(s)):
        if s[j] == "{":
            depth += 1
        elif s[j] == "}":
            depth -= 1
            if depth == 0:
                return j
    return len(s)


def flatten(body):
    """The class body with every nested brace block cut to ';' (function bodies, nested classes,
    brace initialisers), so that its own statements end in ';'."""
    out, depth = [], 0
    for c in body:
        if c == "{":
            depth += 1
            continue
        if c == "}":
            depth -= 1
            if depth == 0:
                out.append(";")
            continue
        if depth == 0:
            out.append(c)
        elif c == "\n":
            out.append(c)
    return "".join(out)


def classes(text):
    """(name, bases, {member: line}, line) of each class or struct defined in one header."""
    s = blank(text)
    found = []
    for m in CLASS.finditer(s):
        body_start = m.end() - 1
        body_end = closing(s, body_start)
        bases = []
        if m.group(2):
            for part in re.sub(r"<[^<>]*>", "", m.group(2)[1:]).split(","):
                words = [w for w in re.findall(r"[\w:]+", part) if w not in ("public", "private", "protected", "virtual")]
                if words:
                    bases.append(words[-1].split("::")[-1])
        body = flatten(s[body_start + 1:body_end])
        first_line = s.count("\n", 0, body_start + 1) + 1
        members, offset = {}, 0
        for statement in body.split(";"):
            line = first_line + body.count("\n", 0, offset)
            offset += len(statement) + 1
            text_ = re.sub(r"^\s*(?:(?:public|private|protected)\s*:\s*)+", "", statement)
            head = text_.split("=")[0]
            if not text_.strip() or "(" in head or re.search(r"\b(static|using|typedef|friend|enum|class|struct|"
                                                         r"union|template|operator|return|Q_OBJECT)\b", head):
                continue
            mm = re.search(r"[\w>\*&\s]\s*(\w+)\s*(?:\[[^\]]*\])?\s*$", head.strip())
            words = re.findall(r"\w+", head)
            if mm and len(words) >= 2:
                # The line of the member's name
                name = mm.group(1)
                members.setdefault(name, line + statement[:statement.find(name)].count("\n") if name in statement else line)
        record = m.group(1).startswith("st_") or bool(re.search(r"\bpack\s*\(\s*ZDataPack|\bfields\s*\(\s*\)", body))
        found.append((m.group(1), bases, members, s.count("\n", 0, m.start()) + 1, record))
    return found


def read_allow_list(path):
    return check_layers.read_reason_list(path, r"([^:\s]+)\s*:\s*(\w+::\w+)\s*:\s*(\S.*)",
                                         "'file: Class::name: reason'", "check-record-fields")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(HERE), help="the tree to check")
    parser.add_argument("--allow", help="allow-list (default ROOT/scripts/record-fields-allow.txt)")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    allow_path = args.allow or os.path.join(root, "scripts", "record-fields-allow.txt")
    allowed, used = read_allow_list(allow_path), set()
    table = {}
    for path in check_layers.production_files(root):
        if not path.endswith(".h"):
            continue
        rel = path.replace(os.sep, "/")
        for name, bases, members, line, record in classes(open(os.path.join(root, path), encoding="utf-8", errors="replace").read()):
            table.setdefault(name, (rel, bases, members, line, record))
    failures = []
    for name, (rel, bases, members, _, record) in sorted(table.items()):
        if not record:
            continue
        seen, queue = set(), list(bases)
        while queue:
            base = queue.pop(0)
            if base in seen or base not in table or base == name:
                continue
            seen.add(base)
            base_rel, base_bases, base_members, _, _ = table[base]
            for member, line in sorted(members.items(), key=lambda item: item[1]):
                if member in base_members:
                    key = (rel, f"{name}::{member}")
                    if key in allowed:
                        used.add(key)
                        continue
                    failures.append(f"{rel}:{line}: {name}::{member} hides {base}::{member} "
                                    f"({base_rel}:{base_members[member]}): the base's field is the one packed")
            queue.extend(base_bases)
    for key, number in sorted(allowed.items(), key=lambda item: item[1]):
        if key not in used:
            failures.append(f"{os.path.relpath(allow_path, root)}:{number}: '{key[0]}: {key[1]}' hides no field "
                            "any more: remove the line")
    for failure in failures:
        print(failure)
    if failures:
        print(f"check-record-fields: {len(failures)} fault(s)")
        return 1
    print(f"check-record-fields: no field hides a field of its base ({len(table)} classes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
