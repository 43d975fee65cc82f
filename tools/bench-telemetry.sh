#!/usr/bin/env bash
# Makes two 500 MB two-channel recordings with telemetry (once) and runs the telemetry read benchmark on both:
# one at the maker's 10 samples a second, and one dense with samples (400 a second, about 144,000) like a long
# low-resolution recording, where keeping and writing the samples costs most.
#   tools/bench-telemetry.sh [BUILD_DIR]     (default: build; the recordings are kept in BUILD_DIR/bench)
set -euo pipefail
build=${1:-build}
dir=$build/bench
mkdir -p "$dir"
if [ ! -f "$dir/recording-500mb.ts" ] || [ ! -f "$dir/recording-500mb-dense.ts" ]; then
  # 20 s of 720p at about 11 Mbit/s, looped to 360 s (about 500 MB), then the telemetry added.
  "$build/make-recording" video "$dir/base.ts" --seconds 20 --size 1280x720 --fps 30 --label BENCH
  ffmpeg -nostdin -v error -y -stream_loop 17 -i "$dir/base.ts" -map 0 -c copy \
    -streamid 0:1010 -streamid 1:1011 -streamid 2:1012 -f mpegts "$dir/looped.ts"
  "$build/make-recording" recording "$dir/recording-500mb.ts" --video "$dir/looped.ts"
  "$build/make-recording" recording "$dir/recording-500mb-dense.ts" --video "$dir/looped.ts" --rate 400
  rm -f "$dir/base.ts" "$dir/looped.ts"
fi
"$build/bench-telemetry" "$dir/recording-500mb.ts" "${RUNS:-5}"
"$build/bench-telemetry" "$dir/recording-500mb-dense.ts" "${RUNS:-5}"
