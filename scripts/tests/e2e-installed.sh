#!/usr/bin/env bash
# The first end-to-end walk (a power transformer with a sine waveform) run
# from an installation: `cmake --install` into a temporary prefix, plus the
# install component "e2e-walk" that puts the walk into
# <prefix>/libexec/toroxa/. The walk starts from a fresh user folder with an
# environment that names nothing of the build or source tree, takes the
# catalogue, templates, help and messages from the installation as the
# installed program does (testing/e2e/EndToEndGuiTest.cpp checks that from
# inside), and prints each path it resolved; this script checks that none of
# them lies in the build or source tree.
#
# Usage: e2e-installed.sh <build folder> <source folder>
# Exit 77 (skipped) without a display.
set -euo pipefail

BUILD=$(cd "$1" && pwd -P)
SOURCE=$(cd "$2" && pwd -P)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "skipped: no display (run under xvfb-run, as scripts/test.sh does)"
  exit 77
fi

WORK=$(mktemp -d /tmp/toroxa-e2e-installed.XXXXXX)
PREFIX="$WORK/prefix"
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
# True when the text names a path inside the build or the source tree.
names_the_trees() { [[ "$1" == *"$BUILD"* || "$1" == *"$SOURCE"* ]]; }

cmake --install "$BUILD" --prefix "$PREFIX" > "$WORK/install.log"
cmake --install "$BUILD" --prefix "$PREFIX" --component e2e-walk >> "$WORK/install.log"
WALK="$PREFIX/libexec/toroxa/gui_end_to_end_test"
if [ ! -x "$WALK" ]; then
  fail "the walk is not installed at $WALK"; cat "$WORK/install.log"
  exit 1
fi

# The installed programs load nothing from the build tree.
for program in "$PREFIX/bin/toroxa" "$WALK"; do
  libraries=$(ldd "$program" 2>&1 || true)
  if names_the_trees "$libraries"; then
    fail "$program loads libraries from the build tree:"; echo "$libraries"
  else
    ok "$(basename "$program") loads nothing from the build tree"
  fi
done

# Only what a desktop session gives a program, and nothing of the trees:
# the search path without their folders, a fresh home and user folders, an
# empty ODBC configuration (the embedded catalogue), the working folder
# outside the trees.
clean_path=
IFS=: read -r -a folders <<< "${PATH:-/usr/bin:/bin}"
for folder in "${folders[@]}"; do
  if [ -n "$folder" ] && ! names_the_trees "$folder"; then clean_path="${clean_path:+$clean_path:}$folder"; fi
done
HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR" "$WORK/runtime"
chmod 700 "$WORK/runtime"
: > "$WORK/odbc.ini"
environment=(PATH="$clean_path" HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config"
  XDG_DATA_HOME="$HOME_DIR/.local/share" XDG_CACHE_HOME="$HOME_DIR/.cache" XDG_RUNTIME_DIR="$WORK/runtime"
  ODBCINI="$WORK/odbc.ini" NO_AT_BRIDGE=1 TOROXA_E2E_PREFIX="$PREFIX" TOROXA_E2E_KINDS=power-sine)
for name in DISPLAY WAYLAND_DISPLAY XAUTHORITY LANG LC_ALL TOROXA_TEST_TIME_SCALE ASAN_OPTIONS LSAN_OPTIONS \
            UBSAN_OPTIONS; do
  if [ -n "${!name:-}" ]; then environment+=("$name=${!name}"); fi
done

cd "$WORK"
set +e
env -i "${environment[@]}" "$WALK" 2>&1 | tee "$WORK/walk.log"
walk_status=${PIPESTATUS[0]}
set -e
if [ "$walk_status" -eq 0 ]; then ok "the walk passed from the installation"; else fail "the walk (exit $walk_status)"; fi

resolved=$(grep '^resolved: ' "$WORK/walk.log" || true)
if [ "$(printf '%s\n' "$resolved" | grep -c '^resolved: ')" -lt 5 ]; then
  fail "the walk did not report what it resolved"
elif names_the_trees "$resolved"; then
  fail "the walk used the build or source tree:"; printf '%s\n' "$resolved" | grep -F -e "$BUILD" -e "$SOURCE"
else
  ok "everything the walk resolved lies in the installation"
fi

echo "$failures failed"
[ "$failures" -eq 0 ]
