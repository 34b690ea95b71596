#!/usr/bin/env bash
# The build refuses a post or a read of a message in another form than its id declares: the
# fixture compiles as it is, and fails to compile with each planted line in its place.
# Usage: check_message_forms_compile.sh <compiler> <source root> <include flags...>
set -u
compiler=${1:?compiler}; root=${2:?source root}; shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fixture=$here/msgcompile/typed.cpp
scratch=$(mktemp -d "${TMPDIR:-/tmp}/msgcompile.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
compile() { "$compiler" -std=c++17 -fsyntax-only -fPIC -I"$root" "$@" "$scratch/planted.cpp" >"$scratch/out" 2>&1; }
failed=0

cp "$fixture" "$scratch/planted.cpp"
if ! compile "$@"; then
  echo "FAIL: the typed fixture does not compile:"; cat "$scratch/out"; exit 1
fi
echo "ok: the declared forms compile"

# Each planted line is a post or a read in another form; each must fail to compile, the compiler
# naming the planted line (so a fault elsewhere cannot pass for the refusal)
line=$(grep -n '// PLANT' "$fixture" | cut -d: -f1)
while IFS= read -r plant; do
  [ -n "$plant" ] || continue
  sed "s|// PLANT|$plant|" "$fixture" >"$scratch/planted.cpp"
  if compile "$@"; then
    echo "FAIL: compiled: $plant"; failed=1
  elif ! grep -q "planted.cpp:$line:" "$scratch/out"; then
    echo "FAIL: refused, but not at the planted line: $plant"; cat "$scratch/out"; failed=1
  else
    echo "ok: refused: $plant"
  fi
done <<'PLANTS'
zmsg::post<ZMsg::ItemRenamed>(nullptr, static_cast<QObject *>(file));
zmsg::post<ZMsg::FilesMoved>(nullptr, QList<QObject *>{file});
zmsg::post<ZMsg::FileIndexChanged>(file, file);
zmsg::post<ZMsg::WorkModeSwitched>(nullptr, 3);
zmsg::post<ZMsg::WorkModeSwitched>(nullptr, static_cast<void *>(file));
zmsg::post<ZMsg::ProgramFileChanged>(file, quint64(512));
zmsg::post<ZMsg::LockChanged>(nullptr, std::any());
zmsg::post<ZMsg::OpenProject>(nullptr, std::string("/tmp/a.Vox"));
zmsg::sendTo<ZMsg::LockChanged>(file);
zmsg::post<1999>(nullptr);
QObject *read = zmsg::read<ZMsg::SettingsChanged>(event);
ZProgramFileItemBase *read = zmsg::read<ZMsg::ItemRenamed>(event);
const std::optional<int> read = zmsg::read<ZMsg::SettingsChanged>(event);
PLANTS
exit $failed
