#!/usr/bin/env bash
# Screenshots of the settings program and the converter at a scale factor
# (default 2) on a virtual screen, to look at how sharp they are:
#   bash scripts/shot-hidpi.sh [build folder] [scale factor]
# Saves shots/setup-x<scale>.png and shots/qxconv-x<scale>.png.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scale=${2:-2}
mkdir -p shots
export QT_SCALE_FACTOR=$scale BIN=$build/bin SCALE=$scale
xvfb-run -a -s '-screen 0 3840x2160x24' bash -c '
  "$BIN/drawsetup" & setup=$!
  sleep 4; import -window root "shots/setup-x$SCALE.png"; kill $setup
  "$BIN/qxconv" & conv=$!
  sleep 5; import -window root "shots/qxconv-x$SCALE.png"; kill $conv
'
echo "Screenshots: shots/setup-x$scale.png, shots/qxconv-x$scale.png"
