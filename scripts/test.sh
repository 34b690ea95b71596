#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
# The tests run on an optimised build with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/, where a sanitizer report fails its test; ZV_TEST_BUILD=Debug runs them on the plain
# unoptimised build in build/.
set -euo pipefail
# The build CI tests when ZV_TEST_BUILD is not set (Debug or Sanitized)
test_build=${ZV_TEST_BUILD:-Sanitized}
if [ "$test_build" = Sanitized ]; then
  export ZV_BUILD=${ZV_BUILD:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-asan}
fi
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

zv_install_packages
# Folders include only downward; a fault is reported here at once and fails the layers test
"$(dirname "${BASH_SOURCE[0]}")/check-layers.sh" || echo "layer check failed (docs/architecture.md)"
ccache -z >/dev/null 2>&1 || true
build_start=$SECONDS
zv_configure_build "$test_build"
echo "build: $((SECONDS - build_start)) s"

# Tests never touch the user's settings or display
zv_private_run_env
export ZV_TEST_TMP=$ZV_RUN_DIR

status=0
tests_start=$SECONDS
# A sanitized test process with the engine and a window takes up to about 2.5 GiB: no more tests
# at once than the memory holds (15 at once on 24 GiB ran the kernel out of memory)
jobs=$(nproc)
memory_jobs=$(awk '/MemTotal/ {print int($2 / 1024 / 1024 / 2.5)}' /proc/meminfo)
[ "$memory_jobs" -ge 1 ] || memory_jobs=1
[ "$memory_jobs" -lt "$jobs" ] && jobs=$memory_jobs
(cd "$ZV_BUILD" && ctest --output-on-failure -j "$jobs" --timeout 300) || status=$?
echo "tests: $((SECONDS - tests_start)) s"
ccache --print-stats 2>/dev/null | awk -F'\t' '
  $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
  $1 == "cache_miss" { misses += $2 }
  END { total = hits + misses; printf "ccache: %d hits of %d compilations (%.1f%%)\n", hits, total, total ? 100 * hits / total : 0 }' || true
exit $status
