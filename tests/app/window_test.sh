#!/usr/bin/env bash
# The desktop window under a virtual display: it opens, takes scripted input through SDL events,
# stops running frames while minimised, writes an F12 screenshot into the data folder, and closing
# it runs the quit path so the save holds what was done. Without a display it says to use
# --headless and exits 2; a save written by a newer version is refused with exit 4.
# Usage: window_test.sh PATH/TO/idle-factory
set -uo pipefail
exe="$1"
if ! command -v xvfb-run >/dev/null; then
  echo "window_test: xvfb-run is missing (scripts/bootstrap.sh installs xvfb)" >&2
  exit 1
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# KEEP=1 keeps the folder for a look at what failed.
[ -n "${KEEP:-}" ] && trap 'echo "kept $tmp"' EXIT
fail() { echo "window_test: $*" >&2; [ -f "$tmp/err" ] && tail -20 "$tmp/err" >&2; exit 1; }
frame() { grep -m1 '"frame"' "$1" | tr -dc '0-9'; }
# Width and height of a PNG from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }

cat > "$tmp/s.txt" <<SCRIPT
wait 0.5
cash 0
unlock 1
unlock 2
dump $tmp/tip.json
window key esc
wait 0.05
dump $tmp/esc.json
unlock 2
wait 0.3
dump $tmp/tip2.json
window click 270 380
wait 0.7
dump $tmp/click.json
cash 12345
window key f12
window move 270 480
window click 270 480
window focus lost
wait 0.2
window focus gained
dump $tmp/d1.json
window minimize
wait 0.3
dump $tmp/d2.json
window restore
wait 0.2
dump $tmp/d3.json
screenshot $tmp/shot.png
window resize 800 900
wait 0.1
screenshot $tmp/wide.png
window resize 400 1000
wait 0.1
screenshot $tmp/tall.png
window close
wait 0.1
SCRIPT

SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$exe" --data-dir "$tmp/data" --script "$tmp/s.txt" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 0 ] || fail "the window host exited with $rc"
shots=("$tmp"/data/screenshot-*.png)
[ -f "${shots[0]}" ] || fail "F12 wrote no screenshot into the data folder"
[ "$(png_size "${shots[0]}")" = "540x960" ] || fail "F12 screenshot is $(png_size "${shots[0]}"), not 540x960"
[ "$(png_size "$tmp/shot.png")" = "540x960" ] || fail "screenshot is not 540x960"
# Resized, the picture keeps 9:16: bars at the sides of a wide window, above and below in a tall one.
[ "$(png_size "$tmp/wide.png")" = "506x900" ] || fail "in 800x900 the picture is $(png_size "$tmp/wide.png"), not 506x900"
[ "$(png_size "$tmp/tall.png")" = "400x711" ] || fail "in 400x1000 the picture is $(png_size "$tmp/tall.png"), not 400x711"
f1=$(frame "$tmp/d1.json"); f2=$(frame "$tmp/d2.json"); f3=$(frame "$tmp/d3.json")
# One frame runs after the dump line; none while minimised; frames again once restored.
[ $((f2 - f1)) -le 1 ] || fail "frames ran while minimised ($f1 -> $f2)"
[ "$f3" -gt "$f2" ] || fail "no frames after restoring ($f2 -> $f3)"

# A refusal's toast is the top window: Esc closes it and leaves the main screen.
open_windows() { tr -d ' \n' < "$1" | grep -o '"openWindows":\[[^]]*\]'; }
open_windows "$tmp/tip.json" | grep -q MsgTipWindow || fail "no toast after a refused unlock: $(open_windows "$tmp/tip.json")"
open_windows "$tmp/esc.json" | grep -q MsgTipWindow && fail "Esc left the toast open: $(open_windows "$tmp/esc.json")"
open_windows "$tmp/esc.json" | grep -q MainWindow || fail "Esc closed the main screen"
# The mouse is a finger: a click on the toast (its close button covers it) closes it after its
# 0.5 s closing animation, well before it would close by itself (1.5 s + 0.5 s).
open_windows "$tmp/tip2.json" | grep -q MsgTipWindow || fail "no toast after the second refusal"
open_windows "$tmp/click.json" | grep -q MsgTipWindow && fail "a click on the toast left it open"

# The window keeps its size and place in the data folder: the next run opens as it closed.
grep -q '"width":400' "$tmp/data/window.json" || fail "the window's place was not kept: $(cat "$tmp/data/window.json" 2>&1)"
printf 'wait 0.2\nscreenshot %s\nwindow close\n' "$tmp/again.png" > "$tmp/s2.txt"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$exe" --data-dir "$tmp/data" --script "$tmp/s2.txt" >"$tmp/out-again" 2>>"$tmp/err" ||
  fail "the window did not open again"
[ "$(png_size "$tmp/again.png")" = "400x711" ] || fail "reopened, the picture is $(png_size "$tmp/again.png"), not the 400x711 it closed with"

# The quit path committed the save: a headless run on the same folder sees the cash.
printf 'frames 30\ndump\n' | "$exe" --headless --data-dir "$tmp/data" --script - >"$tmp/after" 2>>"$tmp/err"
grep -q '"cash": 12345' "$tmp/after" || fail "the save lost the cash set before closing"

# --record: a click on the collect button is written as its tap, then replays headless.
printf 'wait 2\nunlock 1\nwait 5\nwindow click 270 880\nwait 1\nquit\n' > "$tmp/rec-script.txt"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$exe" --data-dir "$tmp/data-rec" --script "$tmp/rec-script.txt" --record "$tmp/rec.txt" \
  >"$tmp/out-rec" 2>>"$tmp/err"
grep -q '^tap MainWindow/Root/Bottom/btnCollect$' "$tmp/rec.txt" || fail "the recording has no collect tap: $(cat "$tmp/rec.txt")"
"$exe" --headless --data-dir "$tmp/data-replay" --script "$tmp/rec.txt" >"$tmp/out-replay" 2>>"$tmp/err" ||
  fail "the recording does not replay headless"

# A save written by a newer version of the game: refused as the headless host refuses it (exit 4),
# the file left as it is.
"$exe" --headless --data-dir "$tmp/data-new" --seconds 0.1 >/dev/null 2>>"$tmp/err" ||
  fail "the headless host could not make a save"
sqlite3 "$tmp/data-new/save.db" "UPDATE meta SET value = 99 WHERE name = 'schema_version'" ||
  fail "cannot raise the save's schema version"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  timeout 60 "$exe" --data-dir "$tmp/data-new" >"$tmp/out-new" 2>"$tmp/err-new"
rc=$?
[ $rc -eq 4 ] || fail "with a newer save the window host exited with $rc, not 4: $(cat "$tmp/err-new")"
grep -q "newer version" "$tmp/err-new" || fail "with a newer save the message is: $(cat "$tmp/err-new")"
[ "$(sqlite3 "$tmp/data-new/save.db" "SELECT value FROM meta WHERE name = 'schema_version'")" = 99 ] ||
  fail "the newer save was changed"

# No display at all: a clear message and exit code 2.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$exe" --data-dir "$tmp/data2" \
  >"$tmp/out2" 2>"$tmp/err2"
rc=$?
[ $rc -eq 2 ] || fail "without a display the exit code is $rc, not 2"
grep -q -- "--headless" "$tmp/err2" || fail "without a display the message does not suggest --headless"
# No display and SDL left to choose (it falls back to a driver that shows nothing), or such a
# driver asked for: the same, instead of running unseen holding the save.
for driver in "" offscreen dummy; do
  env -u DISPLAY -u WAYLAND_DISPLAY ${driver:+SDL_VIDEODRIVER=$driver} timeout 30 "$exe" \
    --data-dir "$tmp/data3" >"$tmp/out3" 2>"$tmp/err3"
  rc=$?
  [ $rc -eq 2 ] || fail "with video driver '${driver:-default}' the exit code is $rc, not 2"
  grep -q -- "--headless" "$tmp/err3" || fail "with video driver '$driver' the message does not suggest --headless"
done
echo "window_test: ok (frames $f1 $f2 $f3)"
