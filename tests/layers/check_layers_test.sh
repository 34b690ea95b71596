#!/usr/bin/env bash
# The layer check on the tree (it must pass) and on its own small tree, where model/model.cpp
# includes a header of the higher folder surface and model/show and model/stage include each other
# (each must fail, naming the line and the arrow), where widget classes are planted in model
# and drivers (each must fail, naming the line and its bases), and where a private header is
# included from a public header and from another folder (each must fail, naming the line).
set -u
root=${1:?usage: check_layers_test.sh <source root>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check=$root/scripts/check-layers.sh
fixture=$here/fixture
failed=0

# expect <wanted exit code> <text the output must hold, or ""> <check arguments...>
expect() {
  local want=$1 text=$2; shift 2
  local out rc
  out=$("$check" "$@" 2>&1); rc=$?
  if [ "$rc" -ne "$want" ]; then
    echo "FAIL: check-layers $* exited $rc, expected $want:"; echo "$out"; failed=1; return
  fi
  if [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: check-layers $* did not print '$text':"; echo "$out"; failed=1; return
  fi
  echo "ok: check-layers $* -> $rc"
}

# The tree itself: every upward include is on the allow-list, every line of the list still is one;
# every include circle between folders is on the circle list, every line of it still is one
expect 0 "all on the allow-list" --root "$root"
expect 0 "all on the circle list" --root "$root"

# The planted upward include fails with its file, line and arrow; nothing else does (the include
# through "../", the subfolder, the tests and build folders and the unresolved header pass)
expect 1 'model/model.cpp:3: model (layer 2) -> surface (layer 3): #include "panel.h"' \
  --root "$fixture" --allow /dev/null --circles /dev/null
out=$("$check" --root "$fixture" --allow /dev/null --circles /dev/null 2>&1)
if [ "$(grep -c '(layer [0-9]*) -> ' <<<"$out")" -ne 1 ]; then
  echo "FAIL: the small tree should have exactly one upward include:"; echo "$out"; failed=1
fi

# The planted circle of two folders of one layer fails with one include for each arrow; it is the
# only circle (the engine's folders, which include each other, count as one folder)
expect 1 'include circle of 2 folders: model/show, model/stage' \
  --root "$fixture" --allow /dev/null --circles /dev/null
expect 1 '  model/show -> model/stage: model/show/show.h:3: #include "model/stage/stage.h"' \
  --root "$fixture" --allow /dev/null --circles /dev/null
expect 1 '  model/stage -> model/show: model/stage/stage.cpp:2: #include "model/show/show.h"' \
  --root "$fixture" --allow /dev/null --circles /dev/null
if [ "$(grep -c '^include circle' <<<"$out")" -ne 1 ] || [ "$(grep -c '^  .* -> ' <<<"$out")" -ne 2 ]; then
  echo "FAIL: the small tree should have exactly one circle of two arrows:"; echo "$out"; failed=1
fi
# Its upward include allowed, the circle alone still fails
expect 1 'include circle of 2 folders: model/show, model/stage' \
  --root "$fixture" --allow "$here/allow-planted.txt" --circles /dev/null

# Allowed, it passes; an allow-list line that names no upward include fails, and so does a circle
# list line that names no circle
expect 0 "all on the allow-list (1 lines)" \
  --root "$fixture" --allow "$here/allow-planted.txt" --circles "$here/circles-planted.txt"
expect 0 "all on the circle list (1 lines)" \
  --root "$fixture" --allow "$here/allow-planted.txt" --circles "$here/circles-planted.txt"
expect 1 "'base/base.cpp: model.h' is no upward include any more" \
  --root "$fixture" --allow "$here/allow-stale.txt" --circles "$here/circles-planted.txt"
expect 1 "'base model' is no include circle any more" \
  --root "$fixture" --allow "$here/allow-planted.txt" --circles "$here/circles-stale.txt"

# A folder of production code that the table does not place fails
scratch=$(mktemp -d "${TMPDIR:-/tmp}/layers.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp -r "$fixture/." "$scratch/"
mkdir -p "$scratch/stray"
printf '#include "base.h"\n' > "$scratch/stray/stray.cpp"
planted=(--allow "$here/allow-planted.txt" --circles "$here/circles-planted.txt")
expect 1 "no layer in the table: stray" --root "$scratch" "${planted[@]}"

# An include added downward into the small tree's top passes; one upward from its bottom fails
printf '#include "model.h"\n' >> "$scratch/surface/sub/subpanel.cpp"
rm -r "$scratch/stray"
expect 0 "" --root "$scratch" "${planted[@]}"
printf '#include "subpanel.h"\n' >> "$scratch/base/base.h"
expect 1 'base/base.h:3: base (layer 1) -> surface (layer 3): #include "subpanel.h"' \
  --root "$scratch" "${planted[@]}"

# A circle that grows fails, and its line no longer names a circle; one that went fails its line
grown=$(mktemp -d "${TMPDIR:-/tmp}/layers.XXXXXX")
cp -r "$fixture/." "$grown/"
printf '#include "model/show/show.h"\n' >> "$grown/model/model.h"
printf '#include "model.h"\n' >> "$grown/model/stage/stage.h"
expect 1 'include circle of 3 folders: model, model/show, model/stage' --root "$grown" "${planted[@]}"
expect 1 "'model/show model/stage' is no include circle any more" --root "$grown" "${planted[@]}"
cp -r "$fixture/." "$grown/"
sed -i '/model\/show\/show.h/d' "$grown/model/stage/stage.cpp"
expect 1 "'model/show model/stage' is no include circle any more" --root "$grown" "${planted[@]}"
rm -rf "$grown"

# The widget check: the tree's widgets in model/ and drivers/ are all on its allow-list; in the
# small tree with the planted widgets (tests/layers/widgets laid over it), each fails with its file,
# line and chain of bases (directly, through a class of the tree, in a source file), nothing else
# does (the non-widgets, the commented-out classes, the widget in surface), and allowed they pass
expect 0 "widget(s) in model/ and drivers/, all on the widget allow-list" --root "$root"
wtree=$(mktemp -d "${TMPDIR:-/tmp}/layers.XXXXXX")
cp -r "$fixture/." "$wtree/"
cp -r "$here/widgets/." "$wtree/"
wargs=(--root "$wtree" --allow "$here/allow-planted.txt" --circles "$here/circles-planted.txt")
expect 1 'model/modeldialog.h:4: ModelDialog is a widget (ModelDialog -> QDialog)' "${wargs[@]}" --widgets /dev/null
expect 1 'model/show/showpage.h:5: ShowPage is a widget (ShowPage -> BasePanel -> QFrame)' "${wargs[@]}" --widgets /dev/null
expect 1 'drivers/devicepage.cpp:2: DevicePage is a widget (DevicePage -> BasePanel -> QFrame)' "${wargs[@]}" --widgets /dev/null
expect 1 'may only shrink: never add a line, remove one when its widget has moved up' "${wargs[@]}" --widgets /dev/null
out=$("$check" "${wargs[@]}" --widgets /dev/null 2>&1)
if [ "$(grep -c ' is a widget (' <<<"$out")" -ne 3 ] || [ "$(grep -c 'fault(s)' <<<"$out")" -ne 1 ] \
    || ! grep -q '^check-layers: 3 fault(s)' <<<"$out"; then
  echo "FAIL: the small tree should have exactly the three planted widgets:"; echo "$out"; failed=1
fi
expect 0 "3 widget(s) in model/ and drivers/, all on the widget allow-list (3 lines" \
  "${wargs[@]}" --widgets "$here/widgets-allow-planted.txt"
expect 1 "'drivers/devicewatcher.h: DeviceWatcher' is no widget in model/ or drivers/ any more: remove the line" \
  "${wargs[@]}" --widgets "$here/widgets-allow-stale.txt"
# A widget moved up into surface passes without its line, and its line then fails
mv "$wtree/model/modeldialog.h" "$wtree/surface/modeldialog.h"
expect 1 "'model/modeldialog.h: ModelDialog' is no widget in model/ or drivers/ any more" \
  "${wargs[@]}" --widgets "$here/widgets-allow-planted.txt"
grep -v ModelDialog "$here/widgets-allow-planted.txt" > "$wtree/shrunk.txt"
expect 0 "2 widget(s) in model/ and drivers/" "${wargs[@]}" --widgets "$wtree/shrunk.txt"
rm -rf "$wtree"

# A private header (_p.h) is included by its folder's sources alone: in the small tree one included
# by a source and a private header of its folder passes; one included by a public header of its
# folder, or by a source of another folder, fails with the file and line
ptree=$(mktemp -d "${TMPDIR:-/tmp}/layers.XXXXXX")
cp -r "$fixture/." "$ptree/"
pargs=(--root "$ptree" --allow "$here/allow-planted.txt" --circles "$here/circles-planted.txt")
printf 'struct ShowState {};\n' > "$ptree/model/show/showstate_p.h"
printf '#include "model/show/showstate_p.h"\n' > "$ptree/model/show/showparts_p.h"
printf '#include "showstate_p.h"\n#include "showparts_p.h"\n' > "$ptree/model/show/show.cpp"
expect 0 "3 include(s) of private headers, all by their folders' sources" "${pargs[@]}"
printf '#include "model/show/showstate_p.h"\n' >> "$ptree/model/show/show.h"
printf '#include "model/show/showstate_p.h"\n' >> "$ptree/model/stage/stage.cpp"
expect 1 'model/show/show.h:5: #include "model/show/showstate_p.h": model/show/showstate_p.h is private' "${pargs[@]}"
expect 1 'model/stage/stage.cpp:4: #include "model/show/showstate_p.h": model/show/showstate_p.h is private' "${pargs[@]}"
out=$("$check" "${pargs[@]}" 2>&1)
if [ "$(grep -c ' is private to its folder' <<<"$out")" -ne 2 ]; then
  echo "FAIL: the small tree should have exactly the two planted private-header includes:"; echo "$out"; failed=1
fi
rm -rf "$ptree"

# No include circle joins two folders of the tree; one planted between model and surface fails
cycles=$root/scripts/include_cycles.py
if ! out=$(python3 "$cycles" --root "$root" --strict 2>&1); then
  echo "FAIL: include circles join folders of the tree:"; echo "$out"; failed=1
else
  echo "ok: include_cycles --strict on the tree"
fi
circle=$(mktemp -d "${TMPDIR:-/tmp}/layers.XXXXXX")
cp -r "$fixture/." "$circle/"
printf '#include "model.h"\n' >> "$circle/surface/panel.h"
out=$(python3 "$cycles" --root "$circle" --strict 2>&1); rc=$?
if [ "$rc" -ne 1 ] || ! grep -q 'model, surface' <<<"$out"; then
  echo "FAIL: a circle of model and surface should fail the strict check (exit $rc):"; echo "$out"; failed=1
else
  echo "ok: include_cycles --strict on a planted circle -> 1"
fi
rm -rf "$circle"

exit $failed
