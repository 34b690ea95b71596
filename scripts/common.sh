# Shared by the build scripts: paths, ccache and the package check.
ZV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZV_BUILD=${ZV_BUILD:-$ZV_ROOT/build}

# ccache shared by every clone on this machine: a fresh clone elsewhere still hits.
export CCACHE_DIR=${CCACHE_DIR:-/var/cache/zorvane-ccache}
export CCACHE_BASEDIR=$ZV_ROOT
export CCACHE_NOHASHDIR=1
export CCACHE_COMPRESS=1
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-time_macros,include_file_mtime,include_file_ctime}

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
  mkdir -p "$CCACHE_DIR" 2>/dev/null || { export CCACHE_DIR=$HOME/.cache/zorvane-ccache; mkdir -p "$CCACHE_DIR"; }
  ccache -M 5G >/dev/null 2>&1 || true
}

zv_configure_build() {
  local build_type=${1:-Debug}
  local flags=""
  # CI builds without debug info: faster, smaller objects
  [ "${CI:-}" = "true" ] && flags="-g0"
  cmake -S "$ZV_ROOT" -B "$ZV_BUILD" -G Ninja \
    -DCMAKE_BUILD_TYPE="$build_type" \
    -DCMAKE_CXX_FLAGS_DEBUG="-O0 ${flags:--g}" \
    -DCMAKE_C_FLAGS_DEBUG="-O0 ${flags:--g}" \
    -DCMAKE_UNITY_BUILD=ON >/dev/null
  cmake --build "$ZV_BUILD" -j "$(nproc)"
}
