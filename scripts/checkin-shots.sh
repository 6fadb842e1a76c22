#!/usr/bin/env bash
# Screenshots of the phone check-in as people see it, under shots/: the
# settings program's page, the draw screen's code (offscreen) and the phone
# page in headless Chromium. Needs a build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p shots
cmake --build build -j2 --target tst_checkin_screens tst_checkin_browser
export CHECKIN_SHOTS="$PWD/shots" QT_QPA_PLATFORM=offscreen
build/tests/tst_checkin_screens
build/tests/tst_checkin_browser
ls shots/checkin-*.png
