# Sourced by the checks' tests: expect <wanted exit code> <text the output must hold, or "">
# <check arguments...> runs $check (a command line) and sets failed=1 when the exit code or the
# text differs; $check_name names the check in the messages.
expect() {
  local want=$1 text=$2; shift 2
  local out rc
  out=$($check "$@" 2>&1); rc=$?
  if [ "$rc" -ne "$want" ]; then
    echo "FAIL: $check_name $* exited $rc, expected $want:"; echo "$out"; failed=1; return
  fi
  if [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: $check_name $* did not print '$text':"; echo "$out"; failed=1; return
  fi
  echo "ok: $check_name $* -> $rc"
}
