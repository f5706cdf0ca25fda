#!/usr/bin/env bash
# Makes a user's catalogue for timing toroxa-update-catalogue: a copy of the
# shipped one with a few rows a user entered and, with a factor above 1, that
# many times its vendors, cores, part-to-material maps and AL/gap rows (with
# their origins) under new names. Needs the sqlite3 command.
#
#   bench/make-scaled-catalogue.sh <shipped catalogue.db> <new file> [factor]
#   e.g. bench/make-scaled-catalogue.sh build/release/share/toroxa/catalogue.db /tmp/x100.db 100
set -euo pipefail
SHIPPED=$1
OUT=$2
FACTOR=${3:-1}
if [ -e "$OUT" ]; then
  echo "$OUT exists already" >&2
  exit 1
fi
cp "$SHIPPED" "$OUT"
chmod 600 "$OUT"
sqlite3 "$OUT" <<SQL
BEGIN;
-- The copies 2..FACTOR, each under names of its own.
CREATE TEMP TABLE copies(k INTEGER);
WITH RECURSIVE n(k) AS (SELECT 2 UNION ALL SELECT k + 1 FROM n WHERE k < $FACTOR)
INSERT INTO copies SELECT k FROM n WHERE k <= $FACTOR;
INSERT INTO vendor SELECT VendorName || ' #' || k, PersonName, Address, AddressExt, Telephone, Email, Fax
  FROM vendor, copies WHERE VendorName NOT LIKE '% #%';
INSERT INTO core SELECT FamilyName, Manufacturer || ' #' || k, Manufacturer_Part_Number || ' #' || k, CoreVolume,
  MPL, MinCrossSectionArea, CoreWt, WindowHt, WindowWdt, AreaProduct, Core_Lx, Core_Ly, SurfaceArea
  FROM core, copies WHERE Manufacturer_Part_Number NOT LIKE '% #%';
INSERT INTO PartNumMaterialMap SELECT Part_Num || ' #' || k, Material_Name, Manufacturer || ' #' || k, FamilyName
  FROM PartNumMaterialMap, copies WHERE Part_Num NOT LIKE '% #%';
INSERT INTO AlGap SELECT Manufacturer_Part_Number || ' #' || k, ALValue, Gap, Manufacturer || ' #' || k, MaterialName
  FROM AlGap, copies WHERE Manufacturer_Part_Number NOT LIKE '% #%';
INSERT INTO AlGapOrigin SELECT Manufacturer_Part_Number || ' #' || k, Manufacturer || ' #' || k, MaterialName, Gap,
  Origin, Source, ALValue FROM AlGapOrigin, copies WHERE Manufacturer_Part_Number NOT LIKE '% #%';
-- A user's own vendor, core, mapping and AL/gap rows.
INSERT INTO vendor VALUES ('Acme', 'A. Smith', '', '', '', '', '');
INSERT INTO core VALUES ('EE', 'Acme', 'AC 1', 1000, 50, 20, 5, 10, 5, 4000, 20, 10, 600);
INSERT INTO PartNumMaterialMap VALUES ('AC 1', 'N87', 'Acme', 'EE');
INSERT INTO AlGap VALUES ('AC 1', 1000, 0, 'Acme', 'N87');
INSERT INTO AlGap VALUES ('AC 1', 200, 0.5, 'Acme', 'N87');
INSERT INTO AlGapOrigin VALUES ('AC 1', 'Acme', 'N87', 0.5, 'user', '', 200);
COMMIT;
SQL
for table in vendor core PartNumMaterialMap AlGap; do
  printf '%s %s rows\n' "$table" "$(sqlite3 "$OUT" "SELECT COUNT(*) FROM $table")"
done
