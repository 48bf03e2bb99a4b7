#!/usr/bin/env bash
# Installs what is needed, configures, builds and runs every test, warnings as errors.
#   scripts/test.sh             plain build (g++), in build/release
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer (clang++), with a
#                               short run of every fuzz target, in build/sanitize
# Each is a preset of CMakePresets.json, which holds the options and the tests' environment.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

preset=release
case "${1:-}" in
  --sanitize) preset=sanitize ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh"

cd "$root"
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$(nproc)"
ctest --preset "$preset" --parallel "$(nproc)"
