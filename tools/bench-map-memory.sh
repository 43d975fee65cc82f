#!/usr/bin/env bash
# The map's web process with a dense recording (1.67 million telemetry samples, 1000 a second for 28 minutes) against
# a recording of the same length with ordinary telemetry (10 a second): peak resident memory and processor share
# while the map shows the drive. Makes its recordings once in BUILD_DIR/bench.
#   tools/bench-map-memory.sh [BUILD_DIR]     FOLLOW=N  seconds the map is followed (default 40)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
tools=$(cd "$(dirname "$0")" && pwd)
dir=$build/bench
mkdir -p "$dir"
for rate in 1000 10; do
  out=$dir/map-rate-$rate.ts
  [ -f "$out" ] || "$build/make-recording" recording "$out.part" --seconds 1670 --rate $rate --size 160x90 --fps 5 \
    --truth "$dir/map-rate-$rate.truth" && mv -f "$out.part" "$out" 2>/dev/null || true
  # The program lists recordings by their names.
  mkdir -p "$dir/map-$rate/Rec"
  ln -sf "$out" "$dir/map-$rate/Rec/Rec_25_01_01_12_00_00.ts"
done
for rate in 10 1000; do
  PULSE_SERVER=unix:/nonexistent xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
    python3 "$tools/bench-map-memory.py" "$build/tarvix" "$dir/map-$rate/Rec/Rec_25_01_01_12_00_00.ts" \
    "$rate samples a second" "${FOLLOW:-40}"
done
