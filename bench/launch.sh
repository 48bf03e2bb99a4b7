#!/usr/bin/env bash
# Times launch to root interface, whole process: the median of 5 runs of
# `harrowmere --quit-when-loaded`, for the demo app and for a generated 2,000-screen app
# served by harrowmere-serve, with the peak resident memory of each run.
#   bench/launch.sh [BUILD_DIR]      (default build/release, built if needed)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$root/build/release}"
runs=5

if [ ! -x "$build_dir/app/program/harrowmere" ] || [ ! -x "$build_dir/tools/serve/harrowmere-serve" ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build_dir" --parallel "$(nproc)" --target harrowmere harrowmere-serve
fi
program="$build_dir/app/program/harrowmere"
serve="$build_dir/tools/serve/harrowmere-serve"

work="$(mktemp -d)"
serve_pid=""
cleanup() {
  [ -n "$serve_pid" ] && kill "$serve_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

python3 "$root/bench/large_app.py" "$work/site" 2000
"$serve" "$work/site" > "$work/serve.out" &
serve_pid=$!
for _ in $(seq 100); do
  grep -q appid= "$work/serve.out" 2>/dev/null && break
  sleep 0.05
done
large_url="$(grep appid= "$work/serve.out" | head -n1)"

# Prints "<median seconds> <median peak kB>" of the runs of the program with these options.
measure() {
  local times=() peaks=()
  for run in $(seq "$runs"); do
    rm -rf "$work/home"
    /usr/bin/time -v "$program" --headless --home "$work/home" --quit-when-loaded "$@" \
      > /dev/null 2> "$work/time.$run"
    times+=("$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0;
                for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$work/time.$run")")
    peaks+=("$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.$run")")
  done
  local median_time median_peak
  median_time="$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
  median_peak="$(printf '%s\n' "${peaks[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
  echo "$median_time $median_peak"
}

read -r demo_time demo_peak < <(measure --demo)
read -r large_time large_peak < <(measure --data-url "$large_url")
printf '%-28s %10s %14s\n' "launch to root interface" "median s" "median peak MB"
printf '%-28s %10s %14.1f\n' "demo app" "$demo_time" "$(echo "$demo_peak / 1024" | bc -l)"
printf '%-28s %10s %14.1f\n' "2,000-screen app" "$large_time" "$(echo "$large_peak / 1024" | bc -l)"
