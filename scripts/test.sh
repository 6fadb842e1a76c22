#!/usr/bin/env bash
# Installs what is missing, builds everything into a fresh folder and runs
# every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-format.sh
rm -rf build-test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DVANTEO_BUILD_BENCH=ON >/dev/null
cmake --build build-test -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
