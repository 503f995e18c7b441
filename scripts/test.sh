#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs them all;
# then builds and runs them again with clang at -O2, which meets coroutine faults g++ lets through
# (and is the compiler of the phone toolchains).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${QUENDRAL_JOBS:-$(nproc)}
# Unoptimised with light debug information and precompiled headers: the sanitizers see as much,
# and the build costs less than half the CPU (CI has two cores).
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENDRAL_SANITIZE=ON -DQUENDRAL_PCH=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" >/dev/null
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
(cd build/asan && ctest --output-on-failure -j "$jobs" --timeout 600)
# Short rounds of the probes; run them alone for the full rounds (each script's --help).
python3 scripts/probe-kill-loop.py --build build/asan --writer-kills 20 --game-kills 3
python3 scripts/probe-locked-store.py --build build/asan --rounds 1
python3 scripts/probe-content-fuzz.py --build build/asan --runs 12
CC=clang CXX=clang++ cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/clang -j "$jobs"
(cd build/clang && ctest --output-on-failure -j "$jobs" --timeout 600)
