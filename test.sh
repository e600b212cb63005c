#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; non-zero on any failure.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
"$ROOT/scripts/setup.sh" -DQB_BUILD_TESTS=ON -DQB_BUILD_BENCH=ON
BUILD_DIR=${QB_BUILD_DIR:-$ROOT/build}
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
