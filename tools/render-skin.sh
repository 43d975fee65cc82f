#!/usr/bin/env bash
# Renders the skin images from their SVG sources (kept beside the PNGs under skin/).
#   tools/render-skin.sh                 write the SVG sources and skin files (tools/skin_art.py), then render all
#   tools/render-skin.sh --no-generate   render the SVG sources as they are (after editing one by hand)
# Needs python3, rsvg-convert (librsvg2-bin) and ImageMagick; the fonts DejaVu Sans and NanumSquare (fonts-nanum).
# The rendered PNGs are committed, so building the program needs none of this.
#   tools/render-skin.sh --scale N --into DIR   render the sources at N times their size into DIR (same names), for
#                                           screens of N device pixels to a pixel; the build makes DIR=skin@2x
set -euo pipefail
scale=1
into=skin
if [ "${1:-}" = "--scale" ]; then
  scale=$2
  into=$(realpath -m "$4")
fi
cd "$(dirname "$0")/.."

[ "${1:-}" = "--no-generate" ] || [ "$scale" != 1 ] || python3 tools/skin_art.py

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Pictures are stored without alpha unless they need it: a window slice with transparent corners keeps its alpha as
# a hard edge (the program turns alpha into a mask at one half anyway), and an "rgba" picture keeps it always.
store() {  # rendered.png target.png mode(rgb|rgba|slice)
  if [ "$3" != rgb ] && ! identify -format "%[opaque]" "$1" | grep -qi true; then
    convert "$1" -channel A -threshold 50% +channel -define png:exclude-chunks=date,time PNG32:"$2"
  elif [ "$3" = rgba ]; then
    convert "$1" -define png:exclude-chunks=date,time PNG32:"$2"
  else
    convert "$1" -background black -alpha remove -alpha off -define png:exclude-chunks=date,time PNG24:"$2"
  fi
}

scaled() { echo $(( $1 * ${scale%.*} )); }  # whole scales only: a slice's edges stay on device pixels

count=0
while IFS= read -r -d '' svg; do
  mode=$(sed -n 's/^<!-- png: \(.*\) -->$/\1/p' "$svg" | head -n 1)
  slices=$(sed -n 's/^<!-- slice \(.*\) -->$/\1/p' "$svg")
  rsvg-convert --zoom "$scale" "$svg" -o "$tmp/full.png"
  if [ -n "$slices" ]; then
    # A window background: cut into the nine slices named in the source (in its own pixels, times the scale).
    while read -r name x y w h; do
      convert "$tmp/full.png" -crop "$(scaled "$w")x$(scaled "$h")+$(scaled "$x")+$(scaled "$y")" +repage "$tmp/slice.png"
      mkdir -p "$(dirname "$into/$name")"
      store "$tmp/slice.png" "$into/$name" slice
      count=$((count + 1))
    done <<< "$slices"
  else
    target="$into/${svg#skin/}"
    mkdir -p "$(dirname "$target")"
    store "$tmp/full.png" "${target%.svg}.png" "${mode:-rgb}"
    count=$((count + 1))
  fi
done < <(find skin -name '*.svg' -print0 | sort -z)
echo "rendered $count images"
