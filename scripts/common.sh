# Shared by the build scripts: paths, ccache and the package check.
ZV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZV_BUILD=${ZV_BUILD:-$ZV_ROOT/build}

# ccache shared by every clone on this machine: a fresh clone elsewhere still hits.
export CCACHE_DIR=${CCACHE_DIR:-/var/cache/zorvane-ccache}
export CCACHE_BASEDIR=$ZV_ROOT
export CCACHE_NOHASHDIR=1
export CCACHE_COMPRESS=1
# pch_defines: the precompiled headers (cmake/ZvPrecompiled.cmake) and the sources using them are cached
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}

zv_install_packages() {
  local wanted missing=()
  wanted=$(grep -v '^#' "$ZV_ROOT/scripts/packages.txt" | grep -v '^$')
  for p in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
  # A shared folder this user cannot write falls back to one of the user's own
  if ! mkdir -p "$CCACHE_DIR" 2>/dev/null || [ ! -w "$CCACHE_DIR" ]; then
    export CCACHE_DIR=$HOME/.cache/zorvane-ccache
    mkdir -p "$CCACHE_DIR"
  fi
  ccache -M 5G >/dev/null 2>&1 || true
}

# zv_configure_build [Debug|RelWithDebInfo|Sanitized] [cmake option...]
# Sanitized: optimised (-O1) with AddressSanitizer and UndefinedBehaviorSanitizer, and line tables
# so that the reports name source lines; under CI=true without them (a smaller, faster build: the
# address sanitizer's reports then name each frame's function and offset, the undefined-behaviour
# checks keep the source line they carry in themselves). By default the build holds the tests, the benchmark
# programs (with their smoke runs) and the fuzz targets' replays, as CI builds; options given here
# come last (scripts/run.sh passes -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF).
zv_configure_build() {
  local build_type=${1:-Debug}
  shift || true
  local flags=""
  # CI builds without debug info: faster, smaller objects
  [ "${CI:-}" = "true" ] && flags="-g0"
  local options=(-DCMAKE_BUILD_TYPE="$build_type" -DZV_SANITIZE=)
  if [ "$build_type" = Sanitized ]; then
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_SANITIZE=address,undefined
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 ${flags:--g1}" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 ${flags:--g1}")
  fi
  cmake -S "$ZV_ROOT" -B "$ZV_BUILD" -G Ninja "${options[@]}" \
    -DCMAKE_CXX_FLAGS_DEBUG="-O0 ${flags:--g}" \
    -DCMAKE_C_FLAGS_DEBUG="-O0 ${flags:--g}" \
    -DCMAKE_UNITY_BUILD=ON -DZV_BUILD_TESTS=ON -DZV_BUILD_BENCH=ON "$@" >/dev/null
  cmake --build "$ZV_BUILD" -j "${ZV_JOBS:-$(nproc)}"
}

# zv_private_run_env: a fresh temporary folder (ZV_RUN_DIR, removed at exit) holding the XDG
# folders of one run, so that the run never touches the user's settings or display; headless
# platforms for Qt, SDL and EGL; one shader cache; the software rasteriser without threads.
zv_private_run_env() {
  ZV_RUN_DIR=$(mktemp -d /tmp/zvtest-run-XXXXXX)
  trap 'rm -rf "$ZV_RUN_DIR"' EXIT
  export XDG_CONFIG_HOME=$ZV_RUN_DIR/config XDG_DATA_HOME=$ZV_RUN_DIR/data XDG_CACHE_HOME=$ZV_RUN_DIR/cache
  export XDG_RUNTIME_DIR=$ZV_RUN_DIR/runtime
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy EGL_PLATFORM=surfaceless
  # One shader cache for the run: each test process and each program a road starts has a cache
  # folder of its own, where the software rasteriser would compile the same shaders anew (a fifth
  # of a render test's time)
  export MESA_SHADER_CACHE_DIR=$ZV_RUN_DIR/shader-cache
  # The software rasteriser draws on the thread that renders, not on threads of its own: on cores
  # that every test shares, its threads' hand-over cost a road a sixth more CPU (a road program
  # 38.6 s of CPU with them, 32.5 s without)
  export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
  unset DISPLAY
}
