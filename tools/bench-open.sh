#!/usr/bin/env bash
# Opening a recording in the program against bare libvlc players (recordings of about 100 MB and 2 GB, each warm
# and cold), the GUI thread's longest stall meanwhile, the telemetry read against cat and ffmpeg, resident memory
# while playing, and the processor time while paused, stopped and idle. Makes its recordings once in BUILD_DIR/bench;
# every case runs under its own Xvfb with a private session bus, silently.
#   tools/bench-open.sh [BUILD_DIR]      (default: build)
#   RUNS=N        timed opens per case for each side (default 9; the table shows medians)
#   ONLY=recordings  only make the recordings
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
dir=$build/bench
runs=${RUNS:-9}
mkdir -p "$dir"

# A two-channel recording with telemetry of about SIZE: 20 s of 720p at about 11 Mbit/s looped COPIES times.
make_looped() {  # OUT COPIES
  local out=$1 copies=$2
  [ -f "$out" ] && return
  [ -f "$dir/base.ts" ] || "$build/make-recording" video "$dir/base.ts" --seconds 20 --size 1280x720 --fps 30 --label BENCH
  ffmpeg -nostdin -v error -y -stream_loop $((copies - 1)) -i "$dir/base.ts" -map 0 -c copy \
    -streamid 0:1010 -streamid 1:1011 -streamid 2:1012 -f mpegts "$dir/looped.ts"
  "$build/make-recording" recording "$out.part" --video "$dir/looped.ts" --truth "$dir/looped.truth"
  mv "$out.part" "$out"
  rm -f "$dir/looped.ts" "$dir/looped.truth"
}
make_looped "$dir/open-100mb.ts" 4    # 80 s, about 110 MB
make_looped "$dir/open-2gb.ts" 72     # 24 min, about 2.0 GB
rm -f "$dir/base.ts"
[ -f "$dir/paused-320x180.ts" ] ||
  "$build/make-recording" recording "$dir/paused-320x180.ts" --seconds 60 --size 320x180 --truth "$dir/paused.truth"
[ "${ONLY:-}" = recordings ] && exit 0

log=$dir/bench-open.log
: > "$log"
# One case in a fresh X server and session bus; the players play into a null sound device. Its stderr goes to the log.
run() {
  echo "== bench-open $*" >> "$log"
  ALSA_CONFIG_PATH="$source_dir/tests/playback/null-audio.conf" PULSE_SERVER=unix:/nonexistent \
    xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$build/bench-open" "$@" 2>> "$log"
}

rows=()
keep_rows() { while IFS= read -r line; do
  echo "$line"
  [[ $line == row\ * ]] && rows+=("${line#row }")
done; }

for size in 100mb 2gb; do
  for cache in warm cold; do
    keep_rows < <(run open "$dir/open-$size.ts" --$cache --runs "$runs")
  done
done
# The All list of cards of 5,000, 50,000 and 200,000 recordings with valid names: the window's longest stall and the
# time to the rows on screen against find | sort.
for n in 5000 50000 200000; do
  [ -d "$dir/list-card-$n" ] || "$build/bench-file-list" --make "$dir/list-card-$n" "$n"
  keep_rows < <(run list "$dir/list-card-$n" --runs 3)
done
# Memory over 40 automatic advances of short recordings.
if [ ! -d "$dir/advance-card/Event" ]; then
  mkdir -p "$dir/advance-card/Event"
  "$build/make-recording" recording "$dir/advance-card/base.ts" --seconds 3 --size 1280x720 --truth "$dir/advance-card/base.truth"
  for i in $(seq 0 39); do ln -f "$dir/advance-card/base.ts" "$dir/advance-card/Event/$(printf 'Event_15_05_21_12_%02d_00.ts' "$i")"; done
fi
keep_rows < <(run advances "$dir/advance-card")
keep_rows < <(run memory "$dir/open-100mb.ts")
keep_rows < <(run memory "$dir/open-100mb.ts" --bare)
# Two bare players in a process of their own (nothing of the program linked in): resident memory 8 s after the start.
own_bare=$(ALSA_CONFIG_PATH="$source_dir/tests/playback/null-audio.conf" PULSE_SERVER=unix:/nonexistent \
  xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c \
  "'$build/bench-bare-player' '$dir/open-100mb.ts' 161 174 --both 2>/dev/null & p=\$!; sleep 8;
   awk '/VmRSS/ {printf \"%.1f\", \$2 / 1024}' /proc/\$p/status; kill \$p" 2>> "$log")
echo "memory of two bare libvlc players in a process of their own (bench-bare-player --both): VmRSS $own_bare MB"
rows+=("memory own-process-bare-players $own_bare")
keep_rows < <(run paused "$dir/paused-320x180.ts")
keep_rows < <(run stopped "$dir/paused-320x180.ts")
keep_rows < <(run idle)
echo
echo "== telemetry read (bench-telemetry)"
telemetry=$("$build/bench-telemetry" "$dir/open-2gb.ts" 3)
echo "$telemetry"

echo
echo "== summary (medians of $runs runs; times in ms; stderr of the runs in $log)"
{
  echo "recording cache tarvix bare ratio limit(1.1*bare+50) open-target stall bare-stall busiest stall-target telemetry-shown"
  for row in "${rows[@]}"; do if [[ $row == open-* ]]; then echo "$row"; fi; done
} | column -t
echo
for row in "${rows[@]}"; do
  read -r kind a b c d e f <<< "$row" || true
  case $kind in
    list) echo "All list of $a recordings: rows on screen after ${b} ms, find|sort ${c} ms (${d}x, target <= 2); longest GUI stall ${e} ms (target < 50)" ;;
    advances) echo "memory over 40 automatic advances: ${a} MB at the 1st, ${d} MB at the 40th: ${e} % over the last 10 (target within 5)" ;;
    first-open) echo "first open after start-up, $a $b: tarvix ${c} ms (${d}x its later opens), bare libvlc ${e} ms (${f}x its later opens)" ;;
    memory) [ -n "$c" ] && echo "resident memory, $a: ${b} MB playing (${c} MB before opening, peak ${d} MB; web engine processes ${e} MB)" ;;
    cpu) echo "processor time, $a: ${b}% of a core (web engine processes ${c}%)" ;;
  esac
done
if [[ ${rows[*]} == *memory\ tarvix* && ${rows[*]} == *memory\ two-bare-players* ]]; then
  program=$(printf '%s\n' "${rows[@]}" | awk '$1=="memory" && $2=="tarvix" {print $3}')
  bare=$(printf '%s\n' "${rows[@]}" | awk '$1=="memory" && $2=="two-bare-players" {print $3}')
  own=$(printf '%s\n' "${rows[@]}" | awk '$1=="memory" && $2=="own-process-bare-players" {print $3}')
  awk -v p="$program" -v b="$bare" -v o="$own" 'BEGIN {
    printf "resident memory ratio, tarvix / two bare players in the benchmark: %.2f; / in a process of their own: %.2f (target <= 1.3: %s)\n",
           p / b, (o > 0 ? p / o : 0), (o > 0 && p <= 1.3 * o ? "met" : "NOT met") }'
fi
echo "$telemetry" | grep -E "against (cat|ffmpeg)"
