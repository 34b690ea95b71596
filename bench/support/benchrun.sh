#!/usr/bin/env bash
# Runs one benchmark program, with an Xvfb server of its own when --display comes first (the
# server ends with the program); the program's exit status.
#   benchrun.sh [--display] <program> [argument...]
set -euo pipefail
if [ "${1:-}" != --display ]; then
    exec "$@"
fi
shift
folder=$(mktemp -d "${TMPDIR:-/tmp}/zvbench-x-XXXXXX")
exec 3>"$folder/displayfd"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset >"$folder/xvfb.log" 2>&1 &
server=$!
exec 3>&-
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$folder"' EXIT
for _ in $(seq 1 200); do
    [ -s "$folder/displayfd" ] && break
    sleep 0.1
done
if [ ! -s "$folder/displayfd" ]; then
    echo "benchrun: Xvfb did not start" >&2
    cat "$folder/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$folder/displayfd")"
unset QT_QPA_PLATFORM
status=0
"$@" || status=$?
exit $status
