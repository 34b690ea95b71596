#!/usr/bin/env bash
# The media kind check on the tree (it must pass) and on its own small tree (mediakinds/), where a
# kind item's header gives its Type as a number and a panel compares and masks media types with
# numbers (either way round) and names a kind constant by number; the plural masks, comments,
# strings, other types, named kinds, the tests and the engine pass.
set -u
root=${1:?usage: check_media_kinds_test.sh <source root>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check="python3 $root/scripts/check_media_kinds.py"
fixture=$here/mediakinds
failed=0

check_name=check_media_kinds
. "$here/expect.sh"

# The tree itself names every kind bit
expect 0 "no bare media kind" --root "$root"

# Each planted bare bit fails with its file, line and place; nothing else does
for line in 'model/media/zclockitem.h:7: bare media kind 0x800 (kind constant)' \
            'surfaces/panel.cpp:4: bare media kind 0x20000 (kind constant)' \
            'surfaces/panel.cpp:8: bare media kind 0x400 (media type)' \
            'surfaces/panel.cpp:9: bare media kind 0x20000 (media type)' \
            'surfaces/panel.cpp:10: bare media kind 2 (media type)' \
            'surfaces/panel.cpp:11: bare media kind 0x4000 (media type)'; do
  expect 1 "$line" --root "$fixture" --allow /dev/null
done
out=$($check --root "$fixture" --allow /dev/null 2>&1)
if [ "$(grep -c 'bare media kind' <<<"$out")" -ne 6 ]; then
  echo "FAIL: the small tree should have exactly six bare kind bits:"; echo "$out"; failed=1
fi

# An allowed bit passes, the others still fail; an allow-list line that names no bare bit fails
expect 1 "5 fault(s)" --root "$fixture" --allow "$here/mediakinds-allow.txt"
out=$($check --root "$fixture" --allow "$here/mediakinds-allow.txt" 2>&1)
if grep -qF 'surfaces/panel.cpp:8:' <<<"$out"; then
  echo "FAIL: the allowed bit was refused:"; echo "$out"; failed=1
fi
expect 1 "'surfaces/panel.cpp: 0x8' names no bare media kind any more" --root "$fixture" --allow "$here/mediakinds-stale.txt"

# Named, the small tree passes
scratch=$(mktemp -d "${TMPDIR:-/tmp}/mediakinds.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp -r "$fixture/." "$scratch/"
sed -i -e 's/int Type = 0x800;/int Type = MT_Clock;/' "$scratch/model/media/zclockitem.h"
sed -i -e 's/PrePlanType = 0x20000;/PrePlanType = MT_PrePlan;/' -e 's/mediaType() == 0x400/mediaType() == MT_Playlist/' \
  -e 's/mediaType() \& 0x20000/mediaType() \& MT_PrePlan/' -e 's/mediaType() != 2/mediaType() != MT_Audio/' \
  -e 's/0x4000 == item/MT_PDF == item/' "$scratch/surfaces/panel.cpp"
expect 0 "no bare media kind" --root "$scratch" --allow /dev/null

exit $failed
