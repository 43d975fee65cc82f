#!/usr/bin/env bash
# Zooming as the user sees it (tools/bench_zoom.cpp): makes a 1280x720 25 fps recording whose front picture is four
# coloured quarters once in BUILD_DIR/bench, then runs the benchmark in a fresh Xvfb with a private session bus,
# silently. Its figures go to stdout, the program's messages to BUILD_DIR/bench/bench-zoom.log.
#   tools/bench-zoom.sh [BUILD_DIR] [bench-zoom options...]     (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
source_dir=$(cd "$(dirname "$0")/.." && pwd)
dir=$build/bench
mkdir -p "$dir/zoom-card/Event"
recording=$dir/zoom-card/Event/Event_15_05_21_13_00_00.ts
[ -f "$recording" ] ||
  "$build/make-recording" recording "$recording" --front-quarters --size 1280x720 --fps 25 --seconds 90
ALSA_CONFIG_PATH="$source_dir/tests/playback/null-audio.conf" PULSE_SERVER=unix:/nonexistent \
  xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$build/bench-zoom" "$recording" --fps 25 "$@" \
  2> "$dir/bench-zoom.log"
