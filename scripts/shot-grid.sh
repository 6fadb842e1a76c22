#!/usr/bin/env bash
# Screenshots of draws of several winners at a press (5, 12, 20 and 50) at
# the four screen sizes, rolling and at the winners, under
# shots/grid-<n>-<size>-<state>.png.
# Usage: bash scripts/shot-grid.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$(cd "${1:-build}/bin" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p shots

shoot() { # winners size scale
  local n=$1 size=$2 scale=$3 tag=$2
  [ "$scale" != 1 ] && tag="$2-x$scale"
  "$bin/makedemo" "$work/inst" --participants 120 --photo-size 600x800 --force \
    --per-press "$n" >/dev/null
  export VANTEO_HOME="$work/inst"
  QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 ${size}x24" bash -c "
    '$bin/Vanteo' & pid=\$!
    sleep 5
    xdotool key space; sleep 1.5
    import -window root 'shots/grid-$n-$tag-rolling.png'
    xdotool key space; sleep 2
    import -window root 'shots/grid-$n-$tag-winners.png'
    kill \$pid 2>/dev/null || true; wait \$pid 2>/dev/null || true
  "
}
for n in 5 12 20 50; do
  shoot "$n" 1024x768 1
  shoot "$n" 1366x768 1
  shoot "$n" 1920x1080 1
  shoot "$n" 3840x2160 2
done
ls shots/grid-*.png
