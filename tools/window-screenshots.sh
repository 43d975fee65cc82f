#!/usr/bin/env bash
# Screenshots of the main window, empty and with a recording paused at its start, on an X server of their own:
# taken before and after a change of the window's code, they show whether anything outside the video moved.
#   tools/window-screenshots.sh BUILD_DIR OUT_DIR        writes OUT_DIR/empty.png and OUT_DIR/playing.png
#   tools/window-screenshots.sh --compare DIR_A DIR_B    the differing pixels of each pair, and where they lie
set -euo pipefail

if [ "${1:-}" = "--compare" ]; then
  status=0
  for shot in empty playing; do
    differing=$(compare -metric AE "$2/$shot.png" "$3/$shot.png" "$3/$shot-difference.png" 2>&1 || true)
    # The box around the differing pixels: the difference picture thresholded to its changed points.
    box=$(convert "$2/$shot.png" "$3/$shot.png" -compose difference -composite -threshold 0 -format '%@' info: 2>/dev/null)
    if [ "$differing" = "0" ]; then echo "$shot: the same pixels"; else echo "$shot: $differing pixels differ, within $box"; fi
    [ "$differing" = "0" ] || status=1
  done
  exit $status
fi

# One session bus for the whole run.
if [ -z "${TARVIX_SHOTS_BUS:-}" ]; then
  TARVIX_SHOTS_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
build=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvix-shots.XXXXXX")
xvfb_pid=""
program_pid=""
finish() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT

mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
read -r -t 120 display <"$scratch/display"
mkdir -m 700 "$scratch/home" "$scratch/runtime"
export DISPLAY=":$display" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XAUTHORITY="$scratch/Xauthority"
unset WAYLAND_DISPLAY XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
"$build/make-recording" demo-card "$scratch/card" --seconds 30 >/dev/null

# The screen once two captures a second apart are the same (the window has settled).
settled_capture() {
  local previous="$scratch/previous.png" now="$scratch/now.png"
  import -window root "$previous"
  for _ in $(seq 60); do
    sleep 1
    import -window root "$now"
    if [ "$(compare -metric AE "$previous" "$now" /dev/null 2>&1 || true)" = "0" ]; then
      cp "$now" "$1"
      return 0
    fi
    cp "$now" "$previous"
  done
  cp "$previous" "${1%.png}-unsettled-a.png"
  cp "$now" "${1%.png}-unsettled-b.png"
  echo "window-screenshots: the window did not settle (the last two captures: ${1%.png}-unsettled-*.png)" >&2
  return 1
}

# Runs the program, waits for its main window, puts the pointer outside it, then types the keys given.
shoot() {
  local name=$1
  shift
  local keys=$1
  shift
  "$build/tarvix" "$@" >"$scratch/$name.log" 2>&1 &
  program_pid=$!
  local window
  window=$(xdotool search --sync --onlyvisible --pid "$program_pid" | head -1)
  xdotool mousemove 1279 1023
  sleep 2
  xdotool windowfocus --sync "$window"
  for key in $keys; do
    xdotool key "$key"
    sleep 1
  done
  settled_capture "$out/$name.png"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

shoot empty ""
# Paused, then back to the first picture: the same texts and seek bar on every run.
shoot playing "space Home" "$scratch/card/Rec/20150521_001/Rec_15_05_21_13_08_51.ts"
echo "written: $out/empty.png $out/playing.png"
