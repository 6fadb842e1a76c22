#!/usr/bin/env bash
# Builds and runs every benchmark; each prints "name value unit" lines.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVANTEO_BUILD_BENCH=ON >/dev/null
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
for b in build/bin/bench_*; do
  echo "== $(basename "$b")"
  "$b"
done
