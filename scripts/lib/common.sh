# Shared helpers of scripts/run.sh and scripts/test.sh. Source, don't run.

TOROXA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Packages the build, the program and the tests need (Debian 12).
TOROXA_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libwxgtk3.2-dev wx-common libglib2.0-dev
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql postgresql
  libexpat1-dev
  xvfb xauth dbus ngspice locales desktop-file-utils openbox
  clang libclang-rt-14-dev
  clang-format
)

log() { printf '==> %s\n' "$*"; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
    echo "error: need root to run: $*" >&2; return 1; fi
}

# Install what is missing; a machine that has everything is not touched.
install_deps() {
  local missing=() installed
  # One query for all packages; those not listed as installed are missing.
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${TOROXA_PACKAGES[@]}" 2>/dev/null |
    awk '$NF == "installed" && $(NF-1) == "ok" { sub(/:.*/, "", $1); print $1 }' || true)
  # The packages not in that list, in one pass.
  mapfile -t missing < <(printf '%s\n' "${TOROXA_PACKAGES[@]}" | grep -vxF -f <(printf '%s\n' "$installed") || true)
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  # The number tests run once under a comma-decimal locale.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    log "generating the de_DE.UTF-8 locale"
    as_root sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
  fi
}

# configure_and_build <preset> [target...]
configure_and_build() {
  local preset=$1
  shift
  # A configured build folder configures itself again when a CMake file
  # changes; configuring it from here would only cost time.
  if [ ! -f "$TOROXA_ROOT/build/$preset/CMakeCache.txt" ]; then
    log "configuring ($preset)"
    # A compiler cache, where the machine has one, makes a fresh clone's
    # build of unchanged files quick.
    local launcher=()
    if command -v ccache >/dev/null 2>&1; then
      launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    cmake --preset "$preset" -S "$TOROXA_ROOT" "${launcher[@]}" >/dev/null
  fi
  log "building ($preset)"
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" --target "$@" -- -k 0
  else
    cmake --build --preset "$preset" -- -k 0
  fi
}
