#!/usr/bin/env bash
# Renders the application icon's PNGs from the hand-written SVG next to this
# script with rsvg-convert (Debian: librsvg2-bin). The PNGs are committed, so
# building needs no SVG renderer; run this after changing the SVG:
#     desktop/icons/make_icons.sh
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ID=org.zorvane.Formula
for size in 16 32 48 64 128 256; do
  mkdir -p "$HERE/$size"
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$HERE/$size/$ID.png" "$HERE/$ID.svg"
done
