#!/usr/bin/env bash
# The build refuses a command or record declaration that cannot be right: the fixture compiles as
# it is, and fails to compile with each planted line in its place, with the refusal's own words
# and the compiler naming the planted line.
# Usage: check_command_fields_compile.sh <compiler> <source root> <include flags...>
set -u
compiler=${1:?compiler}; root=${2:?source root}; shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fixture=$here/fieldcompile/declared.cpp
scratch=$(mktemp -d "${TMPDIR:-/tmp}/fieldcompile.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
compile() { "$compiler" -std=c++17 -fsyntax-only -fPIC -I"$root" "$@" "$scratch/planted.cpp" >"$scratch/out" 2>&1; }
failed=0

cp "$fixture" "$scratch/planted.cpp"
if ! compile "$@"; then
  echo "FAIL: the declared fixture does not compile:"; cat "$scratch/out"; exit 1
fi
echo "ok: the declared forms compile"

# Each row: the words of the refusal | the planted line
line=$(grep -n '// PLANT' "$fixture" | cut -d: -f1)
while IFS='|' read -r words plant; do
  [ -n "$plant" ] || continue
  sed "s/\/\/ PLANT/$(printf '%s' "$plant" | sed 's/[&/\]/\\&/g')/" "$fixture" >"$scratch/planted.cpp"
  if compile "$@"; then
    echo "FAIL: compiled: $plant"; failed=1
  elif ! grep -qF "$words" "$scratch/out"; then
    echo "FAIL: refused, but not with '$words': $plant"; head -30 "$scratch/out"; failed=1
  elif ! grep -q "planted.cpp:$line:" "$scratch/out"; then
    echo "FAIL: refused, but not at the planted line: $plant"; head -30 "$scratch/out"; failed=1
  else
    echo "ok: refused ($words): $plant"
  fi
done <<'PLANTS'
a command declares its field list|struct NoList : ZCMD::ZCommandAction { ZV_COMMAND(NoList, 9903) public: void redo() override {} };
two fields of the command's list at one position|struct Twice : ZCMD::ZCommandAction { ZV_COMMAND(Twice, 9904) public: static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(1, &Twice::m_a), ZCMD::arg(1, &Twice::m_b)); } void redo() override {} int m_a = 0; int m_b = 0; };
two fields of the command's list at one position|struct Kids : ZCMD::ZCommandAction { ZV_COMMAND(Kids, 9905) public: static constexpr auto fields() { return ZCMD::fieldList(ZCMD::child(0, &Kids::m_a), ZCMD::child(0, &Kids::m_b)); } void redo() override {} ZDataPack m_a; ZDataPack m_b; };
two fields of the command's list at one position|struct Below : ZCMD::ZCommandAction { ZV_COMMAND(Below, 9906) public: static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(-1, &Below::m_a)); } void redo() override {} int m_a = 0; };
a key of the record's field list is given twice|struct Again { int _a = 0; int _b = 0; static constexpr auto fields() { return ZRecordFields::list(ZRecordFields::integer("_a", &Again::_a), ZRecordFields::kept(ZRecordFields::integer("_a", &Again::_b))); } }; Again again; ZRecordFields::pack(pack, again);
a flag is a bool member|struct Long { qint64 _timingLength = 0; static constexpr auto fields() { return ZRecordFields::list(ZRecordFields::flag("_timingLength", &Long::_timingLength)); } }; Long longer; ZRecordFields::pack(pack, longer);
a text is a QString member|struct Num { int _iNum = 0; static constexpr auto fields() { return ZRecordFields::list(ZRecordFields::text("_prefixStr", &Num::_iNum)); } }; Num num; ZRecordFields::pack(pack, num);
an integer is an int (or an enumeration) member|struct Big { qint64 _size = 0; static constexpr auto fields() { return ZRecordFields::list(ZRecordFields::integer("_size", &Big::_size)); } }; Big big; ZRecordFields::pack(pack, big);
PLANTS
exit $failed
