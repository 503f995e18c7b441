#!/usr/bin/env bash
# Runs a sanitized test program. When LeakSanitizer itself crashes in its check at exit (its tracer
# faults while it stops the software renderer's threads: a fault of the tool, seen now and then on
# a loaded machine, not a leak and not a failed test), the program runs once more. A failed test,
# a reported leak or any other error counts as it stands.
set -uo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1
rc=$?
if [[ $rc -ne 0 ]] && grep -q "LeakSanitizer has encountered a fatal error" "$out" &&
   ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$out" && ! grep -q "^\[  FAILED  \]" "$out"; then
  cat "$out"
  echo "lsan-retry: LeakSanitizer's own check crashed at exit; running once more"
  exec "$@"
fi
cat "$out"
exit "$rc"
