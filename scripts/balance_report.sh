#!/usr/bin/env bash
# The balance report: runs the twelve balance simulations (reference, greedy and casual players,
# with and without 6 ads an hour, with and without 8 h nights; 96 h each by default) and writes
# their figures into content/BALANCE.md between the `<!-- measured: begin -->` and
# `<!-- measured: end -->` markers: the misses, every target in every run, each world's figures
# and the milestones. The page's figures come only from here, never by hand.
#
#   bash scripts/balance_report.sh [HOURS]
#
# JOBS runs at once (default 6), BUILD_DIR picks the build (default build-ci), REPORT_OUT keeps
# each run's report and tables (default build-ci/balance-report), BALANCE_FILE the page to write,
# CONTENT the content root the runs play (default content).
# Exits 1 when a target is missed (the page is written all the same), 2 when a run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:-96}
jobs=${JOBS:-6}
build=${BUILD_DIR:-build-ci}
out=${REPORT_OUT:-$build/balance-report}
content=${CONTENT:-content}
page=${BALANCE_FILE:-$content/BALANCE.md}
if [ ! -x "$build/idle-factory" ]; then
    cmake --preset ci
    cmake --build --preset ci --target idle-factory -j4
fi
grep -q '<!-- measured: begin -->' "$page" && grep -q '<!-- measured: end -->' "$page" || {
    echo "balance_report: $page has no '<!-- measured: begin -->' ... '<!-- measured: end -->'" >&2
    exit 2
}
rm -rf "$out"
mkdir -p "$out"
runs=()
for policy in reference greedy casual; do
    for ads in "" "-ads"; do
        for nights in "" "-nights"; do runs+=("$policy$ads$nights"); done
    done
done
start=$(date +%s)
# One run: its name says its options. Exit 0 and 1 (a missed target) are results; 2 and above
# are failures.
run_one() {
    local name=$1 policy=${1%%-*} args=()
    [[ $name == *-ads* ]] && args+=(--ads)
    [[ $name == *-nights* ]] && args+=(--away 8)
    set +e
    "$build/idle-factory" --simulate "$hours" --policy "$policy" "${args[@]}" --content "$content" \
        --targets "$page" --out "$out/$name" >"$out/$name.txt" 2>&1
    local code=$?
    set -e
    echo "$code" >"$out/$name.code"
    echo "balance_report: $name done (exit $code)"
}
export -f run_one
export build hours out page content
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
wall=$(($(date +%s) - start))
for name in "${runs[@]}"; do
    code=$(cat "$out/$name.code")
    if [ "$code" -ge 2 ]; then
        echo "balance_report: $name failed (exit $code):" >&2
        tail -n 5 "$out/$name.txt" >&2
        exit 2
    fi
done
set +e
python3 - "$out" "$page" "$hours" "${runs[@]}" <<'EOF'
import csv, sys

out, page, hours, runs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]

def table(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))

targets = {r: table(f"{out}/{r}/targets.tsv") for r in runs}
measured = {r: {m["metric"]: m for m in table(f"{out}/{r}/measured.tsv")} for r in runs}
milestones = {r: table(f"{out}/{r}/milestones.tsv") for r in runs}
title = {r: r.replace("-", ", ").replace("nights", "8 h nights") for r in runs}

def duration(seconds):
    s = float(seconds)
    if s < 600:
        return f"{s:.0f} s"
    if s < 7200:
        return f"{s / 60:.1f} min"
    return f"{s / 3600:.2f} h"

def row(cells):
    return "| " + " | ".join(cells) + " |"

lines = [
    "",
    f"Written by `scripts/balance_report.sh` from {len(runs)} runs of {hours} h on the tables of",
    "this commit (`idle-factory --simulate HOURS --policy P [--ads] [--away 8] --out DIR`).",
    "",
    "### Misses",
    "",
]
misses = {}
for r in runs:
    for t in targets[r]:
        if t["verdict"] == "MISSED":
            misses.setdefault(t["target"], []).append(f"{title[r]} {t['detail']}")
if misses:
    lines += [row(["target", "missed in"]), row(["---", "---"])]
    for name in [t["target"] for t in targets[runs[0]]]:
        if name in misses:
            lines.append(row([name, "; ".join(misses[name])]))
else:
    lines.append("None: every target is met in every run.")

lines += ["", "### Every target in every run", "",
          "\"–\" is a target written for another player or checked in other runs; \"pending\" one",
          "this run could not measure yet (a world still running: its figure so far).", ""]
lines += [row(["target"] + [title[r] for r in runs]), row(["---"] * (len(runs) + 1))]
for i, t0 in enumerate(targets[runs[0]]):
    cells = [t0["target"]]
    for r in runs:
        t = targets[r][i]
        if t["verdict"] == "-":
            cells.append("–")
        elif t["verdict"] == "pending":
            so_far = t["detail"].endswith("so far")
            cells.append(f"pending ({t['detail']})" if so_far else "pending")
        else:
            cells.append(f"{t['detail']} {t['verdict']}")
    lines.append(row(cells))

# A world's figures are named by the world ("102"), an end-game round's by world and round
# ("102_r2").
worlds = sorted({m[len("world_time_"):] for r in runs for m in measured[r]
                 if m.startswith("world_time_")})
def span_label(w):
    world, _, rnd = w.partition("_r")
    return f"world {world}, round {rnd}" if rnd else f"world {world}"
per_world = [("world_time", "time played in the world", True),
             ("longest_floor", "longest floor", True),
             ("floor_step", "largest floor step", False),
             ("longest_stall", "longest stall", True),
             ("longest_wait", "longest wait", True),
             ("min_diamonds_hour", "fewest diamonds in an hour", False),
             ("ads_speedup", "ads speed-up", False),
             ("prestige_slowdown", "time prestiging at the top over time without", False),
             ("research_skip", "time without research over time with it", False),
             ("time_without_research", "time played without research", True),
             ("research_first_price", "cheapest research when first offered, in income", True)]
lines += ["", "### Each world", "",
          "Time played; \"≥\" is a world or floor still running when the run ended.", ""]
lines += [row(["figure"] + [title[r] for r in runs]), row(["---"] * (len(runs) + 1))]
for metric, label, is_time in per_world:
    for w in worlds:
        cells = [f"{label}, {span_label(w)}"]
        for r in runs:
            m = measured[r].get(f"{metric}_{w}")
            if not m or not m["value"]:
                cells.append("–")
                continue
            v = duration(m["value"]) if is_time else f"{float(m['value']):.3g}"
            cells.append(("≥ " if m["note"] == "at least" else "") + v)
        if any(c != "–" for c in cells[1:]):
            lines.append(row(cells))

lines += ["", "### Milestones", "", "Times since the start, time away included.", ""]
lines += [row(["milestone"] + [title[r] for r in runs]), row(["---"] * (len(runs) + 1))]
wanted = [("floor", "2"), ("floor", "11"), ("floor", "21")]
for w in worlds:
    world, _, rnd = w.partition("_r")
    wanted.append(("round_complete", rnd) if rnd else ("world", world))
def find(r, kind, ident):
    for m in milestones[r]:
        if m["kind"] == kind and m["id"] == ident:
            return duration(m["time_s"])
    return "–"
for kind, ident in wanted:
    label = (f"floor {ident}" if kind == "floor" else
             f"round {ident} complete" if kind == "round_complete" else f"world {ident} complete")
    lines.append(row([label] + [find(r, kind, ident) for r in runs]))
last = []
for r in runs:
    floors = [m for m in milestones[r] if m["kind"] == "floor"]
    last.append(duration(floors[-1]["time_s"]) if floors else "–")
lines.append(row(["last floor built"] + last))
lines.append("")

text = open(page, encoding="utf-8").read()
begin, end = "<!-- measured: begin -->", "<!-- measured: end -->"
a, b = text.index(begin) + len(begin), text.index(end)
open(page, "w", encoding="utf-8").write(text[:a] + "\n".join(lines) + "\n" + text[b:])
miss_lines = lines[lines.index("### Misses") + 2:lines.index("### Every target in every run") - 1]
print("\n".join(miss_lines))
sys.exit(1 if misses else 0)
EOF
code=$?
set -e
echo "balance_report: wrote $page from $out in ${wall} s of runs"
exit $code
