#!/usr/bin/env bash
# Makes the cosine and sine tables again into a scratch folder: they must be the files checked in.
# Usage: tables_test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source=$1 scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch"
"$source/scripts/generate-trig-tables.py" "$scratch"
status=0
for table in CosineTable.inc ExactTrigConstants.inc; do
  diff -u "$source/integration/$table" "$scratch/$table" >&2 ||
    { echo "FAIL: integration/$table is not what scripts/generate-trig-tables.py makes" >&2; status=1; }
done
exit $status
