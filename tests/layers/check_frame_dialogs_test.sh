#!/usr/bin/env bash
# The frame dialog check on the tree (it must pass) and on its own small tree (framedialogs/),
# where a panel runs a frame, a frame made with new and a box made from a class made from the
# frame by exec, and a kind runs its question by exec; the guarded run, comments, strings, menus,
# plain dialogs, the toolkit, the model and the tests pass.
set -u
root=${1:?usage: check_frame_dialogs_test.sh <source root>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check="python3 $root/scripts/check_frame_dialogs.py"
fixture=$here/framedialogs
failed=0

check_name=check_frame_dialogs
. "$here/expect.sh"

# The tree itself runs every frame of the panels and the kinds through the guarded runner
expect 0 "no bare frame dialog exec (0 on the allow-list of 0 lines)" --root "$root"

# Each planted bare exec fails with its file, line and name; nothing else does
for line in "kinds/items/item.cpp:5: bare exec of frame dialog 'tip'" \
            "surfaces/panels/panel.cpp:5: bare exec of frame dialog 'frame'" \
            "surfaces/panels/panel.cpp:8: bare exec of frame dialog 'dialog'" \
            "surfaces/panels/panel.cpp:10: bare exec of frame dialog 'ask'"; do
  expect 1 "$line" --root "$fixture" --allow /dev/null
done
out=$($check --root "$fixture" --allow /dev/null 2>&1)
if [ "$(grep -c 'bare exec of frame dialog' <<<"$out")" -ne 4 ]; then
  echo "FAIL: the small tree should have exactly four bare frame runs:"; echo "$out"; failed=1
fi

# An allowed run passes, the others still fail; an allow-list line that names no bare run fails
expect 1 "3 fault(s)" --root "$fixture" --allow "$here/framedialogs-allow.txt"
out=$($check --root "$fixture" --allow "$here/framedialogs-allow.txt" 2>&1)
if grep -qF "'ask'" <<<"$out"; then
  echo "FAIL: the allowed run was refused:"; echo "$out"; failed=1
fi
expect 1 "'surfaces/panels/panel.cpp: guarded' names no bare frame dialog exec any more" --root "$fixture" \
  --allow "$here/framedialogs-stale.txt"

# Guarded, the small tree passes
scratch=$(mktemp -d "${TMPDIR:-/tmp}/framedialogs.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp -r "$fixture/." "$scratch/"
sed -i -e 's/frame.exec() != ZFrameDialog::Ok/execFrameFor(frame, item) != ZFrameDialog::Ok/' \
  -e 's/dialog->exec(this);/execFrameFor(*dialog, nullptr, this);/' -e 's/ask . exec ();/execFrameFor(ask, nullptr);/' \
  "$scratch/surfaces/panels/panel.cpp"
sed -i -e 's/tip.exec() == ZFrameDialog::Ok/execFrameFor(tip, this) == ZFrameDialog::Ok/' "$scratch/kinds/items/item.cpp"
expect 0 "no bare frame dialog exec" --root "$scratch" --allow /dev/null

exit $failed
