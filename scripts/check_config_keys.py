#!/usr/bin/env python3
"""Lists every settings key that production code writes and reads, and refuses a key read under a
name nothing writes, or written under a name nothing reads.

Two stores hold the settings: the configuration store (ZConfiger: its typed getters,
configVariant, setConfigValue, setTransientValue, the settings command CmdImpl::GlobalCtrl::
SysSetting whose map it stores, and the defaults table platform/zconfig/zconfigdefaults.cpp) and
the per-user store (ZFileIniManager::getValue and setValue, and a QSettings opened on the per-user
file "Zorvane Vox"). A key written to one store and read from the other is a key of neither.

A key is found where it is named: a literal, a constant that holds one (the shared names of
platform/zconfig/zconfigkeys.h: ZConfigKey for the configuration store, ZUserKey for the per-user
store, or a constant of the file), a local variable set from one, a row of a table that a loop or
an index walks, or the argument of a function that hands its parameter on to a store (a wrapper,
found by following the parameter). A literal with "%1" and .arg() names every key it can make.

Faults, each with its file and line:
- a key read from a store that nothing writes there, unless the allow-list says why;
- a key written to a store that nothing reads there, unless the allow-list says why;
- a default of the table that nothing reads;
- a name of ZUserKey used with the configuration store, or of ZConfigKey with the per-user store;
- a key of the settings a master pushes to its hosts (PUSH_LISTS) that a host the settings command
  goes to does not take: its sync role in the defaults table has no bit the receiving host's role
  takes (read from the command's attributes, the command manager's acceptance and the command's
  own filter);
- an allow-list line that excuses nothing any more (the list only shrinks).

The allow-list (scripts/config-keys-allow.txt) has lines "<store> <key>: <case>: <reason>", store
"config" or "user", case "read only", "written only" or "default only", and a reason in words.
--list prints every key with its writers and readers.
Production code is everything outside tests/, bench/, fuzz/ and the build folders.
"""
import argparse
import bisect
import os
import re
import sys

import check_layers
from check_message_ids import closing

DEFAULTS_FILE = "platform/zconfig/zconfigdefaults.cpp"
KEYS_FILE = "platform/zconfig/zconfigkeys.h"
CASES = ("read only", "written only", "default only")
# The settings a master pushes to its hosts after a synchronisation: the map a function of the file
# builds and returns, handed to the settings command there. Each key must be taken by every host
# the command goes to.
PUSH_LISTS = (("model/project/document/zprojectsync.cpp", "pushedSettings"),)
# Who takes a pushed key: the settings command's attributes (the hosts it goes to), the command
# manager's acceptance of a received command by this host's role, the settings command's own
# filter (which sync-role bit a host of a role takes) and the sync roles of the defaults table
COMMAND_HEADER = "actions/commands/zsyssetting.h"
COMMAND_SOURCE = "actions/commands/zsyssetting.cpp"
COMMAND_BITS = "base/core/zcommandbase.h"
COMMAND_MANAGER = "base/core/zcommandmanager.cpp"
DEFAULTS_HEADER = "platform/zconfig/zconfigdefaults.h"
HOST_NAMES = {4: "backup", 8: "slave", 16: "display"}

CONFIG_READERS = {
    "getConfigString": "String", "getConfigInt": "Int", "getConfigBool": "Bool", "getConfigInt64": "Int64",
    "getConfigDouble": "Double", "getConfigByteArray": "ByteArray", "getConfigSize": "Size",
    "configVariant": "variant", "getConfigValue": "enum",
}
CONFIG_WRITERS = {"setConfigValue": "direct", "setTransientValue": "transient"}
# The settings command and the calls that queue one with their map
COMMAND_SINKS = ("SysSetting", "sysSetting", "requestSysSetting", "DevSetting")
WRAPPERS = ("QStringLiteral", "QLatin1String", "QLatin1Literal", "QString::fromLatin1", "QString::fromUtf8",
            "QString::fromLocal8Bit", "QString::fromStdString", "QString", "QByteArray")
LITERAL = re.compile(r'(?:u8|u|L|U)?"((?:[^"\\\n]|\\.)*)"')
IDENT = re.compile(r"[A-Za-z_]\w*")
QUALIFIED = re.compile(r"(?:::)?[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*")
KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "static_assert"}


TOKENS = re.compile(r'//[^\n]*|/\*.*?(?:\*/|\Z)|(?<![\w])R"([^(\s]*)\((?:.|\n)*?\)\1"|"(?:[^"\\\n]|\\.)*"?|\'(?:[^\'\\\n]|\\.)*\'?', re.S)


def strip_comments(text):
    """Two texts of the same length and lines: comments blanked (literals kept), and comments and the
    insides of literals blanked (for finding parentheses and braces)."""
    keep, code = [], []
    last = 0
    for m in TOKENS.finditer(text):
        token = m.group(0)
        # a digit separator (1'000) is no character literal
        if token[0] == "'" and m.start() > 0 and text[m.start() - 1].isalnum() and m.end() < len(text) \
                and text[m.start() + 1:m.start() + 2].isalnum():
            continue
        keep.append(text[last:m.start()])
        code.append(text[last:m.start()])
        if token.startswith("//") or token.startswith("/*"):
            blank = re.sub(r"[^\n]", " ", token)
            keep.append(blank)
            code.append(blank)
        else:
            keep.append(token)
            quote = token.index('"') if token.startswith("R") else 0
            inner = token[quote + 1:-1] if len(token) > quote + 1 and token[-1] == token[quote] else token[quote + 1:]
            tail = token[quote + 1 + len(inner):]
            code.append(token[:quote + 1] + re.sub(r"[^\n]", " ", inner) + tail)
        last = m.end()
    keep.append(text[last:])
    code.append(text[last:])
    return "".join(keep), "".join(code)


def split_top(code, start, end):
    """(begin, end) of the comma-separated parts of code[start:end] at depth 0."""
    parts, depth, begin = [], 0, start
    for j in range(start, end):
        ch = code[j]
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        elif ch == "<" and re.match(r"\w", code[j - 1:j] or " ") and re.match(r"[\w:]+\s*(?:\*|&)*\s*>", code[j + 1:j + 60]):
            # a template's argument list, as QPair<QString, int>
            close = code.find(">", j)
            if 0 < close < end:
                continue
        elif ch == "," and depth == 0:
            parts.append((begin, j))
            begin = j + 1
    if code[begin:end].strip():
        parts.append((begin, end))
    return parts


class Source:
    def __init__(self, path, text):
        self.path = path
        self.text, self.code = strip_comments(text)
        self.lines = [0]
        for m in re.finditer("\n", self.text):
            self.lines.append(m.end())
        self._functions = None
        self._starts = None
        self._namespaces = None
        self.family = (os.path.dirname(path), os.path.basename(path).split(".")[0].split("_")[0])

    def line(self, pos):
        lo, hi = 0, len(self.lines)
        while lo + 1 < hi:
            mid = (lo + hi) // 2
            if self.lines[mid] <= pos:
                lo = mid
            else:
                hi = mid
        return lo + 1

    def functions(self):
        """(name, qualified name, parameter names, body start, body end) of every function body, a
        lambda's under the name it is given ("" for none), in the order of their bodies."""
        if self._functions is not None:
            return self._functions
        found = []
        code = self.code
        for m in re.finditer(r"\{", code):
            b = m.start()
            head = code[max(0, b - 600):b].rstrip()
            head = re.sub(r"(\b(const|override|noexcept|final|mutable)\b\s*|->\s*[\w:<>,\s*&]+?\s*)+$", "", head).rstrip()
            # a constructor's initialiser list: "Name(...) : a(x), b(y) {"
            init = re.search(r"\)\s*:(?!:)[^;{}?]*$", head)
            if init:
                head = head[:init.start() + 1]
            if not head.endswith(")"):
                continue
            d, q = 0, len(head) - 1
            while q >= 0:
                if head[q] == ")":
                    d += 1
                elif head[q] == "(":
                    d -= 1
                    if d == 0:
                        break
                q -= 1
            if q < 0:
                continue
            before = head[:q].rstrip()
            if before.endswith("]"):
                # a lambda: "name = [..](..) {" or one handed on at once
                intro = before.rfind("[")
                named = re.search(r"(\w+)\s*=\s*$", before[:intro]) if intro >= 0 else None
                qualified = named.group(1) if named else ""
            else:
                name = re.search(r"((?:[A-Za-z_~][\w]*::)*[A-Za-z_~][\w]*)\s*$", before)
                if not name or name.group(1).split("::")[-1] in KEYWORDS or before[:name.start()].rstrip().endswith("."):
                    continue
                qualified = name.group(1)
            params = []
            for part in re.split(r",(?![^<]*>)", head[q + 1:-1]):
                part = part.split("=")[0].strip()
                pm = re.search(r"([A-Za-z_]\w*)\s*(?:\[\s*\])?$", part)
                params.append(pm.group(1) if pm and part != pm.group(1) else "")
            e = closing(code, b, "{", "}")
            if e < 0:
                continue
            found.append((qualified.split("::")[-1], qualified, params, b, e))
        self._functions = found
        return found

    def functions_at(self, pos):
        """The function bodies holding pos, the innermost first."""
        functions = self.functions()
        if self._starts is None:
            self._starts = [f[3] for f in functions]
        chain = []
        for i in range(bisect.bisect_left(self._starts, pos) - 1, -1, -1):
            if functions[i][4] > pos:
                chain.append(functions[i])
        return chain

    def namespace_at(self, pos):
        """The names of the namespaces that hold pos, outermost first, joined by "::"."""
        if self._namespaces is None:
            self._namespaces = []
            for m in re.finditer(r"\bnamespace\s+(\w+)\s*\{", self.code):
                e = closing(self.code, m.end() - 1, "{", "}")
                self._namespaces.append((m.group(1), m.start(), e if e > 0 else len(self.code)))
        return "::".join(n for n, b, e in self._namespaces if b < pos < e)

    def function_at(self, pos):
        """The innermost named function body holding pos (a lambda in it counts as its part)."""
        for f in self.functions_at(pos):
            if f[0]:
                return f
        return None


class Access:
    def __init__(self, store, key, kind, how, path, line, pattern=False, name=None):
        self.store, self.key, self.kind, self.how = store, key, kind, how
        self.path, self.line, self.pattern, self.name = path, line, pattern, name

    def where(self):
        return f"{self.path}:{self.line}"


def literal_value(text):
    m = LITERAL.fullmatch(text.strip())
    if m:
        return m.group(1)
    parts = [p for p in re.split(r"\s+", text.strip()) if p]
    if len(parts) > 1 and all(LITERAL.fullmatch(p) for p in parts):
        return "".join(LITERAL.fullmatch(p).group(1) for p in parts)
    return None


class Tree:
    def __init__(self, root, files):
        self.root = root
        self.sources = {path: Source(path, open(os.path.join(root, path), encoding="utf-8", errors="replace").read())
                        for path in files}
        self.constants = {}       # name -> {path: value}
        self.shared = {}          # "ZConfigKey::X" -> value
        self.key_makers = {}      # function name -> parameter index, literal value or ("pattern", text)
        self.tables = {}          # (path, name) -> (start, end) of the brace list
        self.struct_fields = {}   # path -> {field: index}
        for source in self.sources.values():
            self.scan_declarations(source)

    def scan_declarations(self, s):
        code, text = s.code, s.text
        # The shared names: "ZConfigKey::EnableZAR" and the like
        if s.path == KEYS_FILE:
            for m in re.finditer(r"\bnamespace\s+(\w+)\s*\{", code):
                e = closing(code, m.end() - 1, "{", "}")
                for c in re.finditer(r"\bchar\s+(\w+)\s*\[\s*\]\s*=\s*(\"[^\"]*\")", text[m.end():e]):
                    self.shared[f"{m.group(1)}::{c.group(1)}"] = literal_value(c.group(2))
        const = re.compile(
            r"\b(?:const|constexpr)\s+(?:char\s*(?:const\s*)?\*?\s*(?:const\s+)?|QString\s+|QLatin1String\s+|auto\s+)"
            r"(\w+)\s*(?:\[\s*\d*\s*\])?\s*(?:=\s*|\(|\{)\s*((?:QStringLiteral|QLatin1String)\s*\(\s*)?(\"(?:[^\"\\\n]|\\.)*\")")
        for m in const.finditer(text):
            # Constants of the file or of a class; a function's own locals are its bindings
            if s.functions_at(m.start()):
                continue
            self.constants.setdefault(m.group(1), {})[s.path] = literal_value(m.group(3))
        # Functions that make a key from their parameter or give a fixed one
        for name, qualified, params, b, e in s.functions():
            body = text[b + 1:e].strip()
            r = re.fullmatch(r"return\s+(.+?);", body, re.S)
            if not r:
                continue
            expr = r.group(1).strip()
            inner = unwrap(expr)
            pattern = re.fullmatch(r'(?:(?:QStringLiteral|QLatin1String|QString)\s*\(\s*)?("(?:[^"\\\n]|\\.)*")\s*\)?\s*\.arg\s*\(.*\)', inner, re.S)
            if inner in params and inner:
                self.key_makers[name] = params.index(inner)
            elif literal_value(inner) is not None:
                self.key_makers[name] = literal_value(inner)
            elif pattern and "%1" in pattern.group(1):
                self.key_makers[name] = ("pattern", literal_value(pattern.group(1)))
            elif IDENT.fullmatch(inner) and inner in self.constants:
                values = set(self.constants[inner].values())
                if len(values) == 1:
                    self.key_makers[name] = values.pop()
        # Tables: "Name[] = {" and "Name[N] = {"
        for m in re.finditer(r"\b(\w+)\s*\[\s*\w*\s*\]\s*=\s*\{", code):
            e = closing(code, m.end() - 1, "{", "}")
            if e > 0:
                self.tables[(s.path, m.group(1))] = (m.end() - 1, e)
        fields = {}
        for m in re.finditer(r"\bstruct\s+\w+\s*\{([^{}]*)\}", code):
            names = re.findall(r"(\w+)\s*(?:=[^;]*)?;", m.group(1))
            for index, field in enumerate(names):
                fields.setdefault(field, index)
        self.struct_fields[s.path] = fields

    def constant(self, name, path):
        if name in self.shared:
            return self.shared[name]
        last = name.split("::")[-1]
        values = self.constants.get(last)
        if not values:
            return None
        if path in values:
            return values[path]
        stem = os.path.splitext(path)[0]
        for other, value in values.items():
            if os.path.splitext(other)[0] == stem:
                return value
        distinct = set(values.values())
        return distinct.pop() if len(distinct) == 1 else None


def unwrap(expr):
    expr = expr.strip()
    changed = True
    while changed:
        changed = False
        for w in WRAPPERS:
            if expr.startswith(w):
                rest = expr[len(w):].lstrip()
                if rest.startswith("(") and closing(rest, 0) == len(rest) - 1:
                    expr = rest[1:-1].strip()
                    changed = True
                    break
        if expr.startswith("(") and closing(expr, 0) == len(expr) - 1:
            expr = expr[1:-1].strip()
            changed = True
    return expr


class Checker:
    def __init__(self, tree):
        self.tree = tree
        self.accesses = []
        self.unresolved = 0
        self.misused = []
        # name -> list of (parameter index, store, kind, how, origin); the store's own calls first
        self.sinks = {}
        for name, kind in CONFIG_READERS.items():
            self.sinks[name] = [(0, "config", "read", kind, None)]
        for name, how in CONFIG_WRITERS.items():
            self.sinks[name] = [(0, "config", "write", how, None)]
        self.sinks["ZFileIniManager::getValue"] = [(0, "user", "read", "per-user", None)]
        self.sinks["ZFileIniManager::setValue"] = [(0, "user", "write", "per-user", None)]
        self.sync_roles = {}      # key -> (sync-role expression of its default row, line)
        self.pushed = []          # (key, path, line) of each key a master pushes to its hosts
        self.push_faults = []
        self.own = {"platform/zconfig/zconfiger.h", "platform/zconfig/zconfiger.cpp", "base/core/zconfigergetters.cpp",
                    "base/core/zfileinimanager.h", "base/core/zfileinimanager.cpp"}

    # Resolution of a key expression: a list of (value, is pattern, shared name) or None
    def resolve(self, s, start, end, depth=0):
        text = s.text[start:end]
        expr = unwrap(text)
        if not expr or depth > 6:
            return None
        offset = start + text.find(expr) if expr in text else start
        value = literal_value(expr)
        if value is not None:
            return [(value, False, None)]
        m = re.fullmatch(r'(?:(?:QStringLiteral|QLatin1String|QString)\s*\(\s*)?("(?:[^"\\\n]|\\.)*")\s*\)?\s*\.arg\s*\(.*\)', expr, re.S)
        if m and "%1" in m.group(1):
            return [(literal_value(m.group(1)), True, None)]
        if QUALIFIED.fullmatch(expr):
            if expr in self.tree.shared:
                return [(self.tree.shared[expr], False, expr)]
            if any(expr in f[2] for f in s.functions_at(offset)):
                return None
            bound = self.local_binding(s, offset, expr)
            if bound is not None:
                return bound
            value = self.tree.constant(expr, s.path)
            if value is not None:
                return [(value, False, None)]
            return None
        m = re.fullmatch(r"([A-Za-z_][\w:]*)\s*\[[^\]]*\]\s*(?:(?:\.|->)\s*(\w+))?", expr)
        if m:
            return self.table_rows(s, offset, m.group(1), m.group(2))
        m = re.fullmatch(r"([A-Za-z_]\w*)\s*(?:\.|->)\s*(\w+)", expr)
        if m:
            return self.loop_rows(s, offset, m.group(1), m.group(2))
        m = re.fullmatch(r"((?:[A-Za-z_]\w*::)*([A-Za-z_]\w*))\s*\((.*)\)", expr, re.S)
        if m and m.group(2) in self.tree.key_makers:
            maker = self.tree.key_makers[m.group(2)]
            if isinstance(maker, str):
                return [(maker, False, None)]
            if isinstance(maker, tuple):
                return [(maker[1], True, None)]
            open_at = s.text.find("(", offset + len(m.group(1)))
            close = closing(s.code, open_at)
            parts = split_top(s.code, open_at + 1, close)
            if maker < len(parts):
                return self.resolve(s, parts[maker][0], parts[maker][1], depth + 1)
        return None

    def local_binding(self, s, pos, name):
        """Values of a local variable or loop variable named name, seen from pos."""
        chain = s.functions_at(pos)
        if not chain:
            return None
        f = chain[-1]
        body_start = f[3]
        code, text = s.code, s.text
        # A range-for over a list or a table: "for (... name : {..})", "for (... name : Table)"; of
        # the loops that hold pos and bind the name, the innermost (the last to begin)
        loop = None
        for m in re.finditer(r"\bfor\s*\(", code[body_start:pos]):
            open_at = body_start + m.end() - 1
            close = closing(code, open_at)
            if close < 0 or not (pos <= close or self.inside_loop(code, close, pos)):
                continue
            head = code[open_at + 1:close]
            colon = re.search(r"(?<!:):(?!:)", head)
            if not colon:
                continue
            decl = head[:colon.start()]
            binding = re.search(r"\[([^\]]*)\]\s*$", decl)
            names = [n.strip() for n in binding.group(1).split(",")] if binding else [re.findall(r"\w+", decl)[-1]]
            if name not in names:
                continue
            loop = (open_at, close, colon, names.index(name) if binding else None)
        if loop is not None:
            open_at, close, colon, field = loop
            source_start = open_at + 1 + colon.end()
            source = text[source_start:close].strip()
            if source.startswith("{"):
                b = code.find("{", source_start)
                return self.rows(s, b, closing(code, b, "{", "}"), field)
            return self.table_rows(s, pos, source.strip(), None, field)
        # The last assignment of a local variable before pos
        last = None
        for m in re.finditer(r"(?<![\w.>])" + re.escape(name) + r"\s*=(?!=)\s*", code[body_start:pos]):
            last = body_start + m.end()
        if last is None:
            return None
        end = code.find(";", last)
        if end < 0 or end > pos:
            return None
        return self.resolve(s, last, end, 1)

    @staticmethod
    def inside_loop(code, close, pos):
        b = close + 1
        while b < len(code) and code[b].isspace():
            b += 1
        if b < len(code) and code[b] == "{":
            e = closing(code, b, "{", "}")
            return b < pos < e
        return code.find(";", b) >= pos

    def table_rows(self, s, pos, name, member, field=None):
        name = name.split("::")[-1]
        # A local alias of a table: "order = zglobalsetgeneralsetpage::CollectOrder"
        chain = s.functions_at(pos)
        f = chain[-1] if chain else None
        if f:
            alias = None
            for m in re.finditer(r"(?<![\w.>])" + re.escape(name) + r"\s*=\s*([\w:]+)\s*;", s.code[f[3]:pos]):
                alias = m.group(1)
            if alias:
                name = alias.split("::")[-1]
        span = self.tree.tables.get((s.path, name))
        if not span:
            return None
        if member is not None:
            field = {"first": 0, "second": 1}.get(member, self.tree.struct_fields.get(s.path, {}).get(member))
        return self.rows(s, span[0], span[1], field)

    def loop_rows(self, s, pos, variable, member):
        chain = s.functions_at(pos)
        if not chain:
            return None
        f = chain[-1]
        table = None
        for m in re.finditer(r"\bfor\s*\(([^;]*?)\b" + re.escape(variable) + r"\s*:\s*([\w:]+)\s*\)", s.code[f[3]:pos]):
            # the innermost loop that holds pos
            if self.inside_loop(s.code, f[3] + m.end() - 1, pos):
                table = m.group(2)
        return self.table_rows(s, pos, table, member) if table else None

    def rows(self, s, b, e, field):
        """The key of each row of the brace list: the row itself, or its field."""
        values = []
        for rb, re_ in split_top(s.code, b + 1, e):
            row = s.text[rb:re_].strip()
            if row.startswith("{") and field is not None:
                inner_b = s.text.find("{", rb)
                parts = split_top(s.code, inner_b + 1, closing(s.code, inner_b, "{", "}"))
                if field < len(parts):
                    row = s.text[parts[field][0]:parts[field][1]].strip()
            elif row.startswith("{"):
                inner_b = s.text.find("{", rb)
                parts = split_top(s.code, inner_b + 1, closing(s.code, inner_b, "{", "}"))
                row = s.text[parts[0][0]:parts[0][1]].strip() if parts else ""
            value = literal_value(unwrap(row))
            if value is None and unwrap(row) in self.tree.shared:
                values.append((self.tree.shared[unwrap(row)], False, unwrap(row)))
                continue
            if value is None:
                return None
            values.append((value, False, None))
        return values or None

    def record(self, s, pos, store, kind, how, resolved, via=None):
        for value, pattern, shared in resolved:
            if shared:
                space = shared.split("::")[0]
                if (space == "ZUserKey") != (store == "user"):
                    self.misused.append(f"{s.path}:{s.line(pos)}: {shared} names a key of the "
                                        f"{'per-user' if space == 'ZUserKey' else 'configuration'} store, "
                                        f"used with the {'per-user' if store == 'user' else 'configuration'} store")
            self.accesses.append(Access(store, value, kind, how if not via else f"{how} via {via}", s.path,
                                        s.line(pos), pattern, shared))

    def calls(self, s, name, origin=None):
        """(start of the name, open parenthesis) of each call of the sink name in the file. A store
        function is called under any qualification; a function of the tree that hands a key on
        (origin: its file and full name) by its qualified name anywhere, unqualified in the files
        of its own name (zorvanewindow_commands.cpp beside zorvanewindow.cpp)."""
        last = name.split("::")[-1]
        if last not in s.code:
            return
        if origin is None:
            pattern = r"(?<![\w~])" + (re.escape(name) if "::" in name else r"(?:[\w:]*::)?" + re.escape(last))
        else:
            pattern = r"(?<![\w~:.>])((?:\w+::)*)" + re.escape(last)
        for m in re.finditer(pattern + r"\s*(?:<[^<>()]*>)?\s*\(", s.code):
            before = s.code[max(0, m.start() - 12):m.start()]
            if re.search(r"\b(?:void|bool|int|QString|QVariant|QSize|auto|double|qint64|QByteArray|static)\s*[&*]?\s*$", before):
                continue
            if origin is not None:
                path, full = origin
                qualifier = m.group(1)
                if qualifier:
                    if not ("::" + full).endswith("::" + qualifier + last):
                        continue
                elif s.family != self.tree.sources[path].family:
                    continue
            yield m.start(), m.end() - 1

    def scan(self):
        for s in self.tree.sources.values():
            self.scan_user_settings(s)
            self.scan_command_maps(s)
        self.scan_defaults()
        self.scan_push_lists()
        done = set()
        changed = True
        while changed:
            changed = False
            for name in list(self.sinks):
                for index, store, kind, how, origin in list(self.sinks[name]):
                    signature = (name, index, store, kind, origin)
                    if signature in done:
                        continue
                    done.add(signature)
                    for s in self.tree.sources.values():
                        if s.path in self.own:
                            continue
                        for start, open_at in self.calls(s, name, origin):
                            if self.call_site(s, start, open_at, name, index, store, kind, how):
                                changed = True

    def call_site(self, s, start, open_at, name, index, store, kind, how):
        close = closing(s.code, open_at)
        if close < 0:
            return False
        parts = split_top(s.code, open_at + 1, close)
        if index >= len(parts):
            return False
        a, b = parts[index]
        resolved = self.resolve(s, a, b)
        if resolved:
            via = None if name in self.base_sinks() else name.split("::")[-1]
            self.record(s, a, store, kind, how, resolved, via)
            return False
        f = self.handing_on(s, start, unwrap(s.text[a:b]))
        if f:
            # The enclosing function hands its parameter on: it is a store call too
            entry = self.wrapper_entry(s, f, unwrap(s.text[a:b]), store, kind, how)
            if entry[1] not in self.sinks.setdefault(entry[0], []):
                self.sinks[entry[0]].append(entry[1])
                return True
            return False
        self.unresolved += 1
        return False

    @staticmethod
    def wrapper_entry(s, f, parameter, store, kind, how):
        """(name, sink entry) of the function f that hands its parameter on to a store."""
        namespace = s.namespace_at(f[3])
        full = (namespace + "::" if namespace else "") + f[1]
        return f[0], (f[2].index(parameter), store, kind, how, (s.path, full))

    @staticmethod
    def handing_on(s, pos, expr):
        """The named function (or named lambda) whose parameter expr is, seen from pos; None when
        expr is no parameter or one of a lambda without a name."""
        if not IDENT.fullmatch(expr or ""):
            return None
        for f in s.functions_at(pos):
            if expr in f[2]:
                return f if f[0] else None
        return None

    @staticmethod
    def base_sinks():
        return set(CONFIG_READERS) | set(CONFIG_WRITERS) | {"ZFileIniManager::getValue", "ZFileIniManager::setValue"}

    def scan_user_settings(self, s):
        """A QSettings on the per-user file: its value() reads, its setValue() writes."""
        for m in re.finditer(r"\bQSettings\s+(\w+)\s*\(\s*QSettings::IniFormat\s*,\s*QSettings::UserScope\s*,", s.code):
            close = closing(s.code, s.code.find("(", m.start()))
            if "Zorvane Vox" not in s.text[m.end():close]:
                continue
            f = s.function_at(m.start())
            end = f[4] if f else len(s.code)
            for c in re.finditer(r"\b" + m.group(1) + r"\s*\.\s*(value|setValue)\s*\(", s.code[m.end():end]):
                open_at = m.end() + c.end() - 1
                close = closing(s.code, open_at)
                parts = split_top(s.code, open_at + 1, close)
                if not parts:
                    continue
                resolved = self.resolve(s, *parts[0])
                kind = "read" if c.group(1) == "value" else "write"
                if resolved:
                    self.record(s, parts[0][0], "user", kind, "per-user", resolved)
                elif self.handing_on(s, open_at, unwrap(s.text[parts[0][0]:parts[0][1]])):
                    g = self.handing_on(s, open_at, unwrap(s.text[parts[0][0]:parts[0][1]]))
                    name, entry = self.wrapper_entry(s, g, unwrap(s.text[parts[0][0]:parts[0][1]]), "user", kind, "per-user")
                    self.sinks.setdefault(name, []).append(entry)
                else:
                    self.unresolved += 1

    def scan_command_maps(self, s):
        """Keys of the settings command's map: a map written in its call, or a map of the function
        that goes to the command (or, in a settings page, the changed settings it collects)."""
        code = s.code
        for name, qualified, params, b, e in s.functions():
            body = code[b:e]
            maps = set()
            for sink in COMMAND_SINKS:
                for m in re.finditer(r"(?<![\w])" + sink + r"\s*(?:>\s*::\s*create\s*)?\(", body):
                    open_at = b + m.end() - 1
                    close = closing(code, open_at)
                    inner = code[open_at + 1:close].strip()
                    if re.fullmatch(r"\w+", inner):
                        maps.add(inner)
                        continue
                    brace = code.find("{", open_at)
                    if 0 <= brace < close:
                        self.map_literal(s, brace, f"{sink} map")
            for m in re.finditer(r"\b(?:getChangedSettings|collect\w*)\s*\(\s*(\w+)\s*\)", body):
                maps.add(m.group(1))
            # A settings page's contract: the changed settings it collects into the caller's map
            if name in ("getChangedSettings", "getParam") or re.fullmatch(r"collect\w*", name):
                for p in params:
                    if re.search(r"QVariantMap\s*[&*]\s*" + p + r"\b", code[max(0, b - 600):b]):
                        maps.add(p)
                for m in re.finditer(r"\b(\w+)\s*=\s*static_cast\s*<\s*QVariantMap\s*\*\s*>", body):
                    maps.add(m.group(1))
            for variable in maps:
                for key in self.map_keys(s, b, e, variable):
                    resolved = self.resolve(s, *key)
                    if resolved:
                        self.record(s, key[0], "config", "write", "settings command", resolved)
                    else:
                        self.wrapper_of_map(s, key)

    @staticmethod
    def map_keys(s, b, e, variable):
        """(start, end) of each key put into the map variable in code[b:e]: "insert(key, ..)" or
        "[key] = .."."""
        code = s.code
        keys = []
        for m in re.finditer(r"\b" + variable + r"\s*(?:(?:\.|->)\s*insert\s*\(|\[)", code[b:e]):
            open_at = b + m.end() - 1
            if code[open_at] == "[":
                close = closing(code, open_at, "[", "]")
                if not re.match(r"\s*=(?!=)", code[close + 1:close + 4]):
                    continue
                keys.append((open_at + 1, close))
            else:
                parts = split_top(code, open_at + 1, closing(code, open_at))
                if parts:
                    keys.append(parts[0])
        return keys

    def wrapper_of_map(self, s, key):
        expr = unwrap(s.text[key[0]:key[1]])
        f = self.handing_on(s, key[0], expr)
        if f:
            name, entry = self.wrapper_entry(s, f, expr, "config", "write", "settings command")
            self.sinks.setdefault(name, []).append(entry)
        else:
            self.unresolved += 1

    def map_literal(self, s, brace, how):
        close = closing(s.code, brace, "{", "}")
        inner = s.code[brace + 1:close].strip()
        pairs = []
        if inner.startswith("{"):
            for pb, pe in split_top(s.code, brace + 1, close):
                row_b = s.code.find("{", pb)
                if row_b < 0 or row_b >= pe:
                    continue
                parts = split_top(s.code, row_b + 1, closing(s.code, row_b, "{", "}"))
                if parts:
                    pairs.append(parts[0])
        else:
            parts = split_top(s.code, brace + 1, close)
            if len(parts) == 2:
                pairs.append(parts[0])
        for key in pairs:
            resolved = self.resolve(s, *key)
            if resolved:
                self.record(s, key[0], "config", "write", "settings command", resolved)
            else:
                self.wrapper_of_map(s, key)

    def scan_defaults(self):
        s = self.tree.sources.get(DEFAULTS_FILE)
        if not s:
            return
        for m in re.finditer(r"\{\s*(\"(?:[^\"\\\n]|\\.)*\"|[\w:]+)\s*,", s.text):
            token = m.group(1)
            value = literal_value(token) if token.startswith('"') else self.tree.shared.get(token)
            if value is not None:
                self.accesses.append(Access("config", value, "default", "default", s.path, s.line(m.start()),
                                            name=token if not token.startswith('"') else None))
                parts = split_top(s.code, m.start() + 1, closing(s.code, m.start(), "{", "}"))
                roles = s.text[parts[2][0]:parts[2][1]].strip() if len(parts) >= 3 else ""
                self.sync_roles.setdefault(value, (roles, s.line(m.start())))

    def scan_push_lists(self):
        """The keys of each push list, written by the settings command on the hosts it reaches."""
        for path, function in PUSH_LISTS:
            s = self.tree.sources.get(path)
            f = next((f for f in s.functions() if f[0] == function), None) if s else None
            if f is None:
                self.push_faults.append(f"{path}: the settings pushed to the hosts ({function}) are not there any "
                                        "more: say in scripts/check_config_keys.py where the list is")
                continue
            body = s.code[f[3]:f[4]]
            returned = re.findall(r"\breturn\s+(\w+)\s*;", body)
            handed = re.search(r"(?<![\w])(?:" + "|".join(COMMAND_SINKS) + r")\s*\(\s*" + function + r"\s*\(\s*\)\s*\)",
                               s.code)
            if len(set(returned)) != 1 or not handed:
                self.push_faults.append(f"{s.path}:{s.line(f[3])}: {function} should return one map, handed to the "
                                        "settings command in the same file")
                continue
            for key in self.map_keys(s, f[3], f[4], returned[0]):
                resolved = self.resolve(s, *key)
                if not resolved:
                    self.push_faults.append(f"{s.path}:{s.line(key[0])}: a key of the settings pushed to the hosts is "
                                            "made at run time: name it where it is pushed")
                    continue
                self.record(s, key[0], "config", "write", "settings command, pushed", resolved)
                for value, pattern, shared in resolved:
                    self.pushed.append((value, s.path, s.line(key[0])))

    def takers(self):
        """{host role: sync-role bits it takes} for each host role the settings command reaches,
        or a fault text when a piece of that model cannot be read."""
        sources = self.tree.sources

        def body_of(path, function):
            s = sources.get(path)
            f = next((f for f in s.functions() if f[0] == function), None) if s else None
            return s.code[f[3]:f[4]] if f else None

        def enum(path, name):
            s = sources.get(path)
            m = re.search(r"\benum\s+" + name + r"\b[^{]*\{([^}]*)\}", s.code) if s else None
            if not m:
                return None
            values = {}
            for item in split_top(m.group(1), 0, len(m.group(1))):
                row = m.group(1)[item[0]:item[1]].split("=")
                if len(row) == 2:
                    values[row[0].strip()] = row[1].strip()
            return values

        def number(expr, names, depth=0):
            total = 0
            for part in expr.split("|"):
                part = part.strip().split("::")[-1]
                if re.fullmatch(r"0[xX][0-9a-fA-F]+|\d+", part):
                    total |= int(part, 0)
                elif part in names and depth < 4:
                    total |= number(names[part], names, depth + 1)
                else:
                    return None
            return total

        bits = enum(COMMAND_BITS, "RemoteCommandAttribute")
        roles = enum(DEFAULTS_HEADER, "ZConfigSyncRole")
        header = sources.get(COMMAND_HEADER)
        attributes = re.search(r"\battributes\s*\(\s*\)\s*const\s*override\s*\{\s*return\s+([^;]+);",
                               header.code) if header else None
        accepts = body_of(COMMAND_MANAGER, "acceptsFrom")
        filtered = body_of(COMMAND_SOURCE, "syssettingSyncedFor")
        missing = [what for what, part in (
            (f"{COMMAND_BITS} RemoteCommandAttribute", bits), (f"{DEFAULTS_HEADER} ZConfigSyncRole", roles),
            (f"{COMMAND_HEADER} attributes()", attributes), (f"{COMMAND_MANAGER} acceptsFrom", accepts),
            (f"{COMMAND_SOURCE} syssettingSyncedFor", filtered)) if part is None]
        if missing:
            return None, roles, "cannot read " + ", ".join(missing)
        sent = number(attributes.group(1), bits)
        if sent is None:
            return None, roles, f"cannot read the value of {COMMAND_HEADER} attributes()"
        hosts = {}
        for role, bit in re.findall(r"\bcase\s+(\d+)\s*:\s*return\s*\(\s*attributes\s*&\s*([\w:]+)\s*\)", accepts):
            value = number(bit, bits)
            if value is not None and sent & value:
                hosts[int(role)] = 0
        taken = re.findall(r"\bif\s*\(\s*networkRole\s*&\s*(0[xX][0-9a-fA-F]+|\d+)\s*\)\s*wanted\s*\|=\s*(\w+)\s*;",
                           filtered)
        if not hosts or not taken:
            return None, roles, f"cannot read the host roles of {COMMAND_MANAGER} acceptsFrom or {COMMAND_SOURCE} syssettingSyncedFor"
        for role in hosts:
            for mask, name in taken:
                if role & int(mask, 0):
                    hosts[role] |= number(name, roles) or 0
        return hosts, roles, None

    def push_failures(self):
        """A pushed key that a host the settings command goes to does not take."""
        failures = list(self.push_faults)
        if not self.pushed:
            return failures
        hosts, roles, fault = self.takers()
        if fault:
            return failures + [f"{PUSH_LISTS[0][0]}: the settings pushed to the hosts: the check {fault}"]
        def hosts_of(roles_):
            words = [HOST_NAMES.get(r, f"role {r}") for r in roles_]
            return " and ".join(words) if len(words) < 3 else ", ".join(words[:-1]) + " and " + words[-1]

        names = sorted(hosts)
        to = hosts_of(names)
        for key, path, line in self.pushed:
            expr, at = self.sync_roles.get(key, ("", None))
            value = self.number_of_roles(expr, roles)
            where = f"{DEFAULTS_FILE}:{at}" if at else f"no row in {DEFAULTS_FILE}"
            kept = [r for r in names if not (value or 0) & hosts[r]]
            if kept:
                failures.append(f"{path}:{line}: \"{key}\" is pushed to the {to} hosts, and its sync role "
                                f"{expr or 'none'} ({where}) keeps it from the "
                                f"{hosts_of(kept)} hosts")
        return failures

    @staticmethod
    def number_of_roles(expr, roles, depth=0):
        total = 0
        for part in (expr or "0").split("|"):
            part = part.strip()
            if re.fullmatch(r"0[xX][0-9a-fA-F]+|\d+", part):
                total |= int(part, 0)
            elif part in roles and depth < 4:
                total |= Checker.number_of_roles(roles[part], roles, depth + 1)
            else:
                return None
        return total


def matches(a, b):
    if a.pattern == b.pattern:
        return a.key == b.key
    pattern, plain = (a, b) if a.pattern else (b, a)
    regex = re.escape(pattern.key).replace(re.escape("%1"), r"\d+").replace("%1", r"\d+")
    return re.fullmatch(regex, plain.key) is not None


def read_allow_list(path):
    """{(store, key, case): (line number, reason)}."""
    allowed = {}
    if not path or not os.path.exists(path):
        return allowed
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        m = re.fullmatch(r"(config|user)\s+(\S+?):\s*(read only|written only|default only):\s*(.*)", line)
        if not m or not m.group(4).strip():
            sys.exit(f"check-config-keys: {path}:{number}: expected '<config|user> <key>: <read only|written only|"
                     f"default only>: <reason>', got '{line}'")
        entry = (m.group(1), m.group(2), m.group(3))
        if entry in allowed:
            sys.exit(f"check-config-keys: {path}:{number}: '{line}' is listed twice")
        allowed[entry] = (number, m.group(4).strip())
    return allowed


def store_name(store):
    return "the per-user store" if store == "user" else "the configuration store"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the tree to check")
    parser.add_argument("--allow", help="allow-list (default ROOT/scripts/config-keys-allow.txt)")
    parser.add_argument("--list", action="store_true", help="print every key with its writers and readers")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    allow_path = args.allow or os.path.join(root, "scripts", "config-keys-allow.txt")
    allowed = read_allow_list(allow_path)

    tree = Tree(root, check_layers.production_files(root))
    checker = Checker(tree)
    checker.scan()

    keys = {}
    for access in checker.accesses:
        keys.setdefault((access.store, access.key, access.pattern), []).append(access)
    if args.list:
        for (store, key, pattern), found in sorted(keys.items(), key=lambda item: (item[0][1].lower(), item[0][0])):
            print(f"{store} {key}{' (pattern)' if pattern else ''}")
            for kind in ("default", "write", "read"):
                for a in found:
                    if a.kind == kind:
                        print(f"    {kind:7} {a.where()} ({a.how})")

    failures = list(checker.misused) + checker.push_failures()
    used = set()
    for (store, key, pattern), found in sorted(keys.items(), key=lambda item: (item[0][1], item[0][0])):
        def others(kind):
            return [a for a in checker.accesses if a.store == store and a.kind == kind
                    and matches(a, found[0])]
        reads, writes = others("read"), others("write")
        first = {kind: next((a for a in found if a.kind == kind), None) for kind in ("read", "write", "default")}
        cases = []
        if first["read"] and not writes:
            cases.append(("read only", first["read"], f"is read from {store_name(store)}, and nothing writes it there"))
        if first["write"] and not reads:
            cases.append(("written only", first["write"], f"is written to {store_name(store)}, and nothing reads it there"))
        if first["default"] and not reads and not first["write"]:
            cases.append(("default only", first["default"], "has a default, and nothing reads or writes it"))
        for case, access, text in cases:
            entry = (store, key, case)
            if entry in allowed:
                used.add(entry)
                continue
            hint = ""
            if store == "config" and any(a.store == "user" and a.key == key for a in checker.accesses):
                hint = " (the per-user store has it)"
            elif store == "user" and any(a.store == "config" and a.key == key for a in checker.accesses):
                hint = " (the configuration store has it)"
            failures.append(f"{access.where()}: \"{key}\" {text}{hint}")
    for entry, (number, _) in sorted(allowed.items(), key=lambda item: item[1][0]):
        if entry not in used:
            failures.append(f"{os.path.relpath(allow_path, root)}:{number}: '{entry[0]} {entry[1]}: {entry[2]}' "
                            "excuses nothing any more: remove the line")
    for failure in failures:
        print(failure)
    if failures:
        print(f"check-config-keys: {len(failures)} fault(s); a settings key is written and read under one name, "
              "in one store, and a pushed key is taken by the hosts it is pushed to (or the allow-list says why not)")
        return 1
    print(f"check-config-keys: {len(keys)} keys, each written and read ({len(allowed)} on the allow-list, "
          f"{checker.unresolved} names made at run time)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
