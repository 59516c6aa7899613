#!/usr/bin/env bash
# scripts/balance_sweep.sh: bad edits are refused before anything runs, good ones change only the
# copy's floor table, and a short report is played on that copy.
#   balance_sweep_test.sh BUILD_DIR
set -uo pipefail
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "balance_sweep_test: $*" >&2; exit 1; }
sweep() { BUILD_DIR=$build HOURS=0.05 JOBS=4 bash "$root/scripts/balance_sweep.sh" "$@"; }

for bad in "41-x" "999=3" "t62=x"; do
    out=$(sweep sweep-test "$bad" 2>&1)
    [ $? -eq 2 ] || fail "'$bad' was not refused with exit 2: $out"
    grep -q "balance_sweep:" <<<"$out" || fail "'$bad' gave no reason: $out"
done

before=$(md5sum "$root/content/refdata/floor.tsv")
out=$(sweep sweep-test 41=900 62-63*2 t63=5 2>&1)
code=$?
[ "$code" -le 1 ] || fail "the sweep failed ($code): $out"
grep -q "^### Misses" <<<"$out" || fail "no misses printed: $out"
[ "$(md5sum "$root/content/refdata/floor.tsv")" = "$before" ] || fail "the checkout's table changed"
copy=$build/sweeps/sweep-test/content/refdata/floor.tsv
# Floor $1's weight and build minutes in the copy, or in the file $2.
row() { awk -F'\t' -v id="$1" '$1 == id {print $3 " " $4}' "${2:-$copy}"; }
orig() { row "$1" "$root/content/refdata/floor.tsv"; }
[ "$(row 41 | cut -d' ' -f1)" = 900 ] || fail "floor 41: $(row 41)"
[ "$(row 62 | cut -d' ' -f1)" = $(( $(orig 62 | cut -d' ' -f1) * 2 )) ] || fail "floor 62: $(row 62)"
[ "$(row 63)" = "$(( $(orig 63 | cut -d' ' -f1) * 2 )) 5" ] || fail "floor 63: $(row 63)"
[ "$(row 64)" = "$(orig 64)" ] || fail "floor 64 changed: $(row 64)"
ls "$build/sweeps/sweep-test/runs/reference/targets.tsv" >/dev/null || fail "no runs"
echo "balance_sweep_test: ok"
