#!/usr/bin/env bash
# Remakes docs/demo-contact-sheet.png, the README's picture of the demo, from a headless tour.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
env -u DISPLAY -u WAYLAND_DISPLAY "$root/scripts/run-demo.sh"
cp "$root/snapshots/contact-sheet.png" "$root/docs/demo-contact-sheet.png"
echo "Updated docs/demo-contact-sheet.png"
