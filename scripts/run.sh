#!/usr/bin/env bash
# Installs what is missing, builds the release program and its catalogue
# update tool, creates the embedded catalogue on first start and starts
# Toroxa.
#
# A second start costs little more than the program's own: the package and
# locale check is skipped while its stamp is newer than the package list,
# the package database and the locales, and the build is left to ninja
# alone, which finds nothing to do in a fraction of cmake --build's time.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
cd "$TOROXA_ROOT"

BUILD="$TOROXA_ROOT/build/release"
DEPS_STAMP="$BUILD/.run-deps-checked"

# What it builds: the program (with its help and the shipped catalogue it
# copies on first start) and everything else the README's install step
# (cmake --install build/release) installs. scripts/tests/run-builds-install.sh
# checks this list against the install.
RUN_TARGETS=(toroxa toroxa-update-catalogue)

# True when the stamp exists and is newer than every file the check reads.
deps_stamp_current() {
  [ -f "$DEPS_STAMP" ] || return 1
  local source
  for source in "$TOROXA_ROOT/scripts/lib/common.sh" /var/lib/dpkg/status /usr/lib/locale/locale-archive \
    /etc/locale.gen; do
    if [ -e "$source" ] && [ ! "$DEPS_STAMP" -nt "$source" ]; then
      return 1
    fi
  done
}

# Brings the program up to date. A configured build folder is handed to
# ninja itself, which finds nothing to do at the cost of its own checks (it
# also re-checks the globbed folders and configures again when a CMake file
# changed); a dry run cannot stand in for it, as with globbed folders it
# always plans to configure again and stops there.
build_program() {
  if [ -f "$BUILD/build.ninja" ] && [ -f "$BUILD/CMakeCache.txt" ]; then
    # Its progress as it comes, without the lines of a build with nothing to do.
    ninja -C "$BUILD" "${RUN_TARGETS[@]}" |
      { grep -v -e '^ninja: no work to do' -e '^ninja: Entering directory' -e 'Re-checking globbed' || true; }
    return
  fi
  configure_and_build release "${RUN_TARGETS[@]}"
}

if ! deps_stamp_current; then
  install_deps
  mkdir -p "$BUILD"
  touch "$DEPS_STAMP"
fi

build_program

APP="$BUILD/app/toroxa"
if [ ! -x "$APP" ]; then
  echo "error: the build did not produce $APP" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "error: no display; on a headless machine run: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
log "starting Toroxa"
exec "$APP" "$@"
