#!/usr/bin/env bash
# Renders the program's icon (packaging/icons/tarvix.svg) to the PNG sizes the desktop's icon theme uses; the PNGs
# are committed beside their source, so building and packaging need none of this. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" tarvix.svg -o "tarvix-$size.png"
done
