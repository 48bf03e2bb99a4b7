#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the installed tree to another path and runs
# it there as a user would, with the source and build trees out of reach: the demo reaches its
# root, the run maps nothing of the build tree, and harrowmere-serve serves a folder.
#   installed-tree.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake_command="$1"
build_dir="$(cd "$2" && pwd)"
source_dir="$(cd "$3" && pwd)"

work="$(mktemp -d /tmp/harrowmere-installed.XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$cmake_command" --install "$build_dir" --prefix "$work/prefix" > "$work/install.log"
mv "$work/prefix" "$work/moved"
tree="$work/moved"

for file in bin/harrowmere bin/harrowmere-serve lib/harrowmere/harrowmere_program.so \
            share/harrowmere/demo share/applications/harrowmere.desktop \
            share/icons/hicolor/256x256/apps/harrowmere.png; do
  [ -e "$tree/$file" ] || { echo "the installed tree has no $file" >&2; exit 1; }
done

# The run inside: the demo to its root while its memory map is read, then a folder served by the
# installed service and loaded by the installed program.
cat > "$work/run.sh" <<'RUN'
#!/usr/bin/env bash
set -euo pipefail
tree="$1"; work="$2"
unset DISPLAY WAYLAND_DISPLAY
printf 'wait-for Welcome\nsnapshot %s/root.png\nwait 2\n' "$work" > "$work/demo.script"
"$tree/bin/harrowmere" --home "$work/home" --headless --demo --script "$work/demo.script" 2> "$work/demo.log" &
program=$!
for _ in $(seq 600); do
  [ -e "$work/root.png" ] && break
  sleep 0.1
done
cat "/proc/$program/maps" > "$work/maps" || true
wait "$program" || { echo "the installed demo failed:" >&2; cat "$work/demo.log" >&2; exit 1; }

"$tree/bin/harrowmere-serve" "$tree/share/harrowmere/demo" > "$work/serve.out" 2> "$work/serve.log" &
service=$!
trap 'kill "$service" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  grep -q '^http' "$work/serve.out" 2>/dev/null && break
  sleep 0.1
done
data_url="$(grep -m1 '^http' "$work/serve.out")"
"$tree/bin/harrowmere" --home "$work/home2" --headless --data-url "$data_url" --quit-when-loaded 2> "$work/served.log" \
  || { echo "the installed program did not load what the installed service serves:" >&2; cat "$work/served.log" >&2; exit 1; }
RUN
chmod +x "$work/run.sh"

# A sanitizer build's leak suppressions live in the source tree, which the run cannot see.
if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
  cp "${BASH_REMATCH[1]}" "$work/lsan.supp"
  export LSAN_OPTIONS="${LSAN_OPTIONS/${BASH_REMATCH[1]}/$work/lsan.supp}"
fi

if bwrap --ro-bind / / true 2>/dev/null; then
  # Both trees hidden behind empty folders: whatever the run needs must come from the tree.
  bwrap --bind / / --dev /dev --proc /proc --tmpfs "$source_dir" --tmpfs "$build_dir" \
    "$work/run.sh" "$tree" "$work"
else
  echo "bwrap cannot run here: the trees stay in sight and only the memory map is checked"
  "$work/run.sh" "$tree" "$work"
fi

grep -q "$tree/lib/harrowmere/harrowmere_program.so" "$work/maps" \
  || { echo "the run did not map the installed program module" >&2; exit 1; }
if grep -F -e "$build_dir" -e "$source_dir/" "$work/maps"; then
  echo "the installed run mapped files of the build or source tree (above)" >&2
  exit 1
fi
echo "the installed tree runs from $tree"
