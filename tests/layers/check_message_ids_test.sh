#!/usr/bin/env bash
# The message id check on the tree (it must pass) and on its own small tree (msgids/), where posts,
# a subscription, two id lists (one in the loop, one named) and the cases of two message switches
# use bare numbers, and so do the
# cases of three menu switches (a switch on an id in a function named for a menu); comments,
# strings, other switches, cases under the menu ids, lists no loop subscribes, the tests, the
# engine and the build folders pass. A catalogue that names one number twice fails.
set -u
root=${1:?usage: check_message_ids_test.sh <source root>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check="python3 $root/scripts/check_message_ids.py"
fixture=$here/msgids
failed=0

check_name=check_message_ids
. "$here/expect.sh"

# The tree itself names every id
expect 0 "no bare message id" --root "$root"

# Each planted bare id fails with its file, line and place; nothing else does
for line in 'model/poster.cpp:5: bare message id 1159 (postMessage)' \
            'model/poster.cpp:9: bare message id 1286 (postMessageFrom)' \
            'model/poster.cpp:16: bare message id 1102 (subscribe)' \
            'model/poster.cpp:18: bare message id 1160 (id list)' \
            'model/follower.cpp:5: bare message id 1203 (id list)' \
            'surfaces/panel.cpp:9: bare message id 1158 (case)' \
            'surfaces/panel.cpp:22: bare message id 2110 (case)' \
            'surfaces/panel.cpp:37: bare menu id 1387 (menu case)' \
            'surfaces/panel.cpp:38: bare menu id 1430 (menu case)' \
            'surfaces/menus.cpp:9: bare menu id 263 (menu case)' \
            'surfaces/menus.cpp:22: bare menu id 4131 (menu case)'; do
  expect 1 "$line" --root "$fixture" --allow /dev/null
done
out=$($check --root "$fixture" --allow /dev/null 2>&1)
if [ "$(grep -c 'bare message id' <<<"$out")" -ne 7 ]; then
  echo "FAIL: the small tree should have exactly seven bare ids:"; echo "$out"; failed=1
fi
if [ "$(grep -c 'bare menu id' <<<"$out")" -ne 4 ]; then
  echo "FAIL: the small tree should have exactly four bare menu ids:"; echo "$out"; failed=1
fi

# An allowed id passes, the others still fail; an allow-list line that names no bare id fails
expect 1 "10 fault(s)" --root "$fixture" --allow "$here/msgids-allow.txt"
out=$($check --root "$fixture" --allow "$here/msgids-allow.txt" 2>&1)
if grep -qF 'model/poster.cpp:9:' <<<"$out"; then
  echo "FAIL: the allowed id was refused:"; echo "$out"; failed=1
fi
expect 1 "'surfaces/panel.cpp: 1603' names no bare message id any more" --root "$fixture" --allow "$here/msgids-stale.txt"

# Named, the small tree passes
scratch=$(mktemp -d "${TMPDIR:-/tmp}/msgids.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp -r "$fixture/." "$scratch/"
sed -i -e 's/postMessage(1159,/postMessage(ZMsg::ProjectClosed,/' -e 's/postMessageFrom(this, 1286,/postMessageFrom(this, ZMsg::FileIndexChanged,/' \
  -e 's/subscribe(this, 1102)/subscribe(this, ZMsg::SettingsChanged)/' -e 's/ZMsg::ProjectOpened, 1160/ZMsg::ProjectOpened, ZMsg::ProjectCloseDone/' \
  "$scratch/model/poster.cpp"
sed -i -e 's/ZMsg::ProjectOpened, 1203,/ZMsg::ProjectOpened, ZMsg::MonitorModified,/' "$scratch/model/follower.cpp"
sed -i -e 's/case 1158:/case ZMsg::ProjectOpened:/' -e 's/case 2110:/case ZMsg::BlackSwitchEnd:/' \
  -e 's/case 1387:/case ZMenuId::DeleteMedia:/' -e 's/case 1430:/case ZMenuId::PasteMedia:/' "$scratch/surfaces/panel.cpp"
sed -i -e 's/case 263:/case ZMenuId::PackProject:/' -e 's/case 4131:/case ZMenuId::SizeMedium:/' "$scratch/surfaces/menus.cpp"
expect 0 "no bare message id" --root "$scratch" --allow /dev/null

# A catalogue gives one number one name in each namespace; the same number in two namespaces passes
mkdir -p "$scratch/base/core"
printf '%s\n' 'namespace ZMsg {' 'inline constexpr int MenuCommand = 1005;' '} // namespace ZMsg' \
  'namespace ZMenuId {' 'inline constexpr int Save = 261;' 'inline constexpr int Reload = 1005;' '} // namespace ZMenuId' \
  >"$scratch/base/core/zmessageids.h"
expect 0 "no bare message id" --root "$scratch" --allow /dev/null
printf '%s\n' 'namespace ZMenuId {' 'inline constexpr int Keep = 261;' '} // namespace ZMenuId' >>"$scratch/base/core/zmessageids.h"
expect 1 "base/core/zmessageids.h:9: 261 has two names, ZMenuId::Save and ZMenuId::Keep" --root "$scratch" --allow /dev/null

exit $failed
