#!/usr/bin/env bash
# Builds the benchmark programs optimised in build-bench/, runs every program of bench/ratios.txt
# three times (ZV_BENCH_RUNS), and writes the README's benchmark table (each row: the ratio to its
# baseline, median of the runs, min–max) between its bench-table markers.
#
#   scripts/bench.sh [program ...]   only these programs (built and run); the table is printed, the
#                                    README kept
#
# Environment: ZV_BENCH_BUILD (build folder), ZV_BENCH_RUNS (runs per program, default 3),
# ZV_BENCH_JOBS (build jobs, default nproc). The runs' output stays in build-bench/bench-runs/.
# Figures of a shared machine vary: every ratio is taken within one run against its baseline.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ZV_BUILD=${ZV_BENCH_BUILD:-$root/build-bench}
source "$root/scripts/common.sh"
runs=${ZV_BENCH_RUNS:-3}

zv_install_packages
cmake -S "$root" -B "$ZV_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_SANITIZE= \
    -DZV_BUILD_BENCH=ON -DZV_BUILD_TESTS=OFF -DCMAKE_UNITY_BUILD=ON >/dev/null
# Only the named programs (and what they need) when some are named
targets=()
for p in "$@"; do targets+=(--target "$p"); done
cmake --build "$ZV_BUILD" -j "${ZV_BENCH_JOBS:-$(nproc)}" "${targets[@]}"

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
rm -rf "$out" && mkdir -p "$out"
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
    for n in $(seq 1 "$runs"); do
        echo "== $program, run $n of $runs"
        gb=()
        if [ -z "$args" ] && grep -q "benchmark" <(ldd "$ZV_BUILD/bin/$program" 2>/dev/null); then
            gb=(--benchmark_format=console --benchmark_out_format=json "--benchmark_out=$out/$program.$n.json")
        fi
        # shellcheck disable=SC2086
        if ! "$root/bench/support/benchrun.sh" "${display[@]}" "$ZV_BUILD/bin/$program" "${gb[@]}" $args \
            >"$out/$program.$n.out" 2>"$out/$program.$n.err"; then
            echo "   $program failed (see $out/$program.$n.err)"
            status=1
        fi
        tail -n 3 "$out/$program.$n.out" | sed 's/^/   /'
    done
done

if [ $# -gt 0 ]; then
    ZV_BENCH_ONLY="$*" python3 "$root/bench/support/benchtable.py" "$spec" "$out" || status=1
else
    python3 "$root/bench/support/benchtable.py" "$spec" "$out" "$root/README.md" || status=1
    echo "README.md: table written"
fi
exit $status
