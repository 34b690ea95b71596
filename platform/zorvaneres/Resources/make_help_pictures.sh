#!/usr/bin/env bash
# Draws the about box's picture from the logo (drawn by make_zorvaneres.py): a dark blue field
# with the logo at twice its size and an accent line under it. Run from this folder.
set -euo pipefail
mkdir -p help
convert -size 641x320 gradient:'#0d1b2e-#1d4273' \
  \( logo/Vox_en.png -filter point -resize 200% \) -gravity center -geometry +0-20 -composite \
  -fill '#2687fe' -draw 'rectangle 220,196 420,199' \
  -depth 8 help/about-zhcn.png
