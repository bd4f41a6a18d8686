#!/usr/bin/env bash
# Runs ctest for the win64 and native builds (inside a Wine session) and prints their summaries,
# or the whole output of a preset that failed.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$ROOT"
status=0
passed=0
failed=0
for p in win64 native; do
  log="build/$p-tests.log"
  ctest --preset "$p" -j"$(nproc)" ${CTEST_ARGS:-} >"$log" 2>&1
  rc=$?
  summary=$(grep -E 'tests passed|tests failed out of' "$log" | tail -n1)
  if [ $rc -ne 0 ]; then
    status=1
    cat "$log"
  fi
  if [ -n "$summary" ]; then
    echo "$p: $summary"
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    bad=$(sed -E 's/.*, ([0-9]+) tests? failed.*/\1/' <<<"$summary")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  else
    echo "$p: no tests"
  fi
done
echo "tests: $passed passed, $failed failed"
exit $status
