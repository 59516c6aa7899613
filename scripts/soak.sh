#!/usr/bin/env bash
# The soak test: a seeded monkey plays the headless game for HOURS of game time (default 10),
# tapping the visible buttons and taking console actions, and fails on an error log line, a
# crash, a NaN or negative balance, windows piling up, a growing object count, or a save that
# does not reopen to the same state.
#
#   bash scripts/soak.sh [HOURS [SEED]] [more idle-factory options, e.g. --soak-allow TEXT]
#
# The monkey's steps are recorded in soak-out/soak-SEED.txt (SOAK_OUT sets the folder); replay
# them with the command in the file's first lines. BUILD_DIR picks the build (default build-ci).
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:-10}
seed=${2:-1}
shift $(($# < 2 ? $# : 2))
build=${BUILD_DIR:-build-ci}
out=${SOAK_OUT:-soak-out}
if [ ! -x "$build/idle-factory" ]; then
    cmake --preset ci
    cmake --build --preset ci --target idle-factory -j4
fi
mkdir -p "$out"
record="$out/soak-$seed.txt"
set +e
"$build/idle-factory" --soak "$hours" --seed "$seed" --record "$record" "$@"
code=$?
set -e
if [ "$code" -gt 128 ]; then
    echo "soak: CRASH (signal $((code - 128))) after: $(grep -v '^#' "$record" | tail -n 1)"
    echo "soak: replay: $build/idle-factory --headless --script $record (see its first lines)"
fi
exit "$code"
