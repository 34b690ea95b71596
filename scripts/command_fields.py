#!/usr/bin/env python3
"""Every command's declared field list against the argument table written from the commands' own
descriptions (scripts/command-args.txt).

The table gives, for each command type id, each argument: its position (a key "_key<n>", or "c<n>"
for the n-th child under no key), its wire type and, for an object argument, its form: "target"
(the precondition in both constructors), "typed" (the argument constructor's only) or none (a plain
GUID). The check reads each `ZV_COMMAND` class's `fields()` (inherited lists followed to the
command bases, template arguments put in) and the declared members' types, and refuses:
- a command the table does not name, or a table row no command declares;
- an argument at a position the table does not give, or one the table gives and the list lacks;
- an argument of another wire type or form than the table's.
A departure kept on purpose is named with its reason in scripts/command-args-allow.txt
("id position: reason"); a line that lets no departure pass fails too.
Each fault is printed with its file and line; the exit code is 1 when there is one.

Wire types: bool, int, int64, double, float, string, bytes, picture, strings (a string list as one value),
varmap (a map of QString to QVariant as one value), size, color, variant, list (a list argument:
element packs in a child), map (a string map: entry packs in a child), record (a record's child
pack), stream (a record's data stream as bytes), pack (a pack carried as a child).
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_layers  # noqa: E402
from check_message_ids import blank  # noqa: E402
from command_registry import FRAMEWORK, declarations  # noqa: E402

# C++ member types and the wire type a plain argument of that type has
VALUE_TYPES = {
    "bool": "bool", "int": "int", "qint32": "int", "qint64": "int64", "double": "double", "float": "float",
    "QString": "string", "QByteArray": "bytes", "QStringList": "strings", "QVariantMap": "varmap",
    "QSize": "size", "QColor": "color", "QVariant": "variant", "QPixmap": "picture",
}
# The forms of their own (form<Write, Read>, argVia<Put, Take>, childVia<Put, Take>, by the writing
# function's name) and what they put on the wire
OWN_FORMS = {
    "pointRectArg": "string",      # a quadrilateral as its eight numbers' text
    "invokeFlagValue": "bool",     # the invoke type as a flag
    "coverBytes": "bytes",         # a picture as PNG bytes
    "writeRecords": "list",        # records as element packs of a list
    "writePackInRecord": "record",  # a pack as a record's one child
    "writeScreenGuids": "list",    # GUIDs as a list, left out when none
    "writeRecordPack": "record",   # a file record's pack
    "writePictures": "map",        # pictures (PNG bytes) by GUID, as a string map's entries
    "writeItems": "list",          # shared records, two levels
    "writeFade": "int64",          # a fade length, left out when unset
    "writeExtra": "map",           # a string map
    "writeEffectParams": "list",   # effect parameters as a list
    "writeFileRecords": "list",    # file records as element packs of a list
    "writeEffect": "pack",         # an effect's pack as a child
    "writeChildPack": "pack",      # a record's pack as a child
    "sentEffect": "pack",          # an effect's pack as a child
}
ENTRY = re.compile(r"\bZCMD::(\w+)\s*(?:<\s*([^()]*?)\s*>)?\s*\(\s*(-?[\w:]+)\s*,\s*&\s*([\w:]+?)::(\w+)\s*\)")
# Named positions: constants and enumerators of the headers
CONSTANT = re.compile(r"\bconstexpr\s+int\s+(\w+)\s*=\s*(-?\d+)\s*;")
ENUM = re.compile(r"\benum\s+(?:class\s+)?\w*\s*(?::\s*\w+\s*)?\{([^}]*)\}")
ENUMERATOR = re.compile(r"(\w+)\s*=\s*(-?\d+)")
BASE_LIST = re.compile(r"\b(\w+)(?:<[^()]*>)?::fields\s*\(\s*\)")
FIELDS = re.compile(r"\bstatic\s+constexpr\s+auto\s+fields\s*\(\s*\)")
CLASS_HEAD = re.compile(r"(?:template\s*<([^>]*)>\s*)?\b(?:class|struct)\s+(?:[A-Z][A-Z0-9_]*\s+)*(\w+)\s*(?:final\s*)?"
                        r"(?::\s*(?:public|protected|private)?\s*([\w:]+)\s*(<[^{;]*>)?)?\s*\{")
MEMBER = re.compile(r"^\s*(?:mutable\s+)?([\w:<>, *]+?)\s+(m_\w+)\s*(?:=[^;]*|\{[^;]*\})?;", re.M)
ROW = re.compile(r"(\d+)\s+([\w:]+)\s*:\s*(.*)")
ARG = re.compile(r"(c?\d+)\s+(\w+)(?:\s+(target|typed))?")


def matching_brace(s, start):
    depth = 0
    for i in range(start, len(s)):
        if s[i] == "{":
            depth += 1
        elif s[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return len(s) - 1


def split_args(text):
    """The top-level comma-separated parts of a template argument list."""
    parts, depth, current = [], 0, ""
    for c in text:
        if c in "<(":
            depth += 1
        elif c in ">)":
            depth -= 1
        if c == "," and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += c
    if current.strip():
        parts.append(current.strip())
    return parts


class Klass:
    def __init__(self, path, line, name, params, base, base_args, body):
        self.path, self.line, self.name = path, line, name
        self.params = [p.split()[-1] for p in split_args(params)] if params else []
        self.base, self.base_args = base.split("::")[-1] if base else None, split_args(base_args[1:-1]) if base_args else []
        self.members = {m.group(2): " ".join(m.group(1).split()) for m in MEMBER.finditer(body)}
        self.entries, self.base_lists, self.own_list = [], [], False
        m = FIELDS.search(body)
        if m:
            self.own_list = True
            start = body.index("{", m.end())
            text = body[start:matching_brace(body, start) + 1]
            self.list_line = line + body.count("\n", 0, m.start())
            self.base_lists = [b.group(1) for b in BASE_LIST.finditer(text)]
            self.entries = [(e.group(1), e.group(2) or "", e.group(3), e.group(5)) for e in ENTRY.finditer(text)]


def read_classes(root):
    classes = {}  # name: [Klass, ...] (one name may stand in several namespaces)
    commands = []
    constants = {}
    for path in check_layers.production_files(root):
        rel = path.replace(os.sep, "/")
        if not rel.endswith(".h") or rel in FRAMEWORK:
            continue
        text = open(os.path.join(root, path), encoding="utf-8", errors="replace").read()
        s = blank(text)
        for m in CONSTANT.finditer(s):
            constants.setdefault(m.group(1), int(m.group(2)))
        for e in ENUM.finditer(s):
            for m in ENUMERATOR.finditer(e.group(1)):
                constants.setdefault(m.group(1), int(m.group(2)))
        if "fields()" not in text and "ZV_COMMAND" not in text:
            continue
        for m in CLASS_HEAD.finditer(s):
            start = m.end() - 1
            body = s[start:matching_brace(s, start) + 1]
            line = s.count("\n", 0, m.start()) + 1
            k = Klass(rel, line, m.group(2), m.group(1), m.group(3), m.group(4), body)
            if not any(other.path == rel and other.name == k.name for other in classes.get(k.name, [])):
                classes.setdefault(k.name, []).append(k)
        for line, name, type_id, _, enclosing in declarations(text):
            commands.append((type_id, name, rel, line))
    for found in classes.values():
        for k in found:
            resolved = []
            for kind, template, position, member in k.entries:
                name = position.split("::")[-1]
                value = position if re.fullmatch(r"-?\d+", position) else constants.get(name)
                resolved.append((kind, template, str(value) if value is not None else f"?{position}", member))
            k.entries = resolved
    return classes, commands


def find(classes, name, near):
    """The class of the name, the one in the file `near` first, else one with a field list."""
    found = classes.get(name, [])
    for k in found:
        if k.path == near:
            return k
    for k in found:
        if k.own_list:
            return k
    return found[0] if found else None


def substitute(type_text, mapping):
    return " ".join(mapping.get(word, word) for word in re.split(r"(\W)", type_text) if word).replace("  ", " ")


def wire_type(kind, template, member_type):
    """The wire type of one entry, or an explanation of why it cannot be told."""
    if kind in ("arg", "target", "typedTarget"):
        t = member_type.replace(" ", "")
        if t.startswith("ZCMD::ZObjectRef<") or t.startswith("ZObjectRef<"):
            return "string", {"arg": None, "target": "target", "typedTarget": "typed"}[kind]
        if kind != "arg":
            return f"a target of the member type {member_type}", None
        return VALUE_TYPES.get(t, f"a member of the type {member_type}, which the check does not know"), None
    if kind == "argAs":
        return VALUE_TYPES.get(template.replace(" ", ""), f"a value written as {template}"), None
    if kind in ("list", "map", "record", "stream"):
        return kind, None
    if kind == "child":
        return "pack", None
    if kind in ("form", "childForm", "argVia", "childVia"):
        writer = split_args(template)[0].lstrip("&").split("::")[-1] if template else ""
        return OWN_FORMS.get(writer, f"a form of its own, {writer or template}, that the check does not know"), None
    return f"a field kind {kind} that the check does not know", None


def declared(classes, name, near, mapping=None, seen=()):
    """{position: (wire type, form, class, line)} of the class's list, following its bases."""
    k = find(classes, name, near)
    if k is None or name in seen:
        return None
    mapping = mapping or {}
    if not k.own_list:
        if not k.base:
            return None
        base = find(classes, k.base, k.path)
        sub = dict(mapping)
        if base is not None:
            for param, arg in zip(base.params, k.base_args):
                sub[param] = substitute(arg, mapping)
        return declared(classes, k.base, k.path, sub, seen + (name,))
    fields = {}
    for base_name in k.base_lists:
        if base_name == name:
            continue
        base = find(classes, base_name, k.path)
        sub = dict(mapping)
        if base is not None and base_name == k.base:
            for param, arg in zip(base.params, k.base_args):
                sub[param] = substitute(arg, mapping)
        inherited = declared(classes, base_name, k.path, sub, seen + (name,))
        if inherited:
            fields.update(inherited)
    for kind, template, position, member in k.entries:
        member_type = substitute(members_of(classes, k, member), mapping)
        wire, form = wire_type(kind, template, member_type)
        child = kind in ("child", "childForm", "childVia")
        fields[("c" if child else "") + position] = (wire, form, k.path, k.list_line)
    return fields


def members_of(classes, k, member, seen=()):
    if k is None or k.name in seen:
        return "?"
    if member in k.members:
        return k.members[member]
    return members_of(classes, find(classes, k.base, k.path), member, seen + (k.name,)) if k.base else "?"


def read_table(path):
    rows = {}
    for number, row in enumerate(open(path, encoding="utf-8"), 1):
        row = row.split("#", 1)[0].strip()
        if not row:
            continue
        m = ROW.fullmatch(row)
        if not m:
            sys.exit(f"command-fields: {path}:{number}: expected 'id Class: position type [form]; ...', got '{row}'")
        args = {}
        for part in filter(None, (p.strip() for p in m.group(3).split(";"))):
            a = ARG.fullmatch(part)
            if not a or a.group(2) not in set(VALUE_TYPES.values()) | {"list", "map", "record", "stream", "pack"}:
                sys.exit(f"command-fields: {path}:{number}: '{part}' is no 'position type [target|typed]'")
            if a.group(1) in args:
                sys.exit(f"command-fields: {path}:{number}: position {a.group(1)} is given twice")
            args[a.group(1)] = (a.group(2), a.group(3))
        type_id = int(m.group(1))
        if type_id in rows:
            sys.exit(f"command-fields: {path}:{number}: type id {type_id} is given twice")
        rows[type_id] = (m.group(2), args, number)
    return rows


def describe(wire, form):
    return wire + (f" {form}" if form else "")


def check(args):
    root = os.path.abspath(args.root)
    table_path = args.table or os.path.join(root, "scripts", "command-args.txt")
    allow_path = args.allow or os.path.join(root, "scripts", "command-args-allow.txt")
    table = read_table(table_path)
    allowed = check_layers.read_reason_list(allow_path, r"(\d+)\s+(c?\d+)\s*:\s*(\S.*)", "'id position: reason'",
                                            "command-fields")
    used = set()
    classes, commands = read_classes(root)
    failures = []
    table_rel = os.path.relpath(table_path, root)
    named = set()

    def fault(type_id, position, text, place):
        key = (str(type_id), position)
        if key in allowed:
            used.add(key)
        else:
            failures.append(f"{place}: {text}")

    for type_id, name, path, line in sorted(commands):
        named.add(type_id)
        if type_id not in table:
            failures.append(f"{path}:{line}: {name} ({type_id}) has no row in {table_rel}")
            continue
        row_name, wanted, _ = table[type_id]
        if row_name.split("::")[-1] != name:
            failures.append(f"{path}:{line}: type id {type_id} is {name} here and {row_name} in {table_rel}")
        fields = declared(classes, name, path)
        if fields is None:
            failures.append(f"{path}:{line}: {name} ({type_id}): no field list found")
            continue
        unknown = [p for p in fields if "?" in p]
        for position in unknown:
            failures.append(f"{fields[position][2]}:{fields[position][3]}: {name} ({type_id}): the position "
                            f"{position.replace('?', '')} is no number or named constant the check finds")
            del fields[position]
        for position in sorted(set(fields) | set(wanted), key=lambda p: (p.startswith("c"), int(p.lstrip("c")))):
            place = f"{fields[position][2]}:{fields[position][3]}" if position in fields else f"{path}:{line}"
            label = f"{name} ({type_id}) position {position}"
            if position not in fields:
                fault(type_id, position, f"{label}: the table gives {describe(*wanted[position])}, the list has none",
                      place)
            elif position not in wanted:
                fault(type_id, position, f"{label}: the list declares {describe(*fields[position][:2])}, the table "
                      "gives none", place)
            elif fields[position][:2] != wanted[position]:
                fault(type_id, position, f"{label}: the list declares {describe(*fields[position][:2])}, the table "
                      f"gives {describe(*wanted[position])}", place)
    for type_id, (row_name, _, number) in sorted(table.items()):
        if type_id not in named:
            failures.append(f"{table_rel}:{number}: {row_name} ({type_id}) is declared by no command")
    for key, number in sorted(allowed.items(), key=lambda item: item[1]):
        if key not in used:
            failures.append(f"{os.path.relpath(allow_path, root)}:{number}: '{key[0]} {key[1]}' lets no departure "
                            "pass: remove the line")
    for failure in failures:
        print(failure)
    if failures:
        print(f"command-fields: {len(failures)} fault(s)")
        return 1
    print(f"command-fields: {len(commands)} commands, each field list as the argument table gives it "
          f"({len(used)} departures named with their reason)")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(HERE), help="the tree to check")
    parser.add_argument("--table", help="the argument table (default ROOT/scripts/command-args.txt)")
    parser.add_argument("--allow", help="departures with their reason (default ROOT/scripts/command-args-allow.txt)")
    return check(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
