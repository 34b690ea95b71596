#!/usr/bin/env python3
"""Registrations run while the library loads are gone: every area registers in its init, which
wireModules (app/approot/zmodules.cpp) calls. Fails on a namespace-scope initialiser that registers
or installs, on a command registration object and on a constructor function in the production
folders; the fixture's planted lines (marked "planted") must be found, and nothing else there.

usage: check_load_registrations.py <source root> <fixture root>
"""
import os
import re
import sys

LAYERS = ('base', 'model', 'kinds', 'actions', 'drivers', 'surfaces', 'app')
# A namespace-scope flag or value whose initialiser does the work
FLAG = re.compile(r'^(\[\[maybe_unused\]\]\s+)?(static\s+)?(const\s+)?(bool|int|auto)\s+\w+\s*=\s*(.*)$')
WORK = re.compile(r'\bregister\w*\(|\binstall\w*\(|\bset\w*(Hook|Hooks|Runner|Runners|Observer|Query|Source)\(|'
                  r'::connect\(|\[\]\s*(\(\))?\s*\{')
COMMAND_OBJECT = re.compile(r'\bZCommandRegistration<')
CONSTRUCTOR = re.compile(r'^\s*Q_(CONSTRUCTOR|COREAPP_STARTUP)_FUNCTION\((?!\w*MetaType\))')


def findings(root, folders):
    found = []
    for folder in folders:
        for here, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith('.cpp'):
                    continue
                path = os.path.join(here, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    lines = f.read().split('\n')
                for i, line in enumerate(lines):
                    flag = FLAG.match(line)
                    value = (flag.group(5) + ' ' + (lines[i + 1] if i + 1 < len(lines) else '')) if flag else ''
                    if (flag and WORK.search(value) and 'qRegisterMetaType' not in value) \
                            or COMMAND_OBJECT.search(line) or CONSTRUCTOR.match(line):
                        found.append('%s:%d: %s' % (os.path.relpath(path, root), i + 1, line.strip()))
    return found


def planted(root):
    wanted = []
    for here, _, names in os.walk(root):
        for name in sorted(names):
            path = os.path.join(here, name)
            with open(path, encoding='utf-8') as f:
                for i, line in enumerate(f.read().split('\n')):
                    if line.rstrip().endswith('// planted'):
                        wanted.append('%s:%d: %s' % (os.path.relpath(path, root), i + 1, line.strip()))
    return wanted


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    root, fixture = sys.argv[1], sys.argv[2]
    failed = False
    tree = findings(root, LAYERS)
    for line in tree:
        print('registered while the library loads (move it into its area\'s init):', line)
    failed |= bool(tree)
    got, want = findings(fixture, LAYERS), planted(fixture)
    if got != want:
        failed = True
        print('FAIL: the fixture\'s planted registrations were not found as planted')
        print('  found:', *got, sep='\n    ')
        print('  planted:', *want, sep='\n    ')
    if not failed:
        print('ok: no registration runs while the library loads; %d planted ones found' % len(got))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
