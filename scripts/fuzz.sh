#!/usr/bin/env bash
# Runs every fuzz target of a build configured with -DQUENDRAL_FUZZ=ON for SECONDS each, two at a
# time, from the seeds in tests/fuzz/<name>/ (new inputs go to BUILD/fuzz/corpus/<name>/, so the
# source tree stays as it is). A crash, leak, hang or sanitizer report fails the run; its input is
# kept as BUILD/fuzz/findings/<name>-crash-... . Replay one with `BUILD/fuzz_<name> FILE`, add it to
# tests/fuzz/<name>/ and write the test that shows the fault.
#   bash scripts/fuzz.sh [BUILD=build/clang] [SECONDS=60] [PARALLEL=2]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/clang}
seconds=${2:-60}
parallel=${3:-2}
targets=()
for program in "$build"/fuzz_*; do [ -x "$program" ] && targets+=("$(basename "$program")"); done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no fuzz_* programs in $build (configure with -DQUENDRAL_FUZZ=ON)" >&2; exit 1; }
mkdir -p "$build/fuzz/findings" "$build/fuzz/logs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null

run_one() {
    local build=$1 seconds=$2 target=$3 name=${3#fuzz_}
    mkdir -p "$build/fuzz/corpus/$name"
    if "$build/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/findings/$name-" "$build/fuzz/corpus/$name" "tests/fuzz/$name" \
        >"$build/fuzz/logs/$name.log" 2>&1; then
        echo "fuzz $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz/logs/$name.log" | grep -o '[0-9]*$') runs, no finding"
    else
        echo "fuzz $name: FINDING (log $build/fuzz/logs/$name.log)"
        grep -E "ERROR|SUMMARY|Test unit written" "$build/fuzz/logs/$name.log" | head -5
        return 1
    fi
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ "$build" "$seconds" {}
