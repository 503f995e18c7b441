#!/usr/bin/env bash
# The slow reliability runs, which CI runs in short rounds only (scripts/test.sh):
#  - the kill loop: 100 SIGKILLs of the game at random moments, half while the autopilot plays the
#    first level, half while the shopper deposits, withdraws, buys and lets the bank's interest fall
#    due in the shop scene, each followed by a start on the same store (plus 200 kills of the
#    store's own writer): every store must open sound and keep every committed write;
#  - the endless soak: an hour of the endless climb in simulated time, optimised (resident memory
#    and the frame's processor time must stay flat) and under the sanitizers (memory flat with a
#    small quarantine, and no leak at exit under LeakSanitizer).
# QUENDRAL_SOAK_MINUTES and QUENDRAL_KILLS shorten or lengthen them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${QUENDRAL_JOBS:-6}
minutes=${QUENDRAL_SOAK_MINUTES:-60}
kills=${QUENDRAL_KILLS:-100}
# The same configurations as the test script, so that the two share their builds.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENDRAL_SANITIZE=ON -DQUENDRAL_PCH=ON \
  -DQUENDRAL_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" >/dev/null
cmake --build build/asan -j "$jobs" --target quendral quendral_soak quendral_shop_probe quendral_prefs_probe
CC=clang CXX=clang++ cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENDRAL_WERROR=ON \
  -DQUENDRAL_FUZZ=ON >/dev/null
cmake --build build/clang -j "$jobs" --target quendral quendral_soak quendral_shop_probe quendral_prefs_probe
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
echo "== kill loop: $kills kills of the game (play and shop), 200 of the store's writer"
python3 scripts/probe-kill-loop.py --build build/clang --writer-kills 200 --game-kills $((kills / 2)) \
  --shop-kills $((kills - kills / 2)) || status=1

echo "== endless soak, $minutes simulated minutes, optimised"
build/clang/quendral_soak --minutes "$minutes" --check-cost | tail -n 1 || status=1
echo "== endless soak, $minutes simulated minutes, under the sanitizers"
ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=8:abort_on_error=0 build/asan/quendral_soak --minutes "$minutes" \
  | tail -n 1 || status=1
exit "$status"
