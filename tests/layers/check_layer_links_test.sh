#!/usr/bin/env bash
# The link check on the layer libraries (it must pass) and on its planted pair of objects, where
# the lower one calls a function only the upper one defines (it must fail, naming the symbol, the
# layers and the object; the same pair with the layers swapped passes).
set -u
script=${1:?usage: check_layer_links_test.sh <check> <listings> <planted listings> <layer>...}
listings=${2:?} planted=${3:?}
shift 3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check="python3 $script"
check_name=check_layer_links
failed=0
source "$here/expect.sh"

expect 0 "layers link without the layers above them" "$listings" "$@"
expect 1 "FAIL: lower asks upper (above it) for zvLinkFixtureUpperAnswer()  [lower.cpp.o]" "$planted" lower upper
out=$($check "$planted" lower upper 2>&1)
if [ "$(grep -c '^FAIL: ' <<<"$out")" -ne 1 ]; then
  echo "FAIL: the planted pair should take exactly one symbol from above:"; echo "$out"; failed=1
fi
expect 0 "2 layers link without the layers above them" "$planted" upper lower

exit $failed
