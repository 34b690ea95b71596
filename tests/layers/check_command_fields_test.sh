#!/usr/bin/env bash
# The field-list check on the tree (it must pass) and with planted faults: in the small tree
# (cmdfields/) and in a copy of the tree's headers, a field moved to another position, a member of
# another type, a target made a plain argument, a command the table lacks, a table row no command
# declares and an allow line that lets nothing pass each fail with their place.
set -u
root=${1:?usage: check_command_fields_test.sh <source root>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check="python3 $root/scripts/command_fields.py"
fixture=$here/cmdfields
failed=0
check_name=command_fields
. "$here/expect.sh"

expect 0 "each field list as the argument table gives it" --root "$root"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/cmdfields.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
small() { rm -rf "$scratch/small"; cp -r "$fixture" "$scratch/small"; }
run_small() { expect "$@" --root "$scratch/small" --table "$scratch/small/table.txt" --allow "$scratch/small/allow.txt"; }
lamp=$scratch/small/actions/cmdlamp.h

small
run_small 0 "4 commands, each field list as the argument table gives it (1 departures"
# A field moved
small; sed -i 's/ZCMD::arg(LevelArg, &Dim::m_level)/ZCMD::arg(4, \&Dim::m_level)/' "$lamp"
run_small 1 "Dim (9201) position 1: the table gives int, the list has none"
run_small 1 "Dim (9201) position 4: the list declares int, the table gives none"
# A named position that moved
small; sed -i 's/LevelArg = 1;/LevelArg = 5;/' "$lamp"
run_small 1 "Dim (9201) position 5: the list declares int, the table gives none"
# A type changed, in the class and through a template argument
small; sed -i 's/int m_level = 0;/qint64 m_level = 0;/' "$lamp"
run_small 1 "actions/cmdlamp.h:25: Dim (9201) position 1: the list declares int64, the table gives int"
small; sed -i 's/ItemValue<Lamp, QString>/ItemValue<Lamp, bool>/' "$lamp"
run_small 1 "Name (9202) position 1: the list declares bool, the table gives string"
# A target made a plain argument, a typed-only target made a target
small; sed -i 's/ZCMD::target(0, &Dim::m_lamp)/ZCMD::arg(0, \&Dim::m_lamp)/' "$lamp"
run_small 1 "Dim (9201) position 0: the list declares string, the table gives string target"
small; sed -i 's/ZCMD::typedTarget(3, &Dim::m_stage)/ZCMD::target(3, \&Dim::m_stage)/' "$lamp"
run_small 1 "Dim (9201) position 3: the list declares string target, the table gives string typed"
# A child under no key made a keyed record
small; sed -i 's/ZCMD::childForm<&writeChildPack, &readChildPack>(0, &Dim::m_note)/ZCMD::record(5, \&Dim::m_note)/' "$lamp"
run_small 1 "Dim (9201) position c0: the table gives pack, the list has none"
# The table lacks a command; names one no command declares; an allow line lets nothing pass
small; sed -i '/^9203 /d' "$scratch/small/table.txt"
run_small 1 "actions/cmdlamp.h:49: Off (9203) has no row in"
small; echo "9299 Gone: 0 int" >>"$scratch/small/table.txt"
run_small 1 "Gone (9299) is declared by no command"
small; echo "9201 2: planted" >>"$scratch/small/allow.txt"
run_small 1 "'9201 2' lets no departure pass: remove the line"
# The allowed departure fails without its line
small; : >"$scratch/small/allow.txt"
run_small 1 "Fade (9204) position 1: the list declares int64, the table gives none"

# The tree's own lists, planted in a copy of its headers
tree=$scratch/tree
mkdir -p "$tree"
(cd "$root" && find . -name '*.h' -not -path './build*' -not -path './tests/*' -not -path './.git/*' -print0 |
   tar -cf - --null -T -) | tar -xf - -C "$tree"
mkdir -p "$tree/scripts"
cp "$root/scripts/command-args.txt" "$root/scripts/command-args-allow.txt" "$tree/scripts/"
expect 0 "each field list as the argument table gives it" --root "$tree"
attr=$tree/actions/commands/cmdmodifypreplanattr.h
cp "$attr" "$scratch/attr.h"
sed -i 's/(3, &ModifyPrePlanAttr::m_invokeFlag)/(4, \&ModifyPrePlanAttr::m_invokeFlag)/' "$attr"
expect 1 "ModifyPrePlanAttr (308) position 3: the table gives bool, the list has none" --root "$tree"
cp "$scratch/attr.h" "$attr"
sed -i 's/int m_volume/qint64 m_volume/' "$tree/actions/commands/cmdsetvolume.h"
expect 1 "SetVolume (2) position 0: the list declares int64, the table gives int" --root "$tree"
exit $failed
