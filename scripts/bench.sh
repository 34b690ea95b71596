#!/usr/bin/env bash
# Builds the benchmark programs optimised in build-bench/, runs every program of bench/ratios.txt
# three times (ZV_BENCH_RUNS), and writes the benchmark table of docs/performance.md between its
# bench-table markers (each row: the ratio to its baseline, median of the runs, min–max, and the
# date, the machine and its load average around the runs).
#
#   scripts/bench.sh                 every program; the whole table is written again
#   scripts/bench.sh program ...     only these programs (built and run): their rows are written,
#                                    every other row and line of the document stays as it was
#
# Environment: ZV_BENCH_BUILD (build folder), ZV_BENCH_RUNS (runs per program, default 3),
# ZV_BENCH_JOBS (build jobs, default nproc), ZV_BENCH_DOC (the document, default
# docs/performance.md), ZV_BENCH_BIN (a folder of programs already built: nothing is installed or
# built), ZV_BENCH_ARGS (more arguments for the Google Benchmark programs), ZV_BENCH_BUILD_LOAD
# (a number of compilers: the programs of ZV_BENCH_LOADED, by default bench_preeditcut and
# bench_hostsinstep, run beside a build load of that many compilers in a process session of its
# own, bench/support/buildload.sh, and their rows say so; off by default). The runs' output stays
# in build-bench/bench-runs/. Figures of a shared machine vary: every ratio is taken within one run
# against its baseline.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ZV_BUILD=${ZV_BENCH_BUILD:-$root/build-bench}
source "$root/scripts/common.sh"
runs=${ZV_BENCH_RUNS:-3}
document=${ZV_BENCH_DOC:-$root/docs/performance.md}

if [ -n "${ZV_BENCH_BIN:-}" ]; then
    bin=$ZV_BENCH_BIN
else
    bin=$ZV_BUILD/bin
    zv_install_packages
    cmake -S "$root" -B "$ZV_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_SANITIZE= \
        -DZV_BUILD_BENCH=ON -DZV_BUILD_TESTS=OFF -DCMAKE_UNITY_BUILD=ON >/dev/null
    # Only the named programs (and what they need) when some are named
    targets=()
    for p in "$@"; do targets+=(--target "$p"); done
    cmake --build "$ZV_BUILD" -j "${ZV_BENCH_JOBS:-$(nproc)}" "${targets[@]}"
fi

spec="$root/bench/ratios.txt"
mapfile -t programs < <(grep -v '^#' "$spec" | awk -F'|' 'NF > 2 { gsub(/ /, "", $2); print $2 }' | awk '!seen[$0]++')
if [ $# -gt 0 ]; then
    wanted=" $* "
    kept=()
    for p in "${programs[@]}"; do
        [[ "$wanted" == *" ${p#@} "* ]] && kept+=("$p")
    done
    programs=("${kept[@]}")
fi

out="$ZV_BUILD/bench-runs"
load_jobs=${ZV_BENCH_BUILD_LOAD:-}
loaded=" ${ZV_BENCH_LOADED:-bench_preeditcut bench_hostsinstep} "
if [ -n "$load_jobs" ] && ! [[ "$load_jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "ZV_BENCH_BUILD_LOAD wants a number of compilers" >&2
    exit 2
fi
rm -rf "$out" && mkdir -p "$out"
read -r -a extra <<<"${ZV_BENCH_ARGS:-}"
zv_private_run_env
unset ZV_BENCH_SMOKE

status=0
for entry in "${programs[@]}"; do
    program=${entry#@}
    display=()
    [ "$entry" != "$program" ] && display=(--display)
    # The arguments of a program with its own main: the baseline field of its "line" row
    # awk reads to the end: an early exit could end grep by SIGPIPE, which pipefail makes fatal
    args=$(grep -v '^#' "$spec" | awk -F'|' -v p="$entry" '{ g=$2; gsub(/ /, "", g) } !done && g == p && $1 ~ /line/ { gsub(/^ +| +$/, "", $5); print $5; done = 1 }')
    beside=()
    if [ -n "$load_jobs" ] && [[ "$loaded" == *" $program "* ]]; then
        beside=("$root/bench/support/buildload.sh" --jobs "$load_jobs")
    fi
    for n in $(seq 1 "$runs"); do
        echo "== $program, run $n of $runs${beside:+, beside a build of $load_jobs compilers}"
        [ ${#beside[@]} -gt 0 ] && echo "$load_jobs" >"$out/$program.$n.beside"
        gb=()
        if [ -z "$args" ] && grep -q "benchmark" <(ldd "$bin/$program" 2>/dev/null); then
            gb=(--benchmark_format=console --benchmark_out_format=json "--benchmark_out=$out/$program.$n.json"
                "${extra[@]}")
        fi
        cut -d' ' -f1 /proc/loadavg >"$out/$program.$n.load"
        # shellcheck disable=SC2086
        if ! "${beside[@]}" "$root/bench/support/benchrun.sh" "${display[@]}" "$bin/$program" "${gb[@]}" $args \
            >"$out/$program.$n.out" 2>"$out/$program.$n.err"; then
            echo "   $program failed (see $out/$program.$n.err)"
            status=1
        fi
        cut -d' ' -f1 /proc/loadavg >>"$out/$program.$n.load"
        tail -n 3 "$out/$program.$n.out" | sed 's/^/   /'
    done
done

if [ $# -gt 0 ]; then
    ZV_BENCH_ONLY="$*" python3 "$root/bench/support/benchtable.py" "$spec" "$out" "$document" || status=1
    echo "$document: the rows of $* written"
else
    python3 "$root/bench/support/benchtable.py" "$spec" "$out" "$document" || status=1
    echo "$document: table written"
fi
exit $status
