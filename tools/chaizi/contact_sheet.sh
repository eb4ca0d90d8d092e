#!/bin/sh
# Review helper: a contact sheet of decomposition pictures with their characters as labels.
# Usage: contact_sheet.sh PICTURE_DIR OUT.png CHARACTERS   (needs ImageMagick's montage)
set -eu
dir=$1; out=$2; chars=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i=0
printf '%s' "$chars" | python3 -c 'import sys; print("\n".join(sys.stdin.read()))' | while read -r c; do
  [ -n "$c" ] || continue
  i=$((i + 1))
  if [ -f "$dir/$c.gif" ]; then
    cp "$dir/$c.gif" "$tmp/$(printf '%04d' $i).gif"
  fi
done
montage "$tmp"/*.gif -tile 4x -geometry +3+3 -background '#8899aa' "$out"
