#!/usr/bin/env bash
# Installs what is missing, builds, lays out a demo installation in build/bin
# and starts the draw screen on it. Without a display the draw screen runs on
# a virtual one and screenshots of it are saved under shots/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"

# Keeps an installation whose roster is already there (and its results).
build/bin/makedemo build/bin || true

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/Vanteo
fi

mkdir -p shots
echo "No display: running the draw screen on a virtual 1920x1080 screen."
xvfb-run -a -s '-screen 0 1920x1080x24' bash -c '
  build/bin/Vanteo & pid=$!
  sleep 4
  import -window root shots/drawscreen.png
  xdotool key space; sleep 1.5
  import -window root shots/rolling.png
  xdotool key space; sleep 3
  import -window root shots/winner.png
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
'
echo "Screenshots: $(pwd)/shots/drawscreen.png, shots/rolling.png, shots/winner.png"
