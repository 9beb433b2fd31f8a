#!/usr/bin/env bash
# Makes docs/strip.png, the README's strip of the production: four moments side by side.
# Run from the repository root after a build; needs ImageMagick (apt-get install imagemagick).
set -euo pipefail
cd "$(dirname "$0")/../.."
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
# The first title, a title in mid-flight, the frame in which the flyby begins (the ninth title
# ends at frame 1071 at 60 frames per second), and the flyby.
for moment in 0.5 3.2 17.85 24; do
  build/demo-capture --at "$moment" "$frames/$moment.png" >/dev/null
done
# The production composes for 640 × 480, so the frames are taken at that size and scaled down.
convert "$frames/0.5.png" "$frames/3.2.png" "$frames/17.85.png" "$frames/24.png" -resize 50% -bordercolor '#202020' \
  -border 2 +append -define png:exclude-chunks=date,time docs/strip.png
echo "wrote docs/strip.png"
