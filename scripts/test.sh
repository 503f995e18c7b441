#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs them one test per
# process (all but the long simulated climbs), with short rounds of the probes; then builds with
# clang at -O2, which meets coroutine faults g++ lets through (and is the compiler of the phone
# toolchains), runs the long climbs one per process and the rest of the suite once more in one process
# in a shuffled order (QUENDRAL_SHUFFLE_SEED picks the order; by default it changes every run and is
# printed), which shows state one test leaves for another; checks the .deb and gives each fuzz
# target a minute. Both builds treat warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${QUENDRAL_JOBS:-$(nproc)}
# Unoptimised with light debug information and precompiled headers: the sanitizers see as much,
# and the build costs less than half the CPU (CI has two cores).
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENDRAL_SANITIZE=ON -DQUENDRAL_PCH=ON \
  -DQUENDRAL_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" >/dev/null
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
# The games the probes start ask no server beyond this machine and open no browser.
export QUENDRAL_SETTING_NETWORK=off QUENDRAL_SETTING_OPEN_URLS=off
# The long simulated climbs (minutes of play each) run in the optimised build below; under the
# unoptimised sanitizers they would take most of CI's time and see no code the shorter runs miss.
long_runs='TwentyMinutesOfEndless|FullStoryTest|AbilitiesPlay[.]|ClimbingLevelsTest|AutopilotClimbsTheEndlessTower'
# (Each through scripts/lsan-retry.sh, which runs a test again only if the leak checker itself crashed.)
(cd build/asan && ctest --output-on-failure -j "$jobs" --timeout 600 -E "$long_runs")
# Short rounds of the probes; run them alone for the full rounds (each script's --help).
python3 scripts/probe-kill-loop.py --build build/asan --writer-kills 20 --game-kills 3 --shop-kills 1
python3 scripts/probe-locked-store.py --build build/asan --rounds 1
python3 scripts/probe-content-fuzz.py --build build/asan --runs 12
CC=clang CXX=clang++ cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENDRAL_WERROR=ON \
  -DQUENDRAL_FUZZ=ON >/dev/null
cmake --build build/clang -j "$jobs"
# Every test ran alone above; here the long climbs do, and the whole suite once more below.
(cd build/clang && ctest --output-on-failure -j "$jobs" --timeout 600 -R "$long_runs")
# Ten kills of the game and the shopper where they start quickly (scripts/soak.sh kills a hundred).
python3 scripts/probe-kill-loop.py --build build/clang --writer-kills 0 --game-kills 5 --shop-kills 5
# The .deb from the clang build, installed into a scratch root and started from there.
bash scripts/check-package.sh build/clang
# The fuzz targets (built in the clang build only) for a minute each, all at once.
bash scripts/fuzz.sh build/clang "${QUENDRAL_FUZZ_SECONDS:-60}" 6
# The whole suite once more as one process in a random order: a test that leans on another's
# leftovers fails here (one test per process hides that). In the optimised build, where it is quick,
# and where coroutine faults of clang's optimiser would show. The long climbs ran alone just above;
# left in, they would make this run most of CI's time on two cores.
seed=${QUENDRAL_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
echo "All tests but the long climbs in one process, shuffled with QUENDRAL_SHUFFLE_SEED=$seed"
long_filter=-*TwentyMinutesOfEndless*:*FullStoryTest*:*AbilitiesPlay.*:*ClimbingLevelsTest*:*AutopilotClimbsTheEndlessTower*
build/clang/quendral_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 --gtest_filter="$long_filter"
