#!/usr/bin/env bash
# Runs ctest for the win64 and native builds, and the native tests again under the sanitizers
# (inside a Wine session): a line as each starts, the whole output of a preset that failed, and
# the summary of all as the last line.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/progress.sh"
cd "$ROOT"
status=0
passed=0
failed=0
not_run=""

# The number of tests ctest would run for a preset (discovering them lists each program's cases).
test_count() {
  ctest --preset "$1" -N ${CTEST_ARGS:-} 2>/dev/null | sed -nE 's/^Total Tests: ([0-9]+).*/\1/p'
}

# The native tests need the engine's fixed port and end every process named like the engine.
# As root, they get a network (loopback only) and a process space of their own, so that another
# run or someone's engine on this machine neither disturbs them nor is ended by them; elsewhere
# engine-port-free.sh checks that nothing is in the way, after a line saying why.
#
# unshare first makes every mount private, so that the namespace's /proc stays inside it. In a
# chroot whose root is no mount point that step fails ("cannot change root filesystem
# propagation"); there the mounts are left as they are and unshare makes only /proc private
# before it mounts over it. That needs /proc to be a mount point: over a plain folder the new
# /proc would show through to the machine's other mounts, and stay there.
namespace_options=()
shared_because=""
find_own_namespaces() {
  local tool error
  if [ "$(id -u)" != 0 ]; then
    shared_because="not run as root"
    return
  fi
  for tool in unshare ip; do
    if ! command -v "$tool" >/dev/null; then
      shared_because="no $tool command"
      return
    fi
  done
  error=$(unshare -n -p -f --mount-proc ip link set lo up 2>&1) && return
  if ! mountpoint -q /proc 2>/dev/null; then
    shared_because="$(tail -n1 <<<"$error"), and /proc is not mounted"
    return
  fi
  if error=$(unshare -n -p -f --mount-proc --propagation unchanged ip link set lo up 2>&1); then
    namespace_options=(--propagation unchanged)
    return
  fi
  shared_because=$(tail -n1 <<<"$error")
}
# The shell stays as the namespace's first process (ctest is not run in its place): it reaps the
# engines the tests leave orphaned, and unlike a first process it does not shield ctest from
# Ctrl-C. Whatever is left in the namespace ends with it.
in_own_namespaces() {
  unshare -n -p -f --mount-proc "${namespace_options[@]}" sh -c 'ip link set lo up && "$@"' sh "$@"
}

# run_logged LOG COMMAND...: COMMAND with all its output in LOG.
run_logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1
}

find_own_namespaces
for p in win64 native native-asan; do
  case $p in
    win64) what="Windows tests under Wine" ;;
    native) what="native tests" ;;
    native-asan) what="native tests under AddressSanitizer and UndefinedBehaviorSanitizer" ;;
  esac
  runner=()
  if [ $p != win64 ]; then
    if [ -z "$shared_because" ]; then
      runner=(in_own_namespaces)
    else
      [ $p != native ] || echo "the native tests share this machine's network and processes ($shared_because)"
      if ! "$ROOT/scripts/engine-port-free.sh"; then
        status=1
        not_run+=", $p tests not run"
        continue
      fi
    fi
  fi
  echo "running the $what ($(test_count $p) tests)"
  log="build/$p-tests.log"
  # The sanitizers write their reports to files (their preset says where), so that a report of
  # an engine the tests started, whose output nobody reads, is seen too.
  reports="build/$p/sanitizer-report"
  rm -f "$reports".*
  rc=0
  with_progress "$p tests" progress_of_ctest "$log" run_logged "$log" "${runner[@]}" ctest --preset "$p" -j"$(nproc)" ${CTEST_ARGS:-} || rc=$?
  if compgen -G "$reports.*" >/dev/null; then
    cat "$reports".* >>"$log"
    not_run+=", sanitizer reports in $reports.*"
    rc=1
  fi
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
echo "tests: $passed passed, $failed failed$not_run"
exit $status
