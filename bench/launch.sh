#!/usr/bin/env bash
# Times whole processes of harrowmere: `--help`, and launch to root interface
# (`--quit-when-loaded`) of the demo app, of a small app served by harrowmere-serve and of a
# generated 2,000-screen one. Each figure is the median of RUNS runs under /usr/bin/time -v:
# wall milliseconds (measured around it, so they include time's own start, shown in the first
# row) and peak resident megabytes. Given several build folders (say one of main and one of a
# branch), their runs are interleaved so that the machine's load falls on all alike.
#   bench/launch.sh [BUILD_DIR]...      (default build/release; each is built if needed)
#   RUNS=15 bench/launch.sh ...         (default 7)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${RUNS:-7}"
builds=("$@")
[ ${#builds[@]} -eq 0 ] && builds=("$root/build/release")

for build in "${builds[@]}"; do
  if [ ! -x "$build/app/program/harrowmere" ] || [ ! -x "$build/tools/serve/harrowmere-serve" ] ||
    [ ! -x "$build/bench/json_parse_time" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARROWMERE_BENCH=ON
    cmake --build "$build" --parallel 4 --target harrowmere harrowmere-serve json_parse_time
  fi
done
serve="${builds[0]}/tools/serve/harrowmere-serve"

work="$(mktemp -d)"
serve_pid=""
cleanup() {
  [ -n "$serve_pid" ] && kill "$serve_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

python3 "$root/bench/large_app.py" "$work/site" 2000
python3 "$root/bench/large_app.py" "$work/site" 3
"$serve" "$work/site" > "$work/serve.out" &
serve_pid=$!
for _ in $(seq 100); do
  grep -q appid=LARGE3 "$work/serve.out" 2>/dev/null && break
  sleep 0.05
done
large_url="$(grep appid=LARGE2000 "$work/serve.out" | head -n1)"
small_url="$(grep appid=LARGE3 "$work/serve.out" | head -n1)"

cases=(floor help demo small large)
declare -A titles=(
  [floor]="/usr/bin/time -v true"
  [help]="harrowmere --help"
  [demo]="demo app to root"
  [small]="small served app to root"
  [large]="2,000-screen app to root"
)

# One whole process of case $2 with build $1; appends "<ms> <peak kB>" to its figures file.
run_once() {
  local build="$1" name="$2" program="$1/app/program/harrowmere"
  local command
  # The bundle is named, so that the run does not depend on the folder it starts from.
  case "$name" in
  floor) command=(true) ;;
  help) command=("$program" --help) ;;
  demo) command=("$program" --headless --home "$work/home" --quit-when-loaded --bundle "$root/resources" --demo) ;;
  small) command=("$program" --headless --home "$work/home" --quit-when-loaded --bundle "$root/resources" --data-url "$small_url") ;;
  large) command=("$program" --headless --home "$work/home" --quit-when-loaded --bundle "$root/resources" --data-url "$large_url") ;;
  esac
  rm -rf "$work/home"
  local start="$EPOCHREALTIME"
  /usr/bin/time -v "${command[@]}" > /dev/null 2> "$work/time.out"
  local end="$EPOCHREALTIME"
  local peak
  peak="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.out")"
  echo "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", (e - s) * 1000 }') $peak" \
    >> "$work/figures.$(echo "$build" | md5sum | cut -c1-8).$name"
}

for _ in $(seq "$runs"); do
  for name in "${cases[@]}"; do
    for build in "${builds[@]}"; do
      run_once "$build" "$name"
    done
  done
done

# "<median ms> <median peak MB>" of case $2 with build $1.
median() {
  local file
  file="$work/figures.$(echo "$1" | md5sum | cut -c1-8).$2"
  local middle=$(((runs + 1) / 2))
  local ms peak
  ms="$(cut -d' ' -f1 "$file" | sort -n | sed -n "${middle}p")"
  peak="$(cut -d' ' -f2 "$file" | sort -n | sed -n "${middle}p")"
  echo "$ms $(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
}

printf '%-44s' "median of $runs runs"
for build in "${builds[@]}"; do printf ' %22s' "$(basename "$build")"; done
printf '\n%-44s' ""
for _ in "${builds[@]}"; do printf ' %10s %11s' "ms" "peak MB"; done
printf '\n'
for name in "${cases[@]}"; do
  printf '%-44s' "${titles[$name]}"
  for build in "${builds[@]}"; do
    read -r ms peak < <(median "$build" "$name")
    printf ' %10s %11s' "$ms" "$peak"
  done
  printf '\n'
done
# The 2,000-screen goal: 1.3 times a bare parse of its configuration plus the small app's launch.
printf '%-44s' "goal for 2,000 screens: 1.3 x (parse + small)"
for build in "${builds[@]}"; do
  parse="$("$build/bench/json_parse_time" "$work/site/apps/LARGE2000.json" "$runs")"
  read -r small_ms _ < <(median "$build" small)
  printf ' %10s %11s' "$(awk -v p="$parse" -v s="$small_ms" 'BEGIN { printf "%.1f", 1.3 * (p * 1000 + s) }')" ""
done
printf '\n'
