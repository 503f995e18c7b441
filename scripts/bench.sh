#!/usr/bin/env bash
# The benchmark report in one command: builds the game and the benchmarks optimised (build/bench),
# then measures frame cost per scene headless and rendered at 1280x720 beside an empty frame, scene
# loads and switches, start-up to the first frame, peak memory and allocations per steady frame;
# prints a table and keeps it as JSON (build/bench/bench-report.json unless --json FILE).
# Arguments go to scripts/bench-report.py (--frames N, --json FILE, --no-window).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENDRAL_BENCH=ON -DQUENDRAL_TESTS=OFF >/dev/null
cmake --build build/bench -j "${QUENDRAL_JOBS:-6}" >/dev/null
python3 scripts/bench-report.py --build build/bench "$@"
