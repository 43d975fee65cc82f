#!/usr/bin/env bash
# Start-up side by side in one X server, the programs taking turns run by run: start to window mapped and painted
# (the program with no argument, a minimal wxWidgets window with a line of text, zenity --info) and start to
# pictures (`tarvix FILE` against a bare libvlc player in a process of its own, both drawing the front camera at
# the same place of the screen). Medians of RUNS runs each after one round not counted.
#   tools/bench-startup.sh [BUILD_DIR]     RUNS=N (default 9)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-9}
dir=$build/bench
mkdir -p "$dir"
[ -f "$dir/startup-720p.ts" ] ||
  "$build/make-recording" recording "$dir/startup-720p.ts" --seconds 20 --size 1280x720 --truth "$dir/startup.truth"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Desktop" "$home/config"

inner=$(mktemp)
cat > "$inner" <<INNER
set -e
export HOME=$home XDG_CONFIG_HOME=$home/config ALSA_CONFIG_PATH=$source_dir/tests/playback/null-audio.conf
export PULSE_SERVER=unix:/nonexistent
b=$build
# The main window is centred on the 1280x1024 screen: its front pane's middle is at (158+3+320, 128+46+180).
echo "window \$(\$b/bench-startup window $runs -- \$b/tarvix -- \$b/bench-minimal-window -- zenity --info --text=bench)"
echo "pictures \$(\$b/bench-startup picture 481 354 $runs -- \$b/tarvix $dir/startup-720p.ts -- \$b/bench-bare-player $dir/startup-720p.ts 161 174)"
INNER
results=$(xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash "$inner" 2>/dev/null)
rm -f "$inner"
echo "$results"
read -r tw mw zw < <(awk '$1=="window" {print $2, $3, $4}' <<< "$results")
read -r tp bp < <(awk '$1=="pictures" {print $2, $3}' <<< "$results")
echo
echo "== start-up (medians of $runs runs each, ms; load average $(cut -d' ' -f1-3 /proc/loadavg))"
awk -v tw="$tw" -v mw="$mw" -v zw="$zw" -v tp="$tp" -v bp="$bp" 'BEGIN {
  printf "start to window: tarvix %.0f, minimal wxWidgets window %.0f, zenity --info %.0f: %.2fx zenity (target <= 1.3: %s)\n",
         tw, mw, zw, tw / zw, tw <= 1.3 * zw ? "met" : "NOT met"
  printf "tarvix FILE to the front picture on screen %.0f, bare libvlc player %.0f: %.2fx (target <= 1.5: %s)\n",
         tp, bp, tp / bp, tp <= 1.5 * bp ? "met" : "NOT met"
}'
