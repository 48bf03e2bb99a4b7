#!/usr/bin/env bash
# A soak: one harrowmere --demo process drives every screen kind through the demo tour's
# sections (resources/demo/tour/, without their snapshots) ROUNDS times over, bringing the demo
# back to its first tab after each section, and prints the process's resident memory after the
# first round and after the last; the goal is the last within a tenth of the first. It runs
# headless, and in a window under Xvfb when Xvfb is installed.
#   bench/soak.sh [BUILD_DIR] [ROUNDS]      (default build/release and 300 rounds)
#   MODES=headless bench/soak.sh ...         (default "headless window")
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
rounds="${2:-300}"
modes="${MODES:-headless window}"
program="$build/app/program/harrowmere"
[ -x "$program" ] || cmake --build "$build" --parallel 4 --target harrowmere

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# What brings the demo back from where a section ends to where every section begins: the
# screens it left pushed popped, the menu scrolled back to the top, the first tab.
way_back() {
  case "$1" in
  3-games | 4-places | 6-media | 8-free-form) printf 'back\nwait 1\n' ;;
  5-classifieds) printf 'back\nwait 1\nback\nwait 1\n' ;;
  7-workshop) printf 'tap Back\nwait 1\nback\nwait 1\nback\nwait 1\n' ;;
  esac
  printf 'swipe down\nwait 1\ntab Home\n'
}

# The first round answers the location permission and picks the listings' city; later ones
# are not asked again.
first_round="$work/first-round.script"
round="$work/round.script"
for section in "$root"/resources/demo/tour/*.script; do
  # Over many rounds a screen may be slower to show than a single tour allows (in a window,
  # more than ten seconds now and then): waits for a text are given half a minute.
  grep -v '^snapshot ' "$section" | awk '/^wait-for / && !/ [0-9.]+$/ { $0 = $0 " 30" } { print }'
  way_back "$(basename "$section" .script)"
done > "$first_round"
grep -v -x -e 'tap OK' -e 'tap Use Location' "$first_round" > "$round"

script="$work/soak.script"
{
  cat "$first_round"
  # Marks the first round's end; the memory is read while the run waits.
  echo "dump $work/first.done"
  echo "wait 3"
  for ((index = 2; index < rounds; ++index)); do cat "$round"; done
  [ "$rounds" -gt 1 ] && cat "$round"
  echo "dump $work/last.done"
  echo "wait 3"
} > "$script"

resident_mb() {
  awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

# Runs the soak on the display given (none: headless); prints the two figures.
soak() {
  local mode="$1" display="$2"
  local options=(--headless)
  [ -n "$display" ] && options=(--window)
  rm -f "$work/first.done" "$work/last.done"
  env -u DISPLAY -u WAYLAND_DISPLAY ${display:+DISPLAY="$display"} HARROWMERE_RANDOM_SEED=1 \
    "$program" --demo --home "$work/home-$mode" --script "$script" "${options[@]}" \
    > "$work/$mode.out" 2> "$work/$mode.log" &
  local pid=$!
  pids+=("$pid")
  local first="" last="" started=$SECONDS
  while kill -0 "$pid" 2>/dev/null; do
    if [ -z "$first" ] && [ -e "$work/first.done" ]; then
      first="$(resident_mb "$pid")"
      echo "$mode: after round 1: ${first} MB resident ($((SECONDS - started)) s)"
    fi
    if [ -z "$last" ] && [ -e "$work/last.done" ]; then
      last="$(resident_mb "$pid")"
      echo "$mode: after round $rounds: ${last} MB resident ($((SECONDS - started)) s)"
    fi
    sleep 0.2
  done
  local status=0
  wait "$pid" || status=$?
  if [ "$status" -ne 0 ] || [ -z "$last" ]; then
    echo "$mode: the soak stopped (exit $status):" >&2
    tail -n 5 "$work/$mode.log" >&2
    return 1
  fi
  awk -v first="$first" -v last="$last" -v mode="$mode" \
    'BEGIN { printf "%s: the last round holds %+.1f%% of the first (goal: within 10%%)\n", mode, (last - first) * 100 / first }'
}

failed=0
for mode in $modes; do
  case "$mode" in
  headless)
    soak headless "" || failed=1
    ;;
  window)
    if ! command -v Xvfb > /dev/null; then
      echo "window: skipped, Xvfb is not installed" >&2
      continue
    fi
    # A free display number, which Xvfb writes once it is ready.
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5> "$work/display" 2> "$work/xvfb.log" &
    xvfb=$!
    pids+=("$xvfb")
    for _ in $(seq 50); do
      [ -s "$work/display" ] && break
      sleep 0.1
    done
    soak window ":$(head -n 1 "$work/display")" || failed=1
    kill "$xvfb" 2>/dev/null || true
    ;;
  esac
done
exit "$failed"
