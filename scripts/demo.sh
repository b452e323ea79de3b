#!/usr/bin/env bash
# Builds the module and the demo host, renders the demo scene and says where the PNG files are.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target kvrv kvrv_demo
out="${1:-$PWD/demo-output}"
mkdir -p "$out"
./build/release/kvrv_demo "$out"
