#!/usr/bin/env bash
# Installs what is needed, builds the program and runs the demo app: in a window where there is
# a display, otherwise headless, as a tour of every screen kind whose pictures, contact sheet
# and page go into snapshots/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$root/build/release"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --parallel "$(nproc)" --target harrowmere harrowmere-serve harrowmere-contact-sheet
program="$build_dir/app/program/harrowmere"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Running the demo in a window; close it to quit."
  exec "$program" --demo --window
fi

# Without a display, the headless tour of every screen kind.
exec "$root/scripts/demo-tour.sh" "$program" "$build_dir/tools/contact-sheet/harrowmere-contact-sheet" \
  "$root/snapshots"
