#!/usr/bin/env bash
# Installs what is missing, builds the three presets it uses and runs a short demonstration of the
# deliverables under Wine and Xvfb; everything it makes goes to demo-out/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# A prefix of its own, so that the demonstration and a test run can go on at the same time.
export LUMETRA_WINEPREFIX=${LUMETRA_WINEPREFIX:-$(dirname "$here")/build/wineprefix-demo}
"$here/setup.sh"
"$here/build.sh" win32 win64 native
"$here/wine-session.sh" "$here/demo-steps.sh"
