#!/usr/bin/env bash
# A trial refit of the floors: copies content/ into build-ci/sweeps/NAME, changes its floor.tsv
# and runs the balance report on the copy (the twelve runs), then prints the copy's misses. The
# checkout's tables and BALANCE.md are not touched; copy what works back by hand and rerun
# scripts/balance_report.sh.
#
#   bash scripts/balance_sweep.sh NAME [EDIT...]
#
# EDIT: ID=W sets floor ID's GrindRate to W; A-B*F multiplies the GrindRate of floors A to B by F
# (A*F one floor); tID=M sets floor ID's build minutes (UnlockTime). HOURS (default 96), JOBS and
# BUILD_DIR as for the report. Exits as the report does (1: a target missed, 2: a bad edit or a
# run failed).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { sed -n 2,12p "$0" >&2; exit 2; }
name=$1
shift
build=${BUILD_DIR:-build-ci}
dir=$build/sweeps/$name
rm -rf "$dir"
mkdir -p "$dir"
cp -r content "$dir/content"
if ! python3 - "$dir/content/refdata/floor.tsv" "$@" <<'PY'
import re, sys
path, edits = sys.argv[1], sys.argv[2:]
lines = open(path).read().split("\n")
head = lines[1].split("\t")
grind, timer = head.index("GrindRate"), head.index("UnlockTime")
rows = {l.split("\t")[0]: i for i, l in enumerate(lines) if i >= 2 and l}
def cell(floor, col, value):
    if str(floor) not in rows:
        sys.exit(f"balance_sweep: no floor {floor} in {path}")
    i = rows[str(floor)]
    cells = lines[i].split("\t")
    cells[col] = value(cells[col])
    lines[i] = "\t".join(cells)
for e in edits:
    if m := re.fullmatch(r"t(\d+)=(\d+)", e):
        cell(m[1], timer, lambda _: m[2])
    elif m := re.fullmatch(r"(\d+)=(\d+)", e):
        cell(m[1], grind, lambda _: m[2])
    elif m := re.fullmatch(r"(\d+)(?:-(\d+))?\*([0-9.]+)", e):
        for f in range(int(m[1]), int(m[2] or m[1]) + 1):
            cell(f, grind, lambda v: str(max(1, round(float(v) * float(m[3])))))
    else:
        sys.exit(f"balance_sweep: '{e}' is not ID=W, A-B*F or tID=M")
open(path, "w").write("\n".join(lines))
PY
then
    exit 2
fi
set +e
CONTENT="$dir/content" REPORT_OUT="$dir/runs" bash scripts/balance_report.sh "${HOURS:-96}" >"$dir/report.txt" 2>&1
code=$?
set -e
[ "$code" -ge 2 ] && { cat "$dir/report.txt" >&2; exit "$code"; }
sed -n '/^### Misses/,/^### Every target/p' "$dir/content/BALANCE.md" | sed '$d'
echo "balance_sweep: $name: runs in $dir/runs, the copy's page $dir/content/BALANCE.md"
exit "$code"
