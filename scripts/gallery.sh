#!/usr/bin/env bash
# Renders the README gallery into docs/gallery/: for each motion rule a short
# looping animated WebP and a still PNG, from fixed seeds, with the built
# simulator. Run from anywhere after building:
#
#     bash scripts/gallery.sh [path/to/pellexsaver-sim]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sim=${1:-$root/build/pellexsaver-sim}
out=$root/docs/gallery
[ -x "$sim" ] || { echo "gallery: no simulator at $sim; build it first (bash scripts/build.sh)" >&2; exit 1; }
mkdir -p "$out"

ticks=256  # 4 seconds at 64 ticks a second
# A small picture, so fewer and smaller circles than on a full screen; trails
# and colour cycling as the saver's first run has them; the periodic change
# every 8 seconds as in the saver, should the loops grow longer.
common=(--screen 480x270 --set Init=Initialized --set LineWidth=2 --set RStep=11 --set GStep=13
        --set BStep=17 --set DrawMode=1 --set ChangeMode=1 --set ChangeAngle=1 --set OverDraw=1
        --periodic-every 512)

# name, seed, then the settings that show the rule well
rules=(
  "Standard    1 --set Number=6  --set Speed=12 --set Diameter=14"
  "Bound       2 --set Number=6  --set Speed=12 --set Diameter=12"
  "Gravitation 3 --set Number=8  --set Speed=16 --set Diameter=10"
  "Chase       4 --set Number=10 --set Speed=20 --set Diameter=10"
  "Fish        5 --set Number=12 --set Speed=24 --set Diameter=8"
  "Fish2       6 --set Number=12 --set Speed=12 --set Diameter=8"
  "Billiards   7 --set Number=8  --set Speed=3  --set Diameter=14"
  "Bound2      8 --set Number=8  --set Speed=3  --set Diameter=14"
  "Explosion   9 --set Number=16 --set Speed=16 --set Diameter=8"
)

# The loop shows the trails growing from a black screen, as the saver does
# at its start; the still is its last picture.
for line in "${rules[@]}"; do
  read -r name seed settings <<<"$line"
  # shellcheck disable=SC2086  # the settings are words
  "$sim" "${common[@]}" --set "Rule=$name" $settings --seed "$seed" \
      --ticks "$ticks" --animation "$out/$name.webp" --png "$out/$name.png"
  echo "gallery: $name: $(stat -c %s "$out/$name.webp") bytes, $(stat -c %s "$out/$name.png") bytes"
done
