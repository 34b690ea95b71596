#!/usr/bin/env bash
# The command registration check on the tree (it must pass) and on its small tree (cmdregistry/):
# a type id declared twice, a class that gives its type id by hand, a declaration that names
# another class and one in a folder that registers no commands fail with their file and line; a declaration in a comment is none;
# a literal type id handed to the command factory (a number, a constant, an enumerator, a TypeId)
# fails, a type read at run time does not. The generated
# registration of a folder names each declared class with its namespaces, and refuses a folder
# where one id is declared twice.
set -u
root=${1:?usage: check_command_registry_test.sh <source root>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check="python3 $root/scripts/command_registry.py check"
fixture=$here/cmdregistry
failed=0

check_name=command_registry
. "$here/expect.sh"

expect 0 "each declared once and registered from its declaration" --root "$root"

for line in 'actions/cmdtwice.h:10: type id 9101 of Twice is taken by Open (actions/cmdopen.h)' \
            'kinds/cmdbyhand.h:9: a command gives its type id by hand' \
            'kinds/cmdbyhand.h:10: a command gives its type id by hand' \
            'kinds/cmdbyhand.h:17: ZV_COMMAND(Elsewhere, 9104) stands in class Misnamed' \
            'model/cmdunregistered.h:10: Stray is declared in no folder that registers its commands' \
            'model/literalids.cpp:12: a literal type id (9322) is handed to the command factory' \
            'model/literalids.cpp:13: a literal type id (CacheCommand) is handed to the command factory' \
            'model/literalids.cpp:14: a literal type id (Mute) is handed to the command factory' \
            'model/literalids.cpp:15: a literal type id (CmdImpl::Planted::Open::TypeId) is handed to the command factory'; do
  expect 1 "$line" --root "$fixture" --allow /dev/null
done
expect 1 "9 fault(s)" --root "$fixture" --allow /dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/cmdregistry.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
gen="python3 $root/scripts/command_registry.py generate --root $fixture --function registerPlanted --out $scratch/registry.cpp"
if ! $gen "$fixture/actions/cmdopen.h" >"$scratch/out" 2>&1; then
  echo "FAIL: the registration of one header was refused:"; cat "$scratch/out"; failed=1
fi
for wanted in '#include "actions/cmdopen.h"' 'void registerPlanted()' \
              'ZCMD::registerCommandClass<CmdImpl::Planted::Open>(CmdImpl::Planted::Open::TypeId);' \
              'ZCMD::registerCommandClass<CmdImpl::Planted::Close>(CmdImpl::Planted::Close::TypeId);'; do
  if ! grep -qF -- "$wanted" "$scratch/registry.cpp"; then
    echo "FAIL: the registration lacks '$wanted':"; cat "$scratch/registry.cpp"; failed=1
  fi
done
if grep -q "Commented" "$scratch/registry.cpp"; then
  echo "FAIL: a declaration in a comment was registered"; failed=1
fi
if $gen "$fixture/actions/cmdopen.h" "$fixture/actions/cmdtwice.h" >"$scratch/out" 2>&1; then
  echo "FAIL: a folder declaring one id twice was registered"; failed=1
elif ! grep -qF "type id 9101 of CmdImpl::Twice is taken by CmdImpl::Planted::Open" "$scratch/out"; then
  echo "FAIL: the refusal does not name both classes:"; cat "$scratch/out"; failed=1
else
  echo "ok: a folder declaring one id twice is refused"
fi
exit $failed
