#!/usr/bin/env bash
# Draws the header icon (ostrand_icon.png, 64 x 64): a dark tile with a few spots of
# the field's colours, the way a young Gray-Scott pattern looks. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 64x64 xc:none \
    -fill '#211c18' -draw 'roundrectangle 2,2 61,61 14,14' \
    -fill '#f3e9d6' -draw 'circle 22,22 22,31' -draw 'circle 44,40 44,47' \
                    -draw 'circle 44,17 44,21' -draw 'circle 17,46 17,50' \
    -fill '#211c18' -draw 'circle 22,22 22,26' -draw 'circle 44,40 44,43' \
    -fill '#a14848' -draw 'circle 22,22 22,24' \
    -fill '#d4a04b' -draw 'circle 44,40 44,41.5' \
    -fill '#4e8e7e' -draw 'circle 33,52 33,55' \
    -fill '#7c8a5a' -draw 'circle 53,28 53,30' \
    -strip PNG32:ostrand_icon.png
