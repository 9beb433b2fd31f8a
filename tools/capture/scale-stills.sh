#!/usr/bin/env bash
# Makes docs/scale-1.png and docs/scale-3.png, the README's pair of stills: the same part of the
# same moment drawn at render scale 1 and shown three times as large, and drawn at scale 3.
# Run from the repository root after a build; needs ImageMagick (apt-get install imagemagick).
set -euo pipefail
cd "$(dirname "$0")/../.."
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
moment=0.9  # the first title card over the quad grid
build/demo-capture --seed 1 --at "$moment" "$frames/1.png" >/dev/null
build/demo-capture --seed 1 --scale 3 --at "$moment" "$frames/3.png" >/dev/null
# A 200 × 150 part of the title and the grid: at scale 1 enlarged as a screen would (bilinear), at
# scale 3 as drawn, from the larger pictures.
convert "$frames/1.png" -crop 200x150+230+155 +repage -filter Triangle -resize 300% \
  -define png:exclude-chunks=date,time docs/scale-1.png
convert "$frames/3.png" -crop 600x450+690+465 +repage -define png:exclude-chunks=date,time docs/scale-3.png
echo "wrote docs/scale-1.png and docs/scale-3.png"
