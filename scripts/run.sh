#!/usr/bin/env bash
# Builds the game (optimised) and starts it; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENDRAL_TESTS=OFF >/dev/null
cmake --build build/release --target quendral
exec build/release/quendral "$@"
