#!/usr/bin/env bash
# Data races: builds the test suites with ThreadSanitizer and runs each of their tests in its own
# process, so that a report names its test. Not part of CI (a run takes long).
#   scripts/tsan.sh [suite ...]     (default: every GoogleTest suite of tests/ but the roads, all of which start
#                                   threads: the operation log's writer, the engine's and the
#                                   common thread pools, Qt's X event reader on a display, Mesa's
#                                   and OpenCV's workers, the hosts', devices' and audio readers)
#   ZV_TSAN_TESTS='regex'           runs only the tests whose Suite.Name matches (grep -E)
# Reports go to $ZV_BUILD/tsan-reports/<test>.log; a summary names the tests with reports and the
# frames of this project's sources in them. Exits non-zero when any test failed or reported a race.
set -euo pipefail
export ZV_BUILD=${ZV_BUILD:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-tsan}
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

suites=("$@")
if [ ${#suites[@]} -eq 0 ]; then
  # The acceptance roads are left out: their threads are those of the program they start
  mapfile -t suites < <(find "$ZV_ROOT"/tests -name CMakeLists.txt -not -path '*/acceptance/*' -not -path '*/layers/*' | xargs cat |
    sed -nE 's/^ *zv_add_(test_suite|gtest_suites)\((test_[A-Za-z0-9_]+).*/\2/p' | sort -u)
fi
jobs=${ZV_JOBS:-$(nproc)}

zv_install_packages
cmake -S "$ZV_ROOT" -B "$ZV_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_UNITY_BUILD=ON -DZV_SANITIZE=thread >/dev/null
# With the programs the tests start that no suite depends on (the crash handler's child, the
# second-start host, the media sources' producer, the scripted player)
cmake --build "$ZV_BUILD" -j "$jobs" --target "${suites[@]}" zvsourcesproducer zvcrashchild zvapphost bridge_scriptedplayer

run_dir=$(mktemp -d /tmp/zvtsan-run-XXXXXX)
trap 'rm -rf "$run_dir"' EXIT
export ZV_TEST_TMP=$run_dir
# As CTest runs them: the display tests each on an X server of their own process (ZV_OWN_DISPLAY,
# the test support starts it), the others offscreen; one shared server let the windows of tests
# running side by side take each other's focus
export SDL_AUDIODRIVER=dummy EGL_PLATFORM=surfaceless
unset DISPLAY ZV_DISPLAY_FILE QT_QPA_PLATFORM
# Per CTest entry with a display of its own (ZV_OWN_DISPLAY) or the lock "realtime" (a JACK server
# of the test's own, or a real-time stream): its program, its gtest filter and which of the two
marks=$run_dir/marked-tests.txt
(cd "$ZV_BUILD" && ctest --show-only=json-v1) | python3 -c '
import json, os, sys
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or [""]
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    filters = [a[len("--gtest_filter="):] for a in command if a.startswith("--gtest_filter=")]
    display = int("ZV_OWN_DISPLAY=1" in props.get("ENVIRONMENT", []))
    realtime = int("realtime" in props.get("RESOURCE_LOCK", []))
    if display or realtime:
        print(os.path.basename(command[0]), filters[0] if filters else "*", display, realtime)' >"$marks"
# Races inside the third-party libraries named in the suppression file are not ours to mend
# die_after_fork=0: the thread-priority tests fork a child that starts the decoders' threads itself
# (the runtime otherwise ends such a child of a many-threaded process)
export TSAN_OPTIONS="suppressions=$ZV_ROOT/tests/support/tsan.supp:second_deadlock_stack=1:history_size=4:halt_on_error=0:report_signal_unsafe=0:die_after_fork=0"

reports=$ZV_BUILD/tsan-reports
rm -rf "$reports"
mkdir -p "$reports"
list=$run_dir/tests.txt
: >"$list"
for suite in "${suites[@]}"; do
  exe=$ZV_BUILD/bin/$suite
  # --gtest_list_tests: "Suite." lines, then indented test names (parameter comments after '#');
  # the third field 1 marks a display test, the fourth a real-time one (by a CTest filter of its
  # program: "Suite.*", the name or "*")
  QT_QPA_PLATFORM=offscreen "$exe" --gtest_list_tests | awk -v exe="$exe" -v suite="$suite" -v marks="$marks" '
    BEGIN {
      while ((getline line < marks) > 0) {
        split(line, f, " ")
        if (f[1] != suite) continue
        if (f[3] == 1) shown[f[2]] = 1
        if (f[4] == 1) realtime[f[2]] = 1
      }
    }
    /^[^ ]/ { group = $1; next }
    /^  / {
      name = group $1
      wild = group "*"
      print exe " " name " " ((name in shown || wild in shown || "*" in shown) ? 1 : 0) " " \
        ((name in realtime || wild in realtime || "*" in realtime) ? 1 : 0)
    }' >>"$list"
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

# RACE: a report (the runtime then ends the program with its own exit code); FAIL: the test failed.
# A test still running at ten minutes is killed half a minute after its SIGTERM: the runtime acts
# on a signal only when the thread leaves an intercepted call, and a thread hung in one never does
run_one() {
  local exe=$1 name=$2 display=$3 log status=0
  log=$ZV_BUILD/tsan-reports/${name//\//_}.log
  if [ "$display" = 1 ]; then
    ZV_OWN_DISPLAY=1 timeout -k 30 600 "$exe" --gtest_filter="$name" >"$log" 2>&1 || status=$?
  else
    QT_QPA_PLATFORM=offscreen timeout -k 30 600 "$exe" --gtest_filter="$name" >"$log" 2>&1 || status=$?
  fi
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
# The real-time tests one at a time beside the others, as CTest runs them (-r: an empty lane runs
# nothing; xargs otherwise ran the command once without a test): each starts a JACK
# server, and jackd1 has eight places for the servers of the whole machine
awk '$4 == 1' "$list" >"$list.realtime"
awk '$4 != 1' "$list" >"$list.others"
others=$jobs
if [ -s "$list.realtime" ] && [ "$jobs" -gt 1 ]; then others=$((jobs - 1)); fi
{
  xargs -r -P 1 -L 1 bash -c 'run_one "$0" "$1" "$2"' <"$list.realtime" &
  xargs -r -P "$others" -L 1 bash -c 'run_one "$0" "$1" "$2"' <"$list.others"
  wait $!
} | sort >"$reports/summary.txt" || status=$?
cat "$reports/summary.txt"
echo "$(wc -l <"$list") tests run: $(grep -c RACE "$reports/summary.txt") with reports," \
  "$(grep -c FAIL "$reports/summary.txt") failed"
if [ -s "$reports/summary.txt" ]; then
  echo
  echo "Project frames in the reports (count, frame):"
  cat "$reports"/*.log 2>/dev/null | grep -E '^    #[0-9]+ .* /' | grep -E "$ZV_ROOT/([^ ]*\.\./)?(apps|audio|commands|common|control|core|Dialog|effects|engine|kiosk|media|meshfold|net|platform|project|render|selftest|show|tests|timeline|ui)/" |
    sed -E 's/^ +#[0-9]+ ([^ ]+) .*\/([^/]+:[0-9]+).*/\1 \2/' | sort | uniq -c | sort -rn | head -40
  status=1
fi
exit $status
