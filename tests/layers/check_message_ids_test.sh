#!/usr/bin/env bash
# The message id check on the tree (it must pass) and on its own small trees.
# msgids/: posts, a subscription, four id lists (one in the loop, three named: an int array, a QList
# and an array walked by its qualified name) and the cases of two message switches use bare numbers, and so do the cases of three menu switches (a switch on an id
# in a function named for a menu); comments, strings, other switches, cases under the menu ids,
# lists no loop subscribes, the tests, the engine and the build folders pass. A catalogue that names
# one number twice fails.
# msgforms/: an untyped call of the engine, a reading of its event class and a local name of an id
# fail outside the typed layer's own files; an id read that nothing posts and one posted (through a
# helper templated on the id) that nothing reads fail unless the pairs list gives their reason, and
# a pairs line for an id that is posted and read fails. A subscription is no reading: an id posted
# and subscribed that no handler reads fails, and an id read is named where the handler reads it.
set -u
root=${1:?usage: check_message_ids_test.sh <source root>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check="python3 $root/scripts/check_message_ids.py"
fixture=$here/msgids
forms=$here/msgforms
failed=0

check_name=check_message_ids
. "$here/expect.sh"

# The tree itself names every id, posts and reads only typed, and pairs its posters and readers
expect 0 "no bare message id" --root "$root"

# Each planted bare id fails with its file, line and place; nothing else does
for line in 'model/poster.cpp:5: bare message id 1159 (post)' \
            'model/poster.cpp:9: bare message id 1286 (post)' \
            'model/poster.cpp:16: bare message id 1102 (subscribe)' \
            'model/poster.cpp:18: bare message id 1160 (id list)' \
            'model/follower.cpp:5: bare message id 1203 (id list)' \
            'model/follower.cpp:21: bare message id 1204 (id list)' \
            'model/follower.cpp:22: bare message id 1205 (id list)' \
            'surfaces/panel.cpp:9: bare message id 1158 (case)' \
            'surfaces/panel.cpp:22: bare message id 2110 (case)' \
            'surfaces/panel.cpp:37: bare menu id 1387 (menu case)' \
            'surfaces/panel.cpp:38: bare menu id 1430 (menu case)' \
            'surfaces/menus.cpp:9: bare menu id 263 (menu case)' \
            'surfaces/menus.cpp:22: bare menu id 4131 (menu case)'; do
  expect 1 "$line" --root "$fixture" --allow /dev/null --skip-pairs
done
out=$($check --root "$fixture" --allow /dev/null --skip-pairs 2>&1)
if [ "$(grep -c 'bare message id' <<<"$out")" -ne 9 ]; then
  echo "FAIL: the small tree should have exactly nine bare ids:"; echo "$out"; failed=1
fi
if [ "$(grep -c 'bare menu id' <<<"$out")" -ne 4 ]; then
  echo "FAIL: the small tree should have exactly four bare menu ids:"; echo "$out"; failed=1
fi

# An allowed id passes, the others still fail; an allow-list line that names no bare id fails
expect 1 "12 fault(s)" --root "$fixture" --allow "$here/msgids-allow.txt" --skip-pairs
out=$($check --root "$fixture" --allow "$here/msgids-allow.txt" --skip-pairs 2>&1)
if grep -qF 'model/poster.cpp:9:' <<<"$out"; then
  echo "FAIL: the allowed id was refused:"; echo "$out"; failed=1
fi
expect 1 "'surfaces/panel.cpp: 1603' names no bare message id any more" --root "$fixture" --allow "$here/msgids-stale.txt" --skip-pairs

# Named, the small tree passes
scratch=$(mktemp -d "${TMPDIR:-/tmp}/msgids.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp -r "$fixture/." "$scratch/"
sed -i -e 's/post<1159>/post<ZMsg::ProjectClosed>/' -e 's/post<1286>/post<ZMsg::FileIndexChanged>/' \
  -e 's/subscribe(this, 1102)/subscribe(this, ZMsg::SettingsChanged)/' -e 's/ZMsg::ProjectOpened, 1160/ZMsg::ProjectOpened, ZMsg::ProjectCloseDone/' \
  "$scratch/model/poster.cpp"
sed -i -e 's/ZMsg::ProjectOpened, 1203,/ZMsg::ProjectOpened, ZMsg::MonitorModified,/' \
  -e 's/ZMsg::ProjectClosed, 1204}/ZMsg::ProjectClosed, ZMsg::ProjectCloseDone}/' \
  -e 's/ZMsg::ProjectOpened, 1205}/ZMsg::ProjectOpened, ZMsg::SettingsChanged}/' "$scratch/model/follower.cpp"
sed -i -e 's/case 1158:/case ZMsg::ProjectOpened:/' -e 's/case 2110:/case ZMsg::BlackSwitchEnd:/' \
  -e 's/case 1387:/case ZMenuId::DeleteMedia:/' -e 's/case 1430:/case ZMenuId::PasteMedia:/' "$scratch/surfaces/panel.cpp"
sed -i -e 's/case 263:/case ZMenuId::PackProject:/' -e 's/case 4131:/case ZMenuId::SizeMedium:/' "$scratch/surfaces/menus.cpp"
expect 0 "no bare message id" --root "$scratch" --allow /dev/null --skip-pairs

# A catalogue gives one number one name in each namespace; the same number in two namespaces passes
mkdir -p "$scratch/base/core"
printf '%s\n' 'namespace ZMsg {' 'ZV_MESSAGE(MenuCommand, 1005, Value<int>);' '} // namespace ZMsg' \
  'namespace ZMenuId {' 'inline constexpr int Save = 261;' 'inline constexpr int Reload = 1005;' '} // namespace ZMenuId' \
  >"$scratch/base/core/zmessageids.h"
expect 0 "no bare message id" --root "$scratch" --allow /dev/null --skip-pairs
printf '%s\n' 'namespace ZMsg {' 'ZV_MESSAGE(MenuChosen, 1005, Value<int>);' '} // namespace ZMsg' >>"$scratch/base/core/zmessageids.h"
expect 1 "base/core/zmessageids.h:9: 1005 has two names, ZMsg::MenuCommand and ZMsg::MenuChosen" --root "$scratch" --allow /dev/null --skip-pairs
printf '%s\n' 'namespace ZMenuId {' 'inline constexpr int Keep = 261;' '} // namespace ZMenuId' >>"$scratch/base/core/zmessageids.h"
expect 1 "base/core/zmessageids.h:12: 261 has two names, ZMenuId::Save and ZMenuId::Keep" --root "$scratch" --allow /dev/null --skip-pairs

# Untyped calls, event classes and local names fail outside the typed layer; unpaired ids fail
for line in 'model/untyped.cpp:5: untyped postMessage' \
            'model/untyped.cpp:11: event class ZAnyDataEvent' \
            'surfaces/reader.cpp:4: local name Begin of ZMsg::StartDownload' \
            'surfaces/reader.cpp:29: ZMsg::SettingsChanged is read and nothing posts it' \
            'surfaces/reader.cpp:25: ZMsg::MonitorsChanged is read and nothing posts it' \
            'model/poster.cpp:17: ZMsg::ScreenMoved is posted and nothing reads it' \
            'model/poster.cpp:10: ZMsg::ProjectCloseDone is posted and nothing reads it' \
            'model/poster.cpp:11: ZMsg::LockChanged is posted and nothing reads it'; do
  expect 1 "$line" --root "$forms" --allow /dev/null --pairs /dev/null
done
expect 1 "9 fault(s)" --root "$forms" --allow /dev/null --pairs /dev/null
out=$($check --root "$forms" --allow /dev/null --pairs /dev/null 2>&1)
if grep -qE '^base/core/zmessages.h|^tests/|ProjectClosed is|ProjectTooNew' <<<"$out"; then
  echo "FAIL: the typed layer, a test, a paired id or a comment was refused:"; echo "$out"; failed=1
fi
# The pairs list lets its ids pass with their reasons, the others still fail; a stale line fails
expect 1 "7 fault(s)" --root "$forms" --allow /dev/null --pairs "$here/msgforms-pairs.txt"
out=$($check --root "$forms" --allow /dev/null --pairs "$here/msgforms-pairs.txt" 2>&1)
if grep -qE 'LockChanged|MonitorsChanged' <<<"$out"; then
  echo "FAIL: an id of the pairs list was refused:"; echo "$out"; failed=1
fi
expect 1 "msgforms-pairs-stale.txt:3: 'ProjectClosed: no poster' but ProjectClosed is posted now: remove the line" \
  --root "$forms" --allow /dev/null --pairs "$here/msgforms-pairs-stale.txt"

exit $failed
