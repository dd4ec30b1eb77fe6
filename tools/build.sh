#!/usr/bin/env bash
# Configures and builds Pendrel into build/ (or the folder given as $1, with extra CMake args).
# With BUILD_TARGETS set (names separated by spaces), builds only those and what they need.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
targets=()
for t in ${BUILD_TARGETS:-}; do
  targets+=(--target "$t")
done
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
