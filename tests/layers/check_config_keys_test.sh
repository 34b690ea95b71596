#!/usr/bin/env bash
# The settings-key check on the tree (it must pass) and on its own small tree (configkeys/), where a
# key is read that nothing writes, a key is written that nothing reads, a default is read by
# nothing, a per-user key is read from the configuration store, a per-user name is used with the
# configuration store, and two keys the master pushes to its hosts have sync roles that keep them
# from hosts the settings command reaches (each in its own list of the push); keys named by literals, constants, wrappers, table loops, a settings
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
            'platform/zconfig/zconfigdefaults.cpp:11: "Orphan" has a default, and nothing reads or writes it' \
            'model/project/document/zprojectsync.cpp:15: "Slogan" is pushed to the backup and display hosts, and its sync role SyncRoleNone (platform/zconfig/zconfigdefaults.cpp:13) keeps it from the backup and display hosts' \
            'model/project/document/zprojectsync.cpp:18: "Preview" is pushed to the backup and display hosts, and its sync role SyncRoleBackup (platform/zconfig/zconfigdefaults.cpp:14) keeps it from the display hosts'; do
  expect 1 "$line" --root "$fixture" --allow /dev/null
done
out=$($check --root "$fixture" --allow /dev/null 2>&1)
if [ "$(grep -c '^[a-z/]*\.[a-z]*:[0-9]*: ' <<<"$out")" -ne 8 ]; then
  echo "FAIL: the small tree should have exactly eight faults:"; echo "$out"; failed=1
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
            'read    surfaces/settings/page.cpp:50 (per-user)' \
            'write   model/project/document/zprojectsync.cpp:18 (settings command, pushed)' \
            'read    model/project/document/zprojectsync.cpp:18 (Bool)'; do
  if ! grep -qF -- "$line" <<<"$listing"; then
    echo "FAIL: the listing lacks '$line':"; echo "$listing"; failed=1
  fi
done

# An allowed key passes, the others still fail; a line that excuses nothing fails; a line without
# a reason is refused
expect 1 "7 fault(s)" --root "$fixture" --allow "$here/configkeys-allow.txt"
out=$($check --root "$fixture" --allow "$here/configkeys-allow.txt" 2>&1)
if grep -qF '"ImageOptimizeSize"' <<<"$out"; then
  echo "FAIL: the allowed key was refused:"; echo "$out"; failed=1
fi
expect 1 "'config Volume: read only' excuses nothing any more" --root "$fixture" --allow "$here/configkeys-stale.txt"
expect 1 "expected '<config|user> <key>" --root "$fixture" --allow "$here/configkeys-bad.txt"

# Mended, the small tree passes: the size has a writer, the folder is read from the per-user store,
# the page's key is read, the orphan default goes, the pushed keys are taken by backup and display hosts
scratch=$(mktemp -d "${TMPDIR:-/tmp}/configkeys.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp -r "$fixture/." "$scratch/"
sed -i -e 's/getConfigString(QStringLiteral("ProjectPath"))/getConfigString(QStringLiteral("Volume"))/' \
  -e 's/getConfigString(ZUserKey::ProjectPath)/ZFileIniManager::getValue(ZUserKey::ProjectPath).toString()/' \
  -e 's/getConfigSize(QStringLiteral("ImageOptimizeSize"))/getConfigSize(QStringLiteral("PageOnly"))/' \
  "$scratch/model/recording.cpp"
sed -i -e '/"Orphan"/d' -e 's/SyncRoleNone},$/SyncRoleAll},/' -e 's/SyncRoleBackup},$/SyncRoleAll},/' \
  "$scratch/platform/zconfig/zconfigdefaults.cpp"
expect 0 "keys, each written and read" --root "$scratch" --allow /dev/null

# Who takes a pushed key is read from the receiving side: a filter that drops the display hosts'
# bit keeps every key from them, unless the command manager no longer takes the command on a
# display host at all; a settings command that goes to slaves too fails (no sync role lets a slave
# take a key); a push list that is gone fails
sync=$scratch/actions/commands/zsyssetting
manager=$scratch/base/core/zcommandmanager.cpp
cp "$sync.cpp" "$sync.cpp.kept"
sed -i -e '/networkRole & 0x10/,+1d' "$sync.cpp"
expect 1 '"Volume" is pushed to the backup and display hosts, and its sync role SyncRoleAll (platform/zconfig/zconfigdefaults.cpp:9) keeps it from the display hosts' \
  --root "$scratch" --allow /dev/null
cp "$manager" "$manager.kept"
sed -i -e '/case 16:/,+1s/ToDisplay/ToSlave/' "$manager"
expect 0 "keys, each written and read" --root "$scratch" --allow /dev/null
mv "$sync.cpp.kept" "$sync.cpp"
mv "$manager.kept" "$manager"
sed -i -e 's/ZCMD::ToBackup | ZCMD::ToDisplay/ZCMD::ToBackup | ZCMD::ToSlave | ZCMD::ToDisplay/' "$sync.h"
expect 1 '"Preview" is pushed to the backup, slave and display hosts, and its sync role SyncRoleAll (platform/zconfig/zconfigdefaults.cpp:13) keeps it from the slave hosts' \
  --root "$scratch" --allow /dev/null
sed -i -e 's/ZCMD::ToBackup | ZCMD::ToSlave | ZCMD::ToDisplay/ZCMD::ToBackup | ZCMD::ToDisplay/' "$sync.h"
expect 0 "keys, each written and read" --root "$scratch" --allow /dev/null
sed -i -e 's/pushedSettings/settingsOfTheHosts/g' "$scratch/model/project/document/zprojectsync.cpp"
expect 1 'model/project/document/zprojectsync.cpp: the settings pushed to the hosts (pushedSettings) are not there any more' \
  --root "$scratch" --allow /dev/null

exit $failed
