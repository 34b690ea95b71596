#!/usr/bin/env bash
# Installs what is missing, builds the program with its libraries and helper programs (no tests,
# no benchmarks: scripts/test.sh builds those), and starts the system.
set -euo pipefail
export ZV_BUILD=${ZV_BUILD:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-run}
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

zv_install_packages
zv_configure_build RelWithDebInfo -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF
exec "$ZV_BUILD/bin/zorvane" "$@"
