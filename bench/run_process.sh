#!/usr/bin/env bash
# Whole-process figures of the game, as a Markdown table on standard output:
#   - `--simulate H` wall time for both players (H = 24 and 96 unless --hours says otherwise);
#   - start-up to the first drawn frame: headless (a script whose first line is a screenshot)
#     and the window host on a virtual display (Xvfb), each to the process's exit;
#   - CPU use of the window host at rest on the main screen over 20 s: with keyboard focus,
#     without it, and minimised (sampled from /proc between two moments, after start-up);
#   - peak RSS of each run (/usr/bin/time -v).
# Usage: bench/run_process.sh [--exe PATH] [--hours "24 96"] [--rest SECONDS] [--out FILE]
#                             [--parts "sim headless window"]
# The machine is shared: run it twice and compare before trusting a difference.
set -uo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
exe="$here/build-ci/idle-factory"
hours="24 96"
rest=20
out=""
parts="sim headless window"
while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --hours) hours="$2"; shift 2 ;;
    --rest) rest="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --parts) parts="$2"; shift 2 ;;
    *) echo "usage: $0 [--exe PATH] [--hours \"24 96\"] [--rest SECONDS] [--out FILE]" >&2; exit 2 ;;
  esac
done
[ -x "$exe" ] || { echo "run_process: no executable at $exe (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "run_process: /usr/bin/time is missing (scripts/bootstrap.sh)" >&2; exit 2; }

tmp="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

rows=()
row() { rows+=("| $1 | $2 | $3 |"); }

# Runs a command under /usr/bin/time -v; sets WALL (s) and RSS (MiB).
timed() {
  local log="$tmp/time.log"
  /usr/bin/time -v -o "$log" "$@" >"$tmp/out.txt" 2>"$tmp/err.txt"
  local rc=$?
  WALL="$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,p,":"); s=0; for(i=1;i<=n;i++) s=s*60+p[i]; printf "%.2f", s}' "$log")"
  RSS="$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2/1024}' "$log")"
  return $rc
}

has() { case " $parts " in *" $1 "*) return 0 ;; esac; return 1; }

has sim && for policy in greedy reference; do
  for h in $hours; do
    if timed "$exe" --simulate "$h" --policy "$policy" --out "$tmp/sim-$policy-$h"; then
      row "\`--simulate $h --policy $policy\`" "${WALL} s" "${RSS} MiB"
    else
      # A missed balance target exits 1; the time still counts.
      row "\`--simulate $h --policy $policy\` (exit $?: a target missed or a fault)" "${WALL} s" "${RSS} MiB"
    fi
  done
done

# Headless: start-up, the first frame drawn (1080x1920 and 540x960), written, quit.
has headless && for size in 1080x1920 540x960; do
  printf 'screenshot %s/first.png\n' "$tmp" >"$tmp/first.txt"
  timed "$exe" --headless --size "$size" --data-dir "$tmp/data-h-$size" --script "$tmp/first.txt"
  row "headless start to first frame written ($size), whole process" "${WALL} s" "${RSS} MiB"
done

# The window host on its own virtual display.
display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
if ! has window; then
  :
elif command -v Xvfb >/dev/null && [ -n "$display" ]; then
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  export DISPLAY="$display"

  printf 'screenshot %s/wfirst.png\nwindow close\n' "$tmp" >"$tmp/wfirst.txt"
  timed "$exe" --data-dir "$tmp/data-w0" --script "$tmp/wfirst.txt"
  row "window (Xvfb) start to first frame written, whole process" "${WALL} s" "${RSS} MiB"

  # CPU at rest: the script sets the state and writes a marker; the window runs on until TERM.
  ticks="$(getconf CLK_TCK)"
  cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
  rest_cpu() {  # name, script lines before the marker
    local name="$1" lines="$2"
    rm -f "$tmp/ready.json"
    # Start-up first (a minimised window runs no frames), then the state, then the marker.
    printf 'wait 1\n%b' "$lines" >"$tmp/rest.txt"
    printf 'dump %s/ready.json\n' "$tmp" >>"$tmp/rest.txt"
    /usr/bin/time -v -o "$tmp/time.log" "$exe" --data-dir "$tmp/data-$name" \
      --script "$tmp/rest.txt" >/dev/null 2>&1 &
    local tpid=$!
    local gpid=""
    for _ in $(seq 200); do
      gpid="$(pgrep -P "$tpid" | head -1)"
      [ -n "$gpid" ] && [ -s "$tmp/ready.json" ] && break
      sleep 0.1
    done
    sleep 1  # settle
    local c0 c1 t0 t1
    c0="$(cpu_of "$gpid")"; t0="$(date +%s.%N)"
    sleep "$rest"
    c1="$(cpu_of "$gpid")"; t1="$(date +%s.%N)"
    kill -TERM "$gpid" 2>/dev/null
    wait "$tpid" 2>/dev/null
    local pct
    pct="$(awk -v a="$c0" -v b="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
      'BEGIN { if (a == "" || b == "") print "n/a"; else printf "%.0f %% of a core", 100 * (b - a) / hz / (t1 - t0) }')"
    RSS="$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2/1024}' "$tmp/time.log")"
    row "window at rest on the main screen, $name, over ${rest} s" "$pct" "${RSS} MiB"
  }
  rest_cpu "with focus" ""
  rest_cpu "without focus" "window focus lost\nwait 0.2\n"
  rest_cpu "minimised" "window minimize\nwait 0.2\n"
else
  row "window host" "skipped: no Xvfb or no free display" "-"
fi

{
  echo "Whole-process figures, $(date -u '+%Y-%m-%d %H:%M UTC'), $(basename "$exe") at $exe"
  echo "(load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores)"
  echo
  echo "| run | wall time / CPU | peak RSS |"
  echo "|---|---|---|"
  printf '%s\n' "${rows[@]}"
} | if [ -n "$out" ]; then tee "$out"; else cat; fi
