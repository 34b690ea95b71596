#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ (clang, AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz/, writes their seed corpora with the project's own writers (pictures with the
# ffmpeg program), and runs every target for the given time, at most three at a time at low
# priority. Findings go to build-fuzz/fuzz-artifacts/, the latest result of each target to
# build-fuzz/fuzz-report.txt.
#
#   scripts/fuzz.sh [seconds per target, default 600] [target ...]
#
# Environment: ZV_FUZZ_BUILD (build folder), ZV_FUZZ_JOBS (targets at a time, default 3),
# ZV_FUZZ_FRESH=1 (a fresh corpus: the build's corpus emptied first and the corpus kept in the tree
# left out; the seeds and the kept regressions still start it).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
shift || true
build="${ZV_FUZZ_BUILD:-$root/build-fuzz}"
jobs="${ZV_FUZZ_JOBS:-3}"

# clang and its fuzzer runtime are needed here only
if ! command -v clang++-14 >/dev/null || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    sudo=""
    [ "$(id -u)" = 0 ] || sudo="sudo"
    $sudo apt-get install -y --no-install-recommends clang-14 libclang-rt-14-dev
fi

if [ -f "$root/scripts/common.sh" ]; then
    # shellcheck source=/dev/null
    source "$root/scripts/common.sh" || true
fi
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 \
    -DZV_BUILD_FUZZ=ON -DZV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(cd "$build/bin" && ls fuzz_* | sort)
fi

# Seeds: the project's writers, then pictures made by ffmpeg
seeds="$build/fuzz-seeds"
export TMPDIR="$build/fuzz-tmp"
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
"$root/fuzz/makeseeds.sh" "$build/bin" "$seeds"

mkdir -p "$build/fuzz-corpus" "$build/fuzz-artifacts" "$build/fuzz-logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:handle_abort=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
# The report keeps the latest run of every target
report="$build/fuzz-report.txt"
touch "$report"
# A line for each target and start: from the kept corpus or a fresh one
from="kept corpus"
[ "${ZV_FUZZ_FRESH:-0}" = 1 ] && from="fresh corpus"
for target in "${targets[@]}"; do
    sed -i "/^$target .* $from /d" "$report"
done

run_one() {
    local target=$1
    local corpus="$build/fuzz-corpus/$target"
    [ "${ZV_FUZZ_FRESH:-0}" = 1 ] && rm -rf "$corpus"
    mkdir -p "$corpus"
    # The crash files kept as regressions start every run
    local regressions=""
    [ -d "$root/fuzz/regressions/$target" ] && regressions="$root/fuzz/regressions/$target"
    # And the corpus kept in the tree (read only: new finds go to the build's corpus)
    local kept=""
    [ -d "$root/fuzz/corpus/$target" ] && [ "${ZV_FUZZ_FRESH:-0}" != 1 ] && kept="$root/fuzz/corpus/$target"
    local started=$SECONDS
    local status=0
    nice -n 19 "$build/bin/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$target-" \
        "$corpus" "$seeds/$target" ${regressions:+"$regressions"} ${kept:+"$kept"} >"$build/fuzz-logs/$target.log" 2>&1 || status=$?
    local runs
    runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-logs/$target.log" | grep -o '[0-9]*$' || true)
    local result="ok"
    [ "$status" = 0 ] || result="FAILED (exit $status, see fuzz-logs/$target.log)"
    printf '%-24s %5ds %10s runs  %-12s %s\n' "$target" $((SECONDS - started)) "${runs:-?}" "$from" "$result" >>"$report"
}

for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    echo "fuzzing $target for ${seconds}s"
    run_one "$target" &
done
wait
sort -o "$report" "$report"
cat "$report"
! grep -q FAILED "$report"
