#!/usr/bin/env bash
# The reliability harness's quick families (about half a minute, no server,
# no X): each must run to its SUMMARY lines and end by itself with status 0
# (no fault found) or 1 (faults counted in its summaries). A crash, a thrown
# error (status 2) or a missing summary fails. The summaries are printed.
#
#   quick.sh <harness>
set -uo pipefail
H=$1
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export TOROXA_CATALOGUE_DATA=${TOROXA_CATALOGUE_DATA:-$HERE/../../catalogue/data}
WORK=$(mktemp -d /tmp/toroxa-reliability.XXXXXX)
chmod 755 "$WORK"
trap 'rm -rf "$WORK"' EXIT
failed=0
run() {
  local name=$1
  shift
  local out status
  out=$("$H" "$@" 2>&1)
  status=$?
  if [ "$status" -gt 1 ] || ! grep -q '^SUMMARY ' <<<"$out"; then
    echo "FAILED: harness $* ended with status $status"
    tail -n 20 <<<"$out"
    failed=1
    return
  fi
  grep '^SUMMARY ' <<<"$out" | sed "s/^/$name: /"
}
# The longer families (texts, lock, numbers: about a minute together) and
# those that need a PostgreSQL server are left to rerun.sh.
run statuses statuses "$WORK/statuses.db"
run kill kill "$WORK/kills" "${TOROXA_KILLS:-10}"
run links links "$WORK/links"
run ini ini "$WORK/ini"
run families families "$WORK/families"
exit "$failed"
