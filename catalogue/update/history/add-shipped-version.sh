#!/bin/sh
# Adds the rows of one version's shipped catalogue to shipped-rows.txt, the
# history the catalogue update tells a user's records from an earlier
# version's by.
#
#   add-shipped-version.sh NAME CATALOGUE [TOOL]
#
# NAME names the version in the update's lines (a commit, as 2cd9c77);
# CATALOGUE is that version's build/ci/share/toroxa/catalogue.db; TOOL is
# toroxa-catalogue-rows (default: build/ci/catalogue/update/history/ of this
# tree). Adding a version twice changes nothing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
name=$1
catalogue=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
tool=${3:-$here/../../../build/ci/catalogue/update/history/toroxa-catalogue-rows}
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
"$tool" "$catalogue" > "$rows"
python3 - "$here/shipped-rows.txt" "$name" "$rows" <<'PY'
import sys
history, name, rows = sys.argv[1], sys.argv[2], sys.argv[3]
versions, tables = [], {}
try:
    table = mask = None
    for line in open(history):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        if line.startswith("version "):
            versions.append(line[8:])
        elif line.startswith("rows ") or line.startswith("names "):
            kind, table, mask = line.split(" ")
            table, mask = (kind, table), int(mask, 16)
        else:
            tables.setdefault(table, {})[line] = tables.get(table, {}).get(line, 0) | mask
except FileNotFoundError:
    pass
if name not in versions:
    versions.append(name)
bit = 1 << versions.index(name)
for line in open(rows):
    kind, table, hash = line.split()
    table = (kind, table)
    tables.setdefault(table, {})[hash] = tables.get(table, {}).get(hash, 0) | bit
with open(history, "w") as out:
    out.write("# The rows of each earlier version's shipped catalogue, as the catalogue update\n"
              "# tells them from a user's: made by add-shipped-version.sh, do not edit.\n"
              "# version <name>: a version, one bit each in turn; rows <table> <versions>:\n"
              "# the hashes (RowHash of RowTextSql) of the rows those versions shipped; names\n"
              "# <table> <versions>: those of the names of their rows (NameColumn).\n")
    for v in versions:
        out.write("version %s\n" % v)
    for table in sorted(tables):
        by_mask = {}
        for hash, mask in tables[table].items():
            by_mask.setdefault(mask, []).append(hash)
        for mask in sorted(by_mask):
            out.write("%s %s %x\n" % (table[0], table[1], mask))
            out.write("".join(h + "\n" for h in sorted(by_mask[mask])))
PY
