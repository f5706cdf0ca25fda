#!/usr/bin/env bash
# Builds the reliability harness against a source tree and its build folder
# and reruns its cases: hostile texts (SQLite, and PostgreSQL when a DSN is
# given), the SQLite file held locked, the PostgreSQL server stopped (with
# the commands that stop and start it), saves killed at random moments,
# links another user planted where a save writes, an INI file that cannot
# be read, typed number texts in the catalogue editors and the wizard
# steps, and the statuses of saves that fail for a stored name, a full disk
# or a locked catalogue (SQLite, and PostgreSQL when a DSN is given).
#
#   rerun.sh <source> <build folder> <scratch folder> [dsn stop-command start-command]
#
# TOROXA_RERUN_ONLY=<family> runs that one family alone (in <scratch>/<family>).
set -euo pipefail
SRC=$1 BUILD=$2 WORK=$3
DSN=${4:-} STOP=${5:-} START=${6:-}
mkdir -p "$WORK"
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mapfile -t LIBS < <(find "$BUILD" -name 'libtoroxa_*.a' | sort)
mapfile -t FAMILIES < <(find "$HERE" -maxdepth 1 -name '*Family.cpp' | sort)
g++ -std=c++20 -O1 -I"$SRC" "$HERE/Harness.cpp" "${FAMILIES[@]}" "$SRC/app/project/tests/ProjectFixtures.cpp" \
  "$SRC/results/models/tests/ModelFixtures.cpp" -Wl,--start-group "${LIBS[@]}" -Wl,--end-group \
  -lodbc -lexpat -lpthread -o "$WORK/harness"
H=$WORK/harness
if [ -n "${TOROXA_RERUN_ONLY:-}" ]; then
  mkdir -p "$WORK/$TOROXA_RERUN_ONLY"
  exec "$H" "$TOROXA_RERUN_ONLY" "$WORK/$TOROXA_RERUN_ONLY"
fi
"$H" texts "$WORK/texts.db"
[ -n "$DSN" ] && "$H" texts "dsn:$DSN"
"$H" lock "$WORK/locked.db"
[ -n "$DSN" ] && "$H" server "$DSN" "$STOP" "$START"
"$H" kill "$WORK/kills" "${TOROXA_KILLS:-50}"
"$H" links "$WORK/links"
"$H" ini "$WORK/ini"
"$H" numbers "$WORK/numbers.db"
"$H" statuses "$WORK/statuses.db"
if [ -n "$DSN" ]; then "$H" statuses "dsn:$DSN"; fi
"$H" families "$WORK/families"
