#!/usr/bin/env bash
# Data races: builds the engine's and the show model's test suites with ThreadSanitizer and runs
# each of their tests in its own process, so that a report names its test. Not part of CI (a run
# takes long).
#   scripts/tsan.sh [suite ...]     (default: test_engine test_engineplayback test_enginerender test_show)
#   ZV_TSAN_TESTS='regex'           runs only the tests whose Suite.Name matches (grep -E)
# Reports go to $ZV_BUILD/tsan-reports/<test>.log; a summary names the tests with reports and the
# frames of this project's sources in them. Exits non-zero when any test failed or reported a race.
set -euo pipefail
export ZV_BUILD=${ZV_BUILD:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-tsan}
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

suites=("$@")
[ ${#suites[@]} -gt 0 ] || suites=(test_engine test_engineplayback test_enginerender test_show)
jobs=${ZV_JOBS:-$(nproc)}

zv_install_packages
cmake -S "$ZV_ROOT" -B "$ZV_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_UNITY_BUILD=ON -DZV_SANITIZE=thread >/dev/null
cmake --build "$ZV_BUILD" -j "$jobs" --target "${suites[@]}" zvsourcesproducer

run_dir=$(mktemp -d /tmp/zvtsan-run-XXXXXX)
state=$run_dir/xvfb
cleanup() {
  "$ZV_ROOT/scripts/xvfb-fixture.sh" stop "$state" >/dev/null 2>&1 || true
  rm -rf "$run_dir"
}
trap cleanup EXIT
export ZV_TEST_TMP=$run_dir
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy EGL_PLATFORM=surfaceless
unset DISPLAY
"$ZV_ROOT/scripts/xvfb-fixture.sh" start "$state" >/dev/null
export ZV_DISPLAY_FILE=$state/display
# Races inside the third-party libraries named in the suppression file are not ours to mend
export TSAN_OPTIONS="suppressions=$ZV_ROOT/tests/support/tsan.supp:second_deadlock_stack=1:history_size=4:halt_on_error=0:report_signal_unsafe=0"

reports=$ZV_BUILD/tsan-reports
rm -rf "$reports"
mkdir -p "$reports"
list=$run_dir/tests.txt
: >"$list"
for suite in "${suites[@]}"; do
  exe=$ZV_BUILD/bin/$suite
  # --gtest_list_tests: "Suite." lines, then indented test names (parameter comments after '#')
  "$exe" --gtest_list_tests | awk -v exe="$exe" '
    /^[^ ]/ { group = $1; next }
    /^  / { print exe " " group $1 }' >>"$list"
done
if [ -n "${ZV_TSAN_TESTS:-}" ]; then
  awk -v pattern="$ZV_TSAN_TESTS" '$2 ~ pattern' "$list" >"$list.chosen"
  mv "$list.chosen" "$list"
fi
echo "ThreadSanitizer: $(wc -l <"$list") tests of ${suites[*]}, $jobs at a time"

# The runtime leaves the frames of the dlopened engine library unnamed ("<null> <null>
# (libX.so+0x…)"); addr2line names them from the library in bin/.
symbolize_log() {
  perl -e '
    my ($log, $dir) = @ARGV;
    local $/;
    open(my $f, "<", $log) or exit 0;
    my $t = <$f>;
    close $f;
    my %want;
    while ($t =~ /<null> <null> \(([\w.+-]+\.so[\w.]*)\+(0x[0-9a-f]+)\)/g) {
      $want{$1}{$2} = 1 if -f "$dir/$1";
    }
    for my $lib (keys %want) {
      my @a = sort keys %{$want{$lib}};
      my @out = split /\n/, `addr2line -f -C -e "$dir/$lib" @a`;
      for my $i (0 .. $#a) {
        my ($fn, $loc) = ($out[2 * $i], $out[2 * $i + 1]);
        $t =~ s/<null> <null> \(\Q$lib\E\+$a[$i]\)/$fn $loc ($lib+$a[$i])/g;
      }
    }
    open($f, ">", $log) or exit 1;
    print $f $t;
    close $f;' "$1" "$ZV_BUILD/bin"
}

# RACE: a report (the runtime then ends the program with its own exit code); FAIL: the test failed
run_one() {
  local exe=$1 name=$2 log status=0
  log=$ZV_BUILD/tsan-reports/${name//\//_}.log
  timeout 600 "$exe" --gtest_filter="$name" >"$log" 2>&1 || status=$?
  if grep -q "WARNING: ThreadSanitizer" "$log"; then
    symbolize_log "$log"
    if grep -q "^\[  FAILED  \]" "$log"; then echo "FAIL+RACE $name"; else echo "RACE $name"; fi
  elif [ "$status" -ne 0 ]; then
    echo "FAIL $name"
  else
    rm -f "$log"
  fi
}
export -f run_one symbolize_log
export ZV_BUILD
status=0
xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1"' <"$list" | sort >"$reports/summary.txt" || status=$?
cat "$reports/summary.txt"
echo "$(wc -l <"$list") tests run: $(grep -c RACE "$reports/summary.txt") with reports," \
  "$(grep -c FAIL "$reports/summary.txt") failed"
if [ -s "$reports/summary.txt" ]; then
  echo
  echo "Project frames in the reports (count, frame):"
  cat "$reports"/*.log 2>/dev/null | grep -E '^    #[0-9]+ .* /' | grep -E "$ZV_ROOT/([^ ]*\.\./)?(core|common|engine|show|platform|tests)/" |
    sed -E 's/^ +#[0-9]+ ([^ ]+) .*\/([^/]+:[0-9]+).*/\1 \2/' | sort | uniq -c | sort -rn | head -40
  status=1
fi
exit $status
