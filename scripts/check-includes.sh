#!/usr/bin/env bash
# Fails when a source file includes a header of a project folder that its own folder may not
# use. The rooms and what each may use are the table of docs/architecture.md ("## Rooms").
set -euo pipefail
cd "$(dirname "$0")/.."
table=docs/architecture.md

# "folder: allowed folders" for each row of the table whose first cell is a `folder/`.
rules=$(awk '
  /^## / { inside = ($0 == "## Rooms") }
  inside && /^\| `[a-z_]+\/`/ {
    n = split($0, cell, "|")
    room = cell[2]; gsub(/[ `\/]/, "", room)
    uses = cell[n - 1]; gsub(/[`\/,]/, " ", uses)
    print room ":" uses
  }' "$table")
[[ -n "$rules" ]] || { echo "check-includes: no rooms found in $table" >&2; exit 2; }

known=" $(cut -d: -f1 <<<"$rules" | tr '\n' ' ') "
faults=0
while IFS=: read -r room uses; do
  [[ -d "$room" ]] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    used=$(sed -E 's/.*#[[:space:]]*include[[:space:]]+"([a-z_]+)\/.*/\1/' <<<"${hit#*:}")
    [[ "$used" == "$room" || "$known" != *" $used "* ]] && continue
    [[ " $uses " == *" $used "* || " $uses " == *" everything "* ]] && continue
    echo "$file includes $used/, which $room/ may not use" >&2
    faults=$((faults + 1))
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' "$room" \
             --include='*.h' --include='*.cpp' | sed -E 's/^([^:]+):[0-9]+:/\1:/')
done <<<"$rules"

if ((faults > 0)); then
  echo "check-includes: $faults include(s) cross a wall of $table" >&2
  exit 1
fi
echo "check-includes: every include keeps to the rooms of $table"
