#!/usr/bin/env bash
# The self-test's random run with every box ticked at 1 ms for a given time, on the sanitized build
# (AddressSanitizer and UndefinedBehaviorSanitizer), outside the test command:
#   scripts/soak.sh [minutes] [seed]       (default 30 minutes, seed 1; seeds 1, 2 and 3 are the
#                                            test command's three runs)
# Prints the ticks, the operations run by kind, the boxes met, the memory by minute and at the end,
# the peak memory and the faults (sanitizer reports); exits non-zero on a fault or a failed check.
# The whole output is kept in $ZV_BUILD/soak-<seed>.log.
set -uo pipefail
export ZV_BUILD=${ZV_BUILD:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-asan}
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

minutes=${1:-30}
seed=${2:-1}
case "$seed" in 1 | 2 | 3) ;; *) echo "seed: 1, 2 or 3" >&2; exit 2 ;; esac
program=$ZV_BUILD/bin/test_selftestsoak
if [ ! -f "$ZV_BUILD/build.ninja" ]; then
  zv_install_packages
  zv_configure_build Sanitized
fi
cmake --build "$ZV_BUILD" -j "${ZV_JOBS:-$(nproc)}" --target test_selftestsoak || exit 1

zv_private_run_env
export ZV_TEST_TMP=$ZV_RUN_DIR ZV_OWN_DISPLAY=1 ZV_SOAK_MINUTES=$minutes
# A run above the memory bound (MiB, default 10000) ends as a fault instead of starving the machine.
# The run may hold up to 50 outputs and 50 screens of up to 7680 x 4320 at once, each output's
# windows and pictures its size (about 15 MB at full HD, 16 times that at the largest), so its
# peaks reach several gigabytes under the sanitizer without any leak.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=${ZV_SOAK_RSS_MB:-10000}
log=$ZV_BUILD/soak-$seed.log
echo "soak: every box at 1 ms for $minutes min from seed $seed (log: $log)"
(cd "$ZV_BUILD" && "$program" --gtest_filter="SelfTestSoak.EveryBoxAtOneMillisecondFromSeed$seed") >"$log" 2>&1
status=$?
grep -E "^(soak seed|soak before|soak at|soak idle|operations:|boxes met|memory)|hard rss limit" "$log"
faults=$(grep -cE '^==[0-9]+==ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|hard rss limit exhausted' "$log")
echo "faults: $faults"
grep -E '^\[  (PASSED|FAILED)  \]' "$log" | head -3
[ "$status" -eq 0 ] && [ "$faults" -eq 0 ]
