#!/usr/bin/env bash
# Makes a 500 MB two-channel recording with telemetry (once) and runs the telemetry read benchmark.
#   tools/bench-telemetry.sh [BUILD_DIR]     (default: build; the recording is kept in BUILD_DIR/bench)
set -euo pipefail
build=${1:-build}
dir=$build/bench
mkdir -p "$dir"
if [ ! -f "$dir/recording-500mb.ts" ]; then
  # 20 s of 720p at about 11 Mbit/s, looped to 360 s (about 500 MB), then the telemetry added.
  "$build/make-recording" video "$dir/base.ts" --seconds 20 --size 1280x720 --fps 30 --label BENCH
  ffmpeg -nostdin -v error -y -stream_loop 17 -i "$dir/base.ts" -map 0 -c copy \
    -streamid 0:1010 -streamid 1:1011 -streamid 2:1012 -f mpegts "$dir/looped.ts"
  "$build/make-recording" recording "$dir/recording-500mb.ts" --video "$dir/looped.ts"
  rm -f "$dir/base.ts" "$dir/looped.ts"
fi
"$build/bench-telemetry" "$dir/recording-500mb.ts" "${RUNS:-5}"
