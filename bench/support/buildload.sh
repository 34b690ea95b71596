#!/usr/bin/env bash
# Runs a command beside a build load of its own: JOBS compilers (default: the processors this
# process may use) each compiling one source of standard headers at -O2 over and over, in a
# process session of their own (setsid), as a build started from another terminal runs. The load
# starts before the command and ends with it; the command's exit status.
#   buildload.sh [--jobs N] command [argument...]
set -euo pipefail
jobs=$(nproc)
if [ "${1:-}" = --jobs ]; then
    jobs=$2
    shift 2
fi
if ! [[ "$jobs" =~ ^[0-9]+$ ]] || [ "$jobs" -lt 1 ] || [ "$jobs" -gt 256 ]; then
    echo "buildload: --jobs wants a count from 1 to 256" >&2
    exit 2
fi
[ $# -gt 0 ] || { echo "usage: buildload.sh [--jobs N] command [argument...]" >&2; exit 2; }
compiler=${CXX:-c++}
command -v "$compiler" >/dev/null || { echo "buildload: no compiler $compiler" >&2; exit 2; }

folder=$(mktemp -d "${TMPDIR:-/tmp}/zvbench-load-XXXXXX")
cat >"$folder/unit.cpp" <<'EOF'
#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>
int main(int argc, char **argv)
{
    std::map<std::string, std::vector<int>> seen;
    std::regex word("[a-z]+([0-9]*)");
    for (int i = 0; i < argc; ++i)
        if (std::regex_match(argv[i], word))
            seen[argv[i]].push_back(i);
    std::ostringstream out;
    for (const auto &entry : seen)
        out << entry.first << entry.second.size();
    std::cout << out.str() << std::endl;
}
EOF
cat >"$folder/worker.sh" <<'EOF'
while :; do "$1" -O2 -c -o /dev/null "$2" || sleep 1; done
EOF
# The session's leader writes its id (its session's and process group's) before it starts the
# compilers, so the whole load can be ended by that group whatever setsid did
setsid bash -c 'echo $$ >"$1/leader"; for _ in $(seq 1 "$2"); do bash "$1/worker.sh" "$3" "$1/unit.cpp" & done; wait' \
    buildload "$folder" "$jobs" "$compiler" </dev/null >/dev/null 2>&1 &
for _ in $(seq 1 100); do
    [ -s "$folder/leader" ] && break
    sleep 0.05
done
leader=$(cat "$folder/leader" 2>/dev/null || true)
stop() {
    if [ -n "$leader" ]; then
        kill -TERM -- "-$leader" 2>/dev/null || true
        # The load ends before the script does: on busy cores its compilers take a while to go
        for _ in $(seq 1 200); do
            kill -0 -- "-$leader" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL -- "-$leader" 2>/dev/null || true
    fi
    rm -rf "$folder"
}
trap stop EXIT
if [ -z "$leader" ]; then
    echo "buildload: the load did not start" >&2
    exit 1
fi
echo "buildload: $jobs compilers in session $leader" >&2
status=0
"$@" || status=$?
exit $status
