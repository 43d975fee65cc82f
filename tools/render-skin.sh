#!/usr/bin/env bash
# Renders the skin images from their SVG sources (kept beside the PNGs under skin/).
#   tools/render-skin.sh                 write the SVG sources and skin files (tools/skin_art.py), then render all
#   tools/render-skin.sh --no-generate   render the SVG sources as they are (after editing one by hand)
# Needs python3, rsvg-convert (librsvg2-bin) and ImageMagick; the fonts DejaVu Sans and NanumSquare (fonts-nanum).
# The rendered PNGs are committed, so building the program needs none of this.
set -euo pipefail
cd "$(dirname "$0")/.."

[ "${1:-}" = "--no-generate" ] || python3 tools/skin_art.py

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

count=0
while IFS= read -r -d '' svg; do
  mode=$(sed -n 's/^<!-- png: \(.*\) -->$/\1/p' "$svg" | head -n 1)
  slices=$(sed -n 's/^<!-- slice \(.*\) -->$/\1/p' "$svg")
  rsvg-convert "$svg" -o "$tmp/full.png"
  if [ -n "$slices" ]; then
    # A window background: cut into the nine slices named in the source.
    while read -r name x y w h; do
      convert "$tmp/full.png" -crop "${w}x${h}+${x}+${y}" +repage "$tmp/slice.png"
      store "$tmp/slice.png" "skin/$name" slice
      count=$((count + 1))
    done <<< "$slices"
  else
    store "$tmp/full.png" "${svg%.svg}.png" "${mode:-rgb}"
    count=$((count + 1))
  fi
done < <(find skin -name '*.svg' -print0 | sort -z)
echo "rendered $count images"
