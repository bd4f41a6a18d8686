#!/usr/bin/env bash
# first_start_bound.sh [BUILD_DIR]: times the work folder's making when its name holds 10,000
# nested folders, when it holds 100,000 files, when the name and every name beside it (".1" to
# ".99") hold 1,001 files each (made natively, as any program of the user can), and with nothing
# there; then Clearvo.exe's whole first start with each case where a folder can be made (its
# copy, started from the work folder, is ended with the session). Run from the worktree root after building win64.
set -euo pipefail
build="${1:-build/win64}"
bench="$build/bench/clearvo_work_folder_bench.exe"
[ -f "$bench" ] || { echo "first_start_bound.sh: build $bench first" >&2; exit 1; }
fixtures="$(mktemp -d "$PWD/build/first-start-bound.XXXXXX")"
trap 'rm -rf "$fixtures"' EXIT
name='~TarnelTemp.92482B06FB471E17'
python3 - "$fixtures" "$name" <<'PY'
import os, sys
root, name = sys.argv[1], sys.argv[2]
deep = os.path.join(root, "deep")
os.makedirs(os.path.join(deep, name))
fd = os.open(os.path.join(deep, name), os.O_RDONLY)
for _ in range(10000):  # each level made relative to the one before: no path grows
    os.mkdir("d", dir_fd=fd)
    fd2 = os.open("d", os.O_RDONLY, dir_fd=fd)
    os.close(fd)
    fd = fd2
os.close(fd)
wide = os.path.join(root, "wide", name)
os.makedirs(wide)
for i in range(100000):
    open(os.path.join(wide, str(i)), "w").close()
for suffix in range(100):
    held = os.path.join(root, "every", name + ("" if suffix == 0 else ".%d" % suffix))
    os.makedirs(held)
    for i in range(1001):
        open(os.path.join(held, str(i)), "w").close()
os.makedirs(os.path.join(root, "empty"))
program = os.path.join(root, "program")
os.makedirs(program)
for payload in ("clearvo.ep", "inst.ep"):
    with open(os.path.join(program, payload), "w") as f:
        f.write(payload)
PY
cp "$build/dist/Clearvo.exe" "$fixtures/program/"
windows() { echo "Z:${1//\//\\}"; }
for case in deep wide every empty; do
  echo "$case: $(scripts/wine-session.sh /usr/lib/wine/wine64 "$bench" "$(windows "$fixtures/$case")" 2>/dev/null | tr -d '\r')"
done
for case in deep wide empty; do
  echo "$case: $(scripts/wine-session.sh /usr/lib/wine/wine64 "$bench" "$(windows "$fixtures/$case")" \
    "$(windows "$fixtures/program/Clearvo.exe")" 2>/dev/null | tr -d '\r')"
done
