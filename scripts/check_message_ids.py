#!/usr/bin/env python3
"""Refuses a bare message id in production code: every id a ZMsgEngine call names (post*,
post*From, send*To, msgSignal, subscribe*, unsubscribe, removeSubscription) and every `case` label
of a message switch (a switch on an event's type(), on an id read from it, or on the id of a
customEvent) is a name of the catalogue base/core/zmessageids.h (ZMsg::ProjectClosed), not a
number. A number of 1001 or more there fails, with its file and line. So does a `case` label of
256 or more (the lowest menu id) in a menu switch: a switch on an id (id, menuId) in a function
whose name holds "menu" (menuExec, isMenuItemChecked, onMenuExec) names ZMenuId::SaveProject, not
261. Either passes if the allow-list (scripts/message-ids-allow.txt, lines "file: number") names
it; a line of the allow-list that names no bare id any more fails too, so the list only shrinks.
Production code is everything outside tests/, bench/, fuzz/, the build folders and the engine's
own folders (engine, platform, meshfold), which have no message engine. The catalogue itself
gives each number one name: a number named twice in one namespace of it fails too.

Messages are posted and read only through the typed functions of base/core/zmessages.h, which take
each id's form from the catalogue: an untyped call of the engine (postMessage*, postData*,
postString*, postSignal*, sendMessageTo, sendDataTo) or a reading of its event classes
(ZAnyDataEvent, ZDataEvent, ZStringDataEvent) outside the message engine's own files fails, and so
does a bare number as a typed function's id (zmsg::post<1159>), and a local name of an id
("constexpr int Begin = ZMsg::StartDownload;"): an id is named from the catalogue wherever it is used.

Every message a product reader handles has a product poster, and every message posted has a
reader: an id named as the template argument of a posting function (zmsg::post<ZMsg::X>,
zmsg::sendTo<ZMsg::X>, or a helper of the poster's own templated on the id) is posted; a naming
where a handler reads it (a case label, a comparison, zmsg::read<ZMsg::X>, a table) reads it, and
a subscription alone does not (the arguments of subscribe, unsubscribe and removeSubscription, and
an id list a loop subscribes). Id lists are braced lists written in the loop or named before it
("const int name[]", "const QList<int> name", walked by the name with or without its namespace). An id read and posted nowhere, or posted and read nowhere, fails unless the pairs list
(scripts/message-pairs-allow.txt, lines "Name: no poster: reason" or "Name: no reader: reason")
names it with its reason; a line that names an id which is posted and read fails too.
"""
import argparse
import os
import re
import sys

import check_layers

# Top folders without the message engine, beside those the layer check skips
SKIPPED_DIRS = {"engine", "platform", "meshfold"}
# The message engine's own files name ids only as parameters
SKIPPED_FILES = {"base/core/zmsgengine.h", "base/core/zmsgengine.cpp"}
FIRST_ID = 1001
FIRST_MENU_ID = 256
CATALOGUE = "base/core/zmessageids.h"
# The message engine's own files: the only ones that call its untyped operations or read its events
ENGINE_FILES = {"base/core/zmsgengine.h", "base/core/zmsgengine.cpp", "base/core/zmessages.h",
                "base/core/zmsgsignal.h", "base/core/zmsgsignal.cpp",
                "base/core/zanydataevent.h", "base/core/zanydataevent.cpp",
                "base/core/zdataevent.h", "base/core/zdataevent.cpp",
                "base/core/zstringdataevent.h", "base/core/zstringdataevent.cpp"}
UNTYPED_CALL = re.compile(r"\b(postMessageFrom|postMessage|postDataFrom|postData|postStringFrom|postString|"
                          r"postSignalFrom|postSignal|sendMessageTo|sendDataTo)\s*\(")
EVENT_CLASS = re.compile(r"\b(ZAnyDataEvent|ZDataEvent|ZStringDataEvent)\b")
# zmsg::post<1159>: a number as a typed function's id
TEMPLATE_ID = re.compile(r"\b(\w+)\s*<\s*(\d+)\s*>\s*\(")
# An id named as a template argument: zmsg::post<ZMsg::ProjectClosed>(...)
TEMPLATE_NAME = re.compile(r"\b(\w+)\s*<\s*ZMsg::(\w+)\s*>")
NAMED = re.compile(r"\bZMsg::(?!form\b|Form\b)(\w+)\b")
# A local name of an id: "constexpr int Begin = ZMsg::StartDownload;", an enumerator, a default
ALIAS = re.compile(r"\b(\w+)\s*=\s*ZMsg::(\w+)\s*[;,})]")

# Typed functions that read an id or ask about it rather than post it
READING_FUNCTIONS = {"read", "senderOf", "senderGuidOf", "nameOf", "isSignal", "isObject", "isValue",
                     "isText", "Payload", "ReadResult", "Form", "TraitsOf"}

POST_FIRST = r"(?:postMessage|postSignal|postData|postString|sendMessageTo|sendDataTo|msgSignal)"
POST_SECOND = (r"(?:postMessageFrom|postSignalFrom|postDataFrom|postStringFrom|subscribe|"
               r"subscribeUntilRemoved|unsubscribe|removeSubscription)")
CALL = re.compile(r"\b(" + POST_FIRST + "|" + POST_SECOND + r")\s*\(")
SWITCH = re.compile(r"\bswitch\s*\(")
CASE = re.compile(r"\bcase\s+([^:;]+?)\s*:(?!:)")
FOR_LIST = re.compile(r"\bfor\s*\(\s*(?:const\s+)?(?:int|auto)\s*&?\s*(\w+)\s*:\s*\{")
# A named list of ids, which a loop may subscribe further on (by its name, qualified or not):
# "const int name[] = {...}", "const QList<int> name = {...}", "std::array<int, 3> name{...}"
NAMED_LIST = re.compile(r"\b(?:(?:static|inline|const|constexpr)\s+)*"
                        r"(?:int\s+(\w+)\s*\[\s*\w*\s*\]|(?:QList|QVector|std::vector|std::array)\s*<\s*int\s*"
                        r"(?:,\s*\w+\s*)?>\s+(\w+))\s*=?\s*\{")
# Calls that subscribe an id or take a subscription back: naming an id there reads nothing
SUBSCRIBING = re.compile(r"\b(subscribe|subscribeUntilRemoved|unsubscribe|removeSubscription)\s*\(")
MESSAGE_CALL = r"\b(post\w*|send\w*To|subscribe\w*|unsubscribe|removeSubscription)\s*\([^;]*\b"
MESSAGE_FUNCTION = re.compile(r"^(customEvent|event)$")
MENU_FUNCTION = re.compile(r"menu", re.IGNORECASE)
MENU_SUBJECT = re.compile(r"\w*(?:id|Id|ID)")


def blank(text):
    """The text with comments and the insides of literals blanked (same length and lines)."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out[i:j] = " " * (j - i)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                if text[k] != "\n":
                    out[k] = " "
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end < 0 else end + len(m.group(1)) + 2
            for k in range(i + 2, end - 1):
                if text[k] != "\n":
                    out[k] = " "
            i = end
        elif c in "\"'":
            if c == "'" and 0 < i < n - 1 and text[i - 1].isalnum() and text[i + 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                if text[j] == "\\":
                    j += 1
                j += 1
            for k in range(i + 1, min(j, n)):
                out[k] = " "
            i = j + 1
        else:
            i += 1
    return "".join(out)


def closing(s, i, o="(", c=")"):
    depth = 0
    for j in range(i, len(s)):
        if s[j] == o:
            depth += 1
        elif s[j] == c:
            depth -= 1
            if depth == 0:
                return j
    return -1


def arguments(s, open_paren):
    close = closing(s, open_paren)
    if close < 0:
        return []
    args, depth, start = [], 0, open_paren + 1
    for j in range(open_paren + 1, close):
        if s[j] in "([{":
            depth += 1
        elif s[j] in ")]}":
            depth -= 1
        elif s[j] == "," and depth == 0:
            args.append(s[start:j])
            start = j + 1
    args.append(s[start:close])
    return [(start, a) for a in args]


def function_of(s, pos):
    """Name and body start of the innermost named function that holds pos ("" outside any)."""
    depth, j = 0, pos
    while j > 0:
        j -= 1
        if s[j] == "}":
            depth += 1
        elif s[j] == "{":
            if depth:
                depth -= 1
                continue
            head = re.sub(r"\b(const|override|noexcept|final|mutable)\s*$", "", s[max(0, j - 400):j].rstrip()).rstrip()
            if not head.endswith(")"):
                continue
            d = 0
            for q in range(len(head) - 1, -1, -1):
                if head[q] == ")":
                    d += 1
                elif head[q] == "(":
                    d -= 1
                    if d == 0:
                        m = re.search(r"([A-Za-z_~][\w:~]*)\s*$", head[:q])
                        if m and m.group(1) not in ("if", "for", "while", "switch", "catch"):
                            return m.group(1).split("::")[-1], j
                        break
    return "", 0


def id_lists(s):
    """(open brace, closing brace, verb) of the id lists of the blanked text: a braced list that a
    loop walks into a call of the message engine, written in the loop ("for (int id : {...})") or
    named before it; the verb is the call the loop makes."""
    found = []
    for m in FOR_LIST.finditer(s):
        b = m.end() - 1
        e = closing(s, b, "{", "}")
        call = re.search(MESSAGE_CALL + m.group(1) + r"\b", s[e:e + 400])
        if call:
            found.append((b, e, call.group(1)))
    for m in NAMED_LIST.finditer(s):
        b = m.end() - 1
        e = closing(s, b, "{", "}")
        name = m.group(1) or m.group(2)
        loops = r"\bfor\s*\(\s*(?:const\s+)?(?:int|auto)\s*&?\s*(\w+)\s*:\s*(?:\w+::)*" + name + r"\s*\)"
        for loop in re.finditer(loops, s):
            call = re.search(MESSAGE_CALL + loop.group(1) + r"\b", s[loop.end():loop.end() + 400])
            if call:
                found.append((b, e, call.group(1)))
                break
    return found


def subscription_spans(s):
    """(start, end) of the blanked text's subscriptions: the arguments of a subscribing call and the
    id lists a loop subscribes."""
    spans = []
    for m in SUBSCRIBING.finditer(s):
        close = closing(s, m.end() - 1)
        if close > 0:
            spans.append((m.end() - 1, close))
    for b, e, verb in id_lists(s):
        if SUBSCRIBING.match(verb + "("):
            spans.append((b, e))
    return spans


def bare(token, first=FIRST_ID):
    token = token.strip()
    return token.isdigit() and int(token) >= first


def faults(text):
    """(line, number, where) of the bare ids of one file's text."""
    s = blank(text)
    found = []
    line = lambda pos: s.count("\n", 0, pos) + 1
    for m in CALL.finditer(s):
        args = arguments(s, m.end() - 1)
        index = 0 if re.fullmatch(POST_FIRST, m.group(1)) else 1
        if len(args) > index and bare(args[index][1]):
            found.append((line(args[index][0]), args[index][1].strip(), m.group(1)))
    for m in TEMPLATE_ID.finditer(s):
        if bare(m.group(2)):
            found.append((line(m.start(2)), m.group(2), m.group(1)))
    for b, e, _ in id_lists(s):
        for item in s[b + 1:e].split(","):
            if bare(item):
                found.append((line(b), item.strip(), "id list"))
    for m in SWITCH.finditer(s):
        p = m.end() - 1
        q = closing(s, p)
        if q < 0:
            continue
        expr = " ".join(s[p + 1:q].split())
        b = q + 1
        while b < len(s) and s[b].isspace():
            b += 1
        if b >= len(s) or s[b] != "{":
            continue
        message = "type()" in expr
        name, start = function_of(s, m.start())
        if not message and re.fullmatch(r"\w+", expr):
            before = s[start:m.start()]
            message = bool(re.search(r"\b" + expr + r"\s*=\s*(?:int|static_cast<int>)?\s*\(?\s*[\w.]+\s*->\s*type\s*\(\s*\)", before)) \
                or bool(MESSAGE_FUNCTION.match(name))
        menu = not message and bool(MENU_FUNCTION.search(name)) and bool(MENU_SUBJECT.fullmatch(expr))
        if not message and not menu:
            continue
        e = closing(s, b, "{", "}")
        body = s[b + 1:e]
        nested = []
        for m2 in SWITCH.finditer(body):
            b2 = body.find("{", closing(body, m2.end() - 1))
            if b2 >= 0:
                nested.append((m2.start(), closing(body, b2, "{", "}")))
        for cm in CASE.finditer(body):
            if not any(a <= cm.start() <= z for a, z in nested) and bare(cm.group(1), FIRST_MENU_ID if menu else FIRST_ID):
                found.append((line(b + 1 + cm.start(1)), cm.group(1).strip(), "menu case" if menu else "case"))
    return found


def untyped(text):
    """(line, what) of the engine's untyped calls and event classes in one file's text."""
    s = blank(text)
    line = lambda pos: s.count("\n", 0, pos) + 1
    found = [(line(m.start()), f"untyped {m.group(1)}") for m in UNTYPED_CALL.finditer(s)]
    found += [(line(m.start()), f"event class {m.group(1)}") for m in EVENT_CLASS.finditer(s)]
    found += [(line(m.start()), f"local name {m.group(1)} of ZMsg::{m.group(2)}")
              for m in ALIAS.finditer(s)]
    return sorted(found)


def namings(text):
    """({name: first line} posted, {name: first line} read) of one file's text."""
    s = blank(text)
    line = lambda pos: s.count("\n", 0, pos) + 1
    posted, read, spans = {}, {}, []
    for m in TEMPLATE_NAME.finditer(s):
        spans.append(m.start(2))
        target = read if m.group(1) in READING_FUNCTIONS else posted
        target.setdefault(m.group(2), line(m.start(2)))
    # A subscription alone reads nothing: a handler reads the id (a case, a read, a comparison)
    subscribed = subscription_spans(s)
    for m in NAMED.finditer(s):
        if m.start(1) in spans or any(a <= m.start(1) <= z for a, z in subscribed):
            continue
        read.setdefault(m.group(1), line(m.start(1)))
    return posted, read


def read_pairs_list(path):
    """{(name, "poster"|"reader"): line number} of the pairs list: "Name: no poster: reason"."""
    return check_layers.read_reason_list(path, r"(\w+)\s*:\s*no (poster|reader)\s*:\s*(\S.*)",
                                         "'Name: no poster: reason' or 'Name: no reader: reason'",
                                         "check-message-ids")


def shown(path, root):
    """The path as the faults name it: from the tree's top when it lies inside the tree."""
    rel = os.path.relpath(path, root)
    return path if rel.startswith("..") else rel


def pair_faults(root, files, pairs_path):
    """Faults of the ids read with no poster or posted with no reader, and of stale pairs lines."""
    posters, readers = {}, {}
    for path in files:
        if path == CATALOGUE:
            continue
        text = open(os.path.join(root, path), encoding="utf-8", errors="replace").read()
        posted, read = namings(text)
        for name, number in posted.items():
            posters.setdefault(name, f"{path}:{number}")
        for name, number in read.items():
            readers.setdefault(name, f"{path}:{number}")
    allowed = read_pairs_list(pairs_path)
    failures, used = [], set()
    for name, where in sorted(readers.items()):
        if name in posters:
            continue
        if (name, "poster") in allowed:
            used.add((name, "poster"))
            continue
        failures.append(f"{where}: ZMsg::{name} is read and nothing posts it: post it, or give the "
                        f"reason in {shown(pairs_path, root)}")
    for name, where in sorted(posters.items()):
        if name in readers:
            continue
        if (name, "reader") in allowed:
            used.add((name, "reader"))
            continue
        failures.append(f"{where}: ZMsg::{name} is posted and nothing reads it: read it, or give the "
                        f"reason in {shown(pairs_path, root)}")
    for (name, kind), number in sorted(allowed.items(), key=lambda item: item[1]):
        if (name, kind) not in used:
            failures.append(f"{shown(pairs_path, root)}:{number}: '{name}: no {kind}' but "
                            f"{name} is {'posted' if kind == 'poster' else 'read'} now: remove the line")
    return failures


def twice_named(text):
    """(line, number, names) of the numbers that one namespace of the catalogue names twice."""
    found, spaces, names, space = [], {}, {}, ""
    for number, row in enumerate(text.splitlines(), 1):
        m = re.match(r"\s*namespace\s+(\w+)", row)
        if m:
            space = m.group(1)
            names = spaces.setdefault(space, {})
            continue
        m = re.match(r"\s*inline\s+constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;", row) or \
            re.match(r"\s*ZV_MESSAGE\s*\(\s*(\w+)\s*,\s*(\d+)\s*,", row)
        if not m:
            continue
        value = int(m.group(2))
        if value in names:
            found.append((number, value, f"{space}::{names[value]} and {space}::{m.group(1)}"))
        else:
            names[value] = m.group(1)
    return found


def production_files(root):
    return [path for path in check_layers.production_files(root)
            if path.split(os.sep)[0] not in SKIPPED_DIRS and path not in SKIPPED_FILES]


def read_allow_list(path):
    """Returns {(file, number): line number} of the allow-list (missing file: empty)."""
    allowed = check_layers.read_allow_list(path)
    for (source, value), number in allowed.items():
        if not value.isdigit():
            sys.exit(f"check-message-ids: {path}:{number}: expected 'file: number', got '{source}: {value}'")
    return allowed


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the tree to check")
    parser.add_argument("--allow", help="allow-list (default ROOT/scripts/message-ids-allow.txt)")
    parser.add_argument("--pairs", help="pairs list (default ROOT/scripts/message-pairs-allow.txt)")
    parser.add_argument("--skip-pairs", action="store_true", help="leave out the pairing of posters and readers")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    allow_path = args.allow or os.path.join(root, "scripts", "message-ids-allow.txt")
    pairs_path = args.pairs or os.path.join(root, "scripts", "message-pairs-allow.txt")
    allowed = read_allow_list(allow_path)
    failures, used, count = [], set(), 0
    files = production_files(root)
    for path in files:
        text = open(os.path.join(root, path), encoding="utf-8", errors="replace").read()
        if path not in ENGINE_FILES:
            for number, what in untyped(text):
                failures.append(f"{path}:{number}: {what}: post and read messages with the typed functions "
                                "of base/core/zmessages.h")
        for number, value, where in faults(text):
            count += 1
            if (path, value) in allowed:
                used.add((path, value))
                continue
            kind = "menu id" if where == "menu case" else "message id"
            failures.append(f"{path}:{number}: bare {kind} {value} ({where}): name it in base/core/zmessageids.h")
    catalogue = os.path.join(root, CATALOGUE)
    if os.path.exists(catalogue):
        for number, value, names in twice_named(open(catalogue, encoding="utf-8").read()):
            failures.append(f"{CATALOGUE}:{number}: {value} has two names, {names}: keep one")
    failures += check_layers.stale_allow_lines(allowed, used, allow_path, root, "names no bare message id any more")
    if not args.skip_pairs:
        failures += pair_faults(root, files, pairs_path)
    for failure in failures:
        print(failure)
    if failures:
        print(f"check-message-ids: {len(failures)} fault(s); a post, a subscription or a case of a message "
              "or menu switch names its id from base/core/zmessageids.h, goes through the typed functions, "
              "and every id read is posted and every id posted is read")
        return 1
    print(f"check-message-ids: no bare message id ({count} on the allow-list of {len(allowed)} lines)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
