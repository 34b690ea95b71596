#!/usr/bin/env bash
# The test folder check on the tree (it must pass) and on its small tree (testfolders/): a test
# folder that names no folder of the tree, one that the area list does not build and an area whose
# folder is gone fail; a cross-cutting folder, the shared support and a folder of data pass.
set -u
root=${1:?usage: check_test_folders_test.sh <source root>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check="python3 $root/scripts/check_test_folders.py"
fixture=$here/testfolders
failed=0

check_name=check_test_folders
. "$here/expect.sh"

expect 0 "every test folder names a folder of the tree and is built" --root "$root"
for line in 'tests/remote: no folder remote of the tree' \
            'tests/model/stage: no folder model/stage of the tree' \
            'tests/model/stage/CMakeLists.txt: not in the area list of tests/CMakeLists.txt' \
            'tests/CMakeLists.txt: the area gone has no tests/gone/CMakeLists.txt'; do
  expect 1 "$line" --root "$fixture"
done
expect 1 "4 fault(s)" --root "$fixture"
exit $failed
