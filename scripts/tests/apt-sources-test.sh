#!/usr/bin/env bash
# apt-sources-test.sh CASE...: runs sync_deb_src_entries (scripts/apt-sources.sh) twice over the
# apt configuration each case file gives, in a root folder of its own, and compares every file
# under the root with what the case expects, byte for byte, after each run: the first run makes
# the case's changes and reports a change exactly when there is one; the second changes and
# reports nothing. Silent when every case holds; otherwise names the case and shows the
# difference, and fails.
#
# A case file is a few lines saying what it shows, then sections, each from a line
# "--- KIND PATH" (PATH below the root) to the next: "given" is a file before the run, "after"
# its whole text after the run (a file not given is new), "removed" a given file the run removes.
# A file's text is its section's lines, without the blank lines that end the section.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../apt-sources.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# split_case CASE: the given files into $work/root and the expected ones into $work/expected.
split_case() {
  local line kind path blanks=0 targets=() t i
  while IFS= read -r line || [ -n "$line" ]; do
    if [[ $line =~ ^---\ (given|after|removed)\ (.+)$ ]]; then
      kind=${BASH_REMATCH[1]} path=${BASH_REMATCH[2]} blanks=0 targets=()
      case $kind in
        given) targets=("$work/root/$path" "$work/expected/$path") ;;
        after) targets=("$work/expected/$path") ;;
        removed) rm -f "$work/expected/$path" ;;
      esac
      for t in "${targets[@]}"; do
        mkdir -p "$(dirname "$t")"
        : >"$t"
      done
    elif [ ${#targets[@]} -gt 0 ]; then
      if [ -z "$line" ]; then
        blanks=$((blanks + 1))
        continue
      fi
      for t in "${targets[@]}"; do
        for ((i = 0; i < blanks; ++i)); do echo >>"$t"; done
        printf '%s\n' "$line" >>"$t"
      done
      blanks=0
    fi
  done <"$1"
}

# check_case CASE: prints what went wrong, nothing when the case holds.
check_case() {
  rm -rf "$work/root" "$work/expected"
  mkdir -p "$work/root/etc/apt/sources.list.d" "$work/expected/etc/apt/sources.list.d"
  split_case "$1"
  local expected_report="" run report
  diff -r "$work/root" "$work/expected" >/dev/null || expected_report=changed
  for run in 1 2; do
    if ! report=$(sync_deb_src_entries "$work/root" 2>&1); then
      echo "run $run failed: $report"
      return
    fi
    if [ "$report" != "$expected_report" ]; then
      echo "run $run reported \"$report\", expected \"$expected_report\""
    fi
    # (without the files' times, which say nothing here)
    (cd "$work" && diff -r -u expected root) | sed -E "s/^((---|\+\+\+) [^\t]*)\t.*/\1/; s/^/run $run: /"
    expected_report=""
  done
}

[ $# -gt 0 ] || { echo "usage: $0 CASE..." >&2; exit 2; }
status=0
for case in "$@"; do
  problems=$(check_case "$case")
  if [ -n "$problems" ]; then
    echo "$(basename "$case" .case):"
    printf '%s\n' "$problems"
    status=1
  fi
done
exit $status
