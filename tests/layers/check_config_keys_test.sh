#!/usr/bin/env bash
# The settings-key check on the tree (it must pass) and on its own small tree (configkeys/), where a
# key is read that nothing writes, a key is written that nothing reads, a default is read by
# nothing, a per-user key is read from the configuration store, and a per-user name is used with
# the configuration store; keys named by literals, constants, wrappers, table loops, a settings
# page's map, a "%1" pattern and a per-user QSettings pass, and comments, strings, the tests and
# the build folders are not read. The allow-list excuses a line's key and case only, with a reason,
# and a line that excuses nothing fails.
set -u
root=${1:?usage: check_config_keys_test.sh <source root>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check="python3 $root/scripts/check_config_keys.py"
fixture=$here/configkeys
failed=0

check_name=check_config_keys
. "$here/expect.sh"

# The tree itself writes and reads every key under one name
expect 0 "keys, each written and read" --root "$root"

# Each planted fault fails with its file, line and key; nothing else does
for line in 'model/recording.cpp:20: "ImageOptimizeSize" is read from the configuration store, and nothing writes it there' \
            'model/recording.cpp:14: "ProjectPath" is read from the configuration store, and nothing writes it there (the per-user store has it)' \
            'model/recording.cpp:25: "ProjectPath" is written to the per-user store, and nothing reads it there (the configuration store has it)' \
            'model/recording.cpp:37: ZUserKey::ProjectPath names a key of the per-user store, used with the configuration store' \
            'surfaces/settings/page.cpp:38: "PageOnly" is written to the configuration store, and nothing reads it there' \
            'platform/zconfig/zconfigdefaults.cpp:11: "Orphan" has a default, and nothing reads or writes it'; do
  expect 1 "$line" --root "$fixture" --allow /dev/null
done
out=$($check --root "$fixture" --allow /dev/null 2>&1)
if [ "$(grep -c '^[a-z/]*\.[a-z]*:[0-9]*: ' <<<"$out")" -ne 6 ]; then
  echo "FAIL: the small tree should have exactly six faults:"; echo "$out"; failed=1
fi
for quiet in Commented Logged TestOnly Generated; do
  if grep -qF "\"$quiet\"" <<<"$out"; then
    echo "FAIL: \"$quiet\" is no key of the production code:"; echo "$out"; failed=1
  fi
done
# The listing names the writers and readers it found, wrappers and table rows among them
listing=$($check --root "$fixture" --allow /dev/null --list 2>&1)
for line in 'write   surfaces/menus/window.cpp:23 (settings command via queueSetting)' \
            'read    surfaces/menus/window.cpp:37 (Bool via settingBool)' \
            'write   surfaces/settings/page.cpp:33 (settings command)' \
            'read    surfaces/settings/page.cpp:46 (Bool via flag)' \
            'write   surfaces/settings/page.cpp:36 (settings command)' \
            'read    surfaces/settings/page.cpp:50 (per-user)'; do
  if ! grep -qF -- "$line" <<<"$listing"; then
    echo "FAIL: the listing lacks '$line':"; echo "$listing"; failed=1
  fi
done

# An allowed key passes, the others still fail; a line that excuses nothing fails; a line without
# a reason is refused
expect 1 "5 fault(s)" --root "$fixture" --allow "$here/configkeys-allow.txt"
out=$($check --root "$fixture" --allow "$here/configkeys-allow.txt" 2>&1)
if grep -qF '"ImageOptimizeSize"' <<<"$out"; then
  echo "FAIL: the allowed key was refused:"; echo "$out"; failed=1
fi
expect 1 "'config Volume: read only' excuses nothing any more" --root "$fixture" --allow "$here/configkeys-stale.txt"
expect 1 "expected '<config|user> <key>" --root "$fixture" --allow "$here/configkeys-bad.txt"

# Mended, the small tree passes: the size has a writer, the folder is read from the per-user store,
# the page's key is read, the orphan default goes
scratch=$(mktemp -d "${TMPDIR:-/tmp}/configkeys.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp -r "$fixture/." "$scratch/"
sed -i -e 's/getConfigString(QStringLiteral("ProjectPath"))/getConfigString(QStringLiteral("Volume"))/' \
  -e 's/getConfigString(ZUserKey::ProjectPath)/ZFileIniManager::getValue(ZUserKey::ProjectPath).toString()/' \
  -e 's/getConfigSize(QStringLiteral("ImageOptimizeSize"))/getConfigSize(QStringLiteral("PageOnly"))/' \
  "$scratch/model/recording.cpp"
sed -i -e '/"Orphan"/d' "$scratch/platform/zconfig/zconfigdefaults.cpp"
expect 0 "keys, each written and read" --root "$scratch" --allow /dev/null

exit $failed
