#!/usr/bin/env bash
# The record field check on the tree (it must pass) and on its small tree (recordfields/): a
# record's field that hides its base's field fails with its file and line; a function, a nested
# struct's field and a helper class that is no record pass; the allow-list lets a named field pass
# and a line that names no hiding field fails.
set -u
root=${1:?usage: check_record_fields_test.sh <source root>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check="python3 $root/scripts/check_record_fields.py"
fixture=$here/recordfields
failed=0

check_name=check_record_fields
. "$here/expect.sh"

expect 0 "no field hides a field of its base" --root "$root"
expect 1 "kinds/st_derived.h:8: st_DerivedStru::name hides st_BaseStru::name (model/st_base.h:6)" --root "$fixture" --allow /dev/null
expect 1 "1 fault(s)" --root "$fixture" --allow /dev/null
expect 0 "no field hides a field of its base" --root "$fixture" --allow "$here/recordfields-allow.txt"
expect 1 "'kinds/st_derived.h: st_FineStru::caption' hides no field any more" --root "$fixture" --allow "$here/recordfields-stale.txt"
exit $failed
