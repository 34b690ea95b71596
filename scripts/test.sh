#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
# The tests run on an optimised build with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/, where a sanitizer report fails its test; ZV_TEST_BUILD=Debug runs them on the plain
# unoptimised build in build/. ZV_JOBS bounds the compile jobs (default: the cores the command may
# use); ZV_TEST_JOBS the tests at once (default: ZV_JOBS when it is set, else one and a half times
# the cores; always within the memory). At the end it prints the build time, the test time and the
# ten slowest tests. Two-core figures: taskset -c 0,1 scripts/test.sh
# The sanitized run ends with the engine's test programs on an optimised build without sanitizers
# (build-rel/, see below).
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
# The cores this command may use (taskset narrows them), not those of the machine
cores=$(nproc)
# A test spends about a third of its time waiting (timers, playback in real time, the X server):
# half as many tests again as cores keep the cores busy
test_jobs=${ZV_TEST_JOBS:-${ZV_JOBS:-$(((cores * 3 + 1) / 2))}}
export ZV_JOBS=${ZV_JOBS:-$cores}
build_start=$SECONDS
zv_configure_build "$test_build"
build_seconds=$((SECONDS - build_start))
echo "build: $build_seconds s"

# Tests never touch the user's settings or display
zv_private_run_env
export ZV_TEST_TMP=$ZV_RUN_DIR

status=0
# The engine's players and renderers once more on an optimised build without sanitizers (only
# their three test programs, in build-rel/): the sanitizer's allocator hides a write past the end
# of a block (it lands in a red zone no one checks when the writer is a library built without the
# sanitizer), the plain allocator aborts on it. ZV_OPTIMISED_CHECK=0 leaves it out. Its build
# runs beside the sanitized tests in the idle scheduling class (below every test: it takes only
# the cores the tests leave while they wait for timers, frames and the X server); its tests run
# after them.
optimised_check=0
if [ "$test_build" = Sanitized ] && [ "${ZV_OPTIMISED_CHECK:-1}" != 0 ]; then
  optimised_check=1
  rel=${ZV_REL_BUILD:-$ZV_ROOT/build-rel}
  rel_log=$ZV_RUN_DIR/optimised-build.log
  rel_flags="-O2 ${CI:+-g0} -DNDEBUG"
  lowest=(nice -n 19)
  chrt --idle 0 true 2>/dev/null && lowest=(chrt --idle 0 nice -n 19)
  (
    rel_start=$SECONDS
    "${lowest[@]}" cmake -S "$ZV_ROOT" -B "$rel" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_SANITIZE= \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$rel_flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$rel_flags" \
      -DCMAKE_UNITY_BUILD=ON -DZV_BUILD_TESTS=ON >/dev/null &&
      "${lowest[@]}" cmake --build "$rel" -j "$ZV_JOBS" --target test_engine test_enginerender test_engineplayback
    result=$?
    echo "optimised engine build: $((SECONDS - rel_start)) s, exit $result"
    exit $result
  ) >"$rel_log" 2>&1 &
  rel_build_pid=$!
fi
tests_start=$SECONDS
# A sanitized test process with the engine and a window takes up to about 2.5 GiB: no more tests
# at once than the memory free now holds (15 at once on 24 GiB ran the kernel out of memory; a
# second test command or a build beside this one holds part of it)
jobs=$test_jobs
memory_jobs=$(awk '/MemAvailable/ {print int($2 / 1024 / 1024 / 2.5)}' /proc/meminfo)
[ "$memory_jobs" -ge 1 ] || memory_jobs=1
[ "$memory_jobs" -lt "$jobs" ] && jobs=$memory_jobs
(cd "$ZV_BUILD" && ctest --output-on-failure -j "$jobs" --timeout 300) || status=$?
tests_seconds=$((SECONDS - tests_start))
echo "tests: $tests_seconds s"

# The optimised engine tests, once their build beside the sanitized tests has ended
optimised_seconds=0
if [ "$optimised_check" = 1 ]; then
  optimised_start=$SECONDS
  rel_built=1
  wait "$rel_build_pid" || rel_built=0
  tail -n 1 "$rel_log"
  if [ "$rel_built" = 0 ]; then
    echo "the optimised engine build failed:"
    tail -n 40 "$rel_log"
    status=1
  fi
  # The tests of those programs, by the program each runs
  names=$(cd "$rel" && ctest -N -V | awk '
    /^[0-9]+: Test command: .*\/bin\/test_engine(playback|render)? / { n = $1; sub(":", "", n); keep[n] = 1 }
    /^ *Test +#[0-9]+: / { n = $2; sub("#", "", n); sub(":", "", n); if (n in keep) { printf "%s%s", sep, $3; sep = "|" } }')
  if [ -n "$names" ]; then
    (cd "$rel" && ctest --output-on-failure -j "$jobs" --timeout 300 -R "^($names)\$") || status=$?
  else
    echo "optimised build: no engine tests found"
    status=1
  fi
  optimised_seconds=$((SECONDS - optimised_start))
  echo "optimised engine tests (the wait for their build and their run): $optimised_seconds s"
fi
# The ten slowest tests of this run, from CTest's log of it ("<n>/<m> Test: <name>" ... "Test time =")
log=$ZV_BUILD/Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
  echo "slowest tests:"
  awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
       /^Test time = / && name != "" { printf "%10.1f s  %s\n", $4, name; name = "" }' "$log" |
    sort -rn | head -10 || true
fi
echo "summary: build $build_seconds s, tests $tests_seconds s, optimised engine tests $optimised_seconds s, $jobs at once on $cores cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
ccache --print-stats 2>/dev/null | awk -F'\t' '
  $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
  $1 == "cache_miss" { misses += $2 }
  END { total = hits + misses; printf "ccache: %d hits of %d compilations (%.1f%%)\n", hits, total, total ? 100 * hits / total : 0 }' || true
exit $status
