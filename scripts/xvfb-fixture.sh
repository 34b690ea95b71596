#!/usr/bin/env bash
# Starts or stops the one Xvfb server that display tests share.
# usage: xvfb-fixture.sh start|stop STATE_DIR
set -euo pipefail
cmd=${1:?start or stop}
state=${2:?state folder}
mkdir -p "$state"
case "$cmd" in
start)
  if [ -f "$state/pid" ] && kill -0 "$(cat "$state/pid")" 2>/dev/null; then exit 0; fi
  rm -f "$state/display" "$state/pid"
  exec 3>"$state/displayfd"
  # -displayfd picks a free display number and writes it when the server is ready
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -screen 1 1280x720x24 -nolisten tcp -noreset >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/pid"
  exec 3>&-
  for _ in $(seq 1 100); do
    if [ -s "$state/displayfd" ]; then
      echo ":$(tr -d '[:space:]' <"$state/displayfd")" >"$state/display"
      echo "Xvfb on $(cat "$state/display")"
      exit 0
    fi
    sleep 0.1
  done
  echo "Xvfb did not start:" >&2
  cat "$state/xvfb.log" >&2 || true
  exit 1
  ;;
stop)
  if [ -f "$state/pid" ]; then kill "$(cat "$state/pid")" 2>/dev/null || true; fi
  rm -f "$state/pid" "$state/display" "$state/displayfd"
  ;;
*) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
