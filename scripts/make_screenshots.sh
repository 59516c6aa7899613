#!/usr/bin/env bash
# Writes the README's pictures into docs/screenshots/: a new player's first minutes as the screen
# player saw them through its own taps (the simulator's --shots), then the headless host's main
# screen at 1080x1920 and 540x960, a factory with its first floors built and some windows.
# Usage: scripts/make_screenshots.sh [PATH/TO/idle-factory]   (default: build/idle-factory)
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build/idle-factory}"
out="docs/screenshots"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

shoot() {  # NAME SIZE SCRIPT-LINES...
  local name="$1" size="$2"
  shift 2
  printf '%s\n' "$@" "screenshot $tmp/$name.png" > "$tmp/$name.txt"
  "$exe" --headless --clock 1767225600 --seed 1 --data-dir "$tmp/data-$name" --size "$size" \
    --script "$tmp/$name.txt" > /dev/null 2> "$tmp/$name.err" ||
    { cat "$tmp/$name.err" >&2; exit 1; }
  cp "$tmp/$name.png" "$out/$name.png"
  echo "$out/$name.png"
}

# The screen player from a new save: its first screen, and the screen after its first build,
# collect and upgrade, each made by tapping the drawn button.
"$exe" --simulate 0.1 --policy reference --shots "$tmp/shots" > /dev/null 2> "$tmp/shots.err" ||
  { cat "$tmp/shots.err" >&2; exit 1; }
for kind in first-screen after-build-floor after-collect after-upgrade-floor; do
  src="$(ls "$tmp/shots/"*"-$kind.png" | head -n 1)"
  cp "$src" "$out/new-player-$kind.png"
  echo "$out/new-player-$kind.png"
done

shoot main-1080x1920 1080x1920 "unlock 1" "wait 20"
shoot main-540x960 540x960 "unlock 1" "wait 20"
shoot factory-1080x1920 1080x1920 "cash 1000000" "unlock 1" "unlock 2" "unlock 3" "upgrade 1 10" "wait 30" "collect" "wait 2"
shoot upper-floors-1080x1920 1080x1920 "unlock 1" "wait 5" "unlockall" "wait 1" "drag 1070 760 1070 1900 0.5" "wait 2"
shoot research-1080x1920 1080x1920 "unlock 1" "cash 5000" "wait 3" "tap MainWindow/Root/Bottom/btnUpgrade" "wait 1"
shoot shop-540x960 540x960 "unlock 1" "wait 3" "tap MainWindow/Root/Bottom/btnShop" "wait 1"
shoot missions-1080x1920 1080x1920 "unlock 1" "wait 3" "tap MainWindow/Root/Bottom/btnMisson" "wait 1"
shoot settings-540x960 540x960 "unlock 1" "cash 123456789012345" "wait 3" "tap MainWindow/Root/Top/btnSetting" "wait 1" "tap SettingWindow/Root/BG/Notation/btnEngineering" "wait 0.3"
shoot spin-1080x1920 1080x1920 "unlock 1" "wait 3" "tap MainWindow/Root/Top/btnSpin" "wait 1" "tap SpinWindow/Root/BG/btnHire" "wait 0.2" "ad finish" "wait 1.2"
