#!/usr/bin/env bash
# Installs what is missing, builds all four presets and runs every test.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$here/setup.sh"
"$here/build.sh"
"$here/wine-session.sh" "$here/run-tests.sh"
