#!/usr/bin/env bash
# The headless demo tour: runs each section of resources/demo/tour/ as a program run of its own,
# all at once, each in a fresh home, and writes into OUTPUT one picture per screen, a contact
# sheet of them and a page that shows them. A section that fails stops neither the others nor
# the sheet: its missing pictures say why, and the tour exits 1 at the end.
#   scripts/demo-tour.sh HARROWMERE CONTACT_SHEET_TOOL OUTPUT
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$(realpath "$1")"
sheet_tool="$(realpath "$2")"
output="$(mkdir -p "$3" && cd "$3" && pwd)"
tour="$root/resources/demo/tour"
homes="$(mktemp -d)"
trap 'rm -rf "$homes"' EXIT

unset DISPLAY WAYLAND_DISPLAY
# The same questions in the quiz each time.
export HARROWMERE_RANDOM_SEED=1

sections=()
for script in "$tour"/*.script; do
  section="$(basename "$script" .script)"
  sections+=("$section")
  (cd "$output" && "$program" --demo --headless --home "$homes/$section" --script "$script" \
     > "$homes/$section.out" 2> "$homes/$section.log"; echo $? > "$homes/$section.status") &
done
wait

failed=0
manifest="$output/tour.tsv"
: > "$manifest"
for section in "${sections[@]}"; do
  status="$(cat "$homes/$section.status")"
  why=""
  if [ "$status" != 0 ]; then
    failed=1
    why="the ${section#*-} section stopped (exit $status): $(grep -v '^$' "$homes/$section.log" | tail -n 1)"
    echo "The tour's ${section#*-} section failed (exit $status):" >&2
    cat "$homes/$section.log" >&2
  fi
  # Each "# title: …" names the picture that the next snapshot line takes.
  # A failed section's pictures that were taken before it stopped still show.
  (cd "$output" && awk -v why="$why" '
    /^# title: / { title = substr($0, 10) }
    /^snapshot / { print $2 "\t" title (why != "" && system("test -e " $2) != 0 ? "\t" why : "") }
  ' "$tour/$section.script") >> "$manifest"
done

"$sheet_tool" "$manifest" || failed=1
echo "The demo tour's pictures, contact-sheet.png and index.html are in $output"
exit "$failed"
