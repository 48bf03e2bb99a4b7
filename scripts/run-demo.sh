#!/usr/bin/env bash
# Installs what is needed, builds the program and runs the demo app: in a window where there is
# a display, otherwise headless, writing a snapshot of each tab into snapshots/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$root/build/release"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --parallel "$(nproc)" --target harrowmere harrowmere-serve
program="$build_dir/app/program/harrowmere"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Running the demo in a window; close it to quit."
  exec "$program" --demo --window
fi

snapshots="$root/snapshots"
mkdir -p "$snapshots"
"$program" --demo --headless --script - <<SCRIPT
wait-for Welcome
snapshot $snapshots/home.png
tab Gallery
wait-for Gallery
snapshot $snapshots/gallery.png
tab Extras
wait-for Extras
snapshot $snapshots/extras.png
SCRIPT
echo "No display: ran the demo headless. Snapshots of its tabs are in $snapshots/:"
ls -1 "$snapshots"
