#!/bin/bash
# Types a line through a real input method (fcitx5 with its Wubi 86 table) under a private Xvfb
# and checks what the learner would see and what stays on disk.
# usage: typing_e2e.sh PROGRAM_FOLDER
set -u
unset QT_QPA_PLATFORM   # a real X display here, not the offscreen one of the other tests
here=$(cd "$(dirname "$0")" && pwd)
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$src" "$work/prog"
rm -f "$work/prog/练习进度/"*
# 我人有的和 / 工要, in GBK with CR LF; named "1" so that the dialog takes the name typed as a digit.
printf '\xce\xd2\xc8\xcb\xd3\xd0\xb5\xc4\xba\xcd\r\n\xb9\xa4\xd2\xaa\r\n' > "$work/prog/练习文件/1.txt"

# q, w, e, r commit 我 人 有 的 with space. The second 我 is wrong and taken back with BackSpace;
# the last 我 is wrong where 和 belongs. Enter then finishes the line, and the program is killed.
keys="F10 @1.5 1 Return @1 focus @0.5 q space q space BackSpace w space e space r space q space @0.8 shot:typed geom Return @0.3 kill9"
"$here/ime-e2e.sh" --out "$work/out" --keys "$keys" -- "$work/prog/orvane" > "$work/run.log" 2>&1
fail=0
check() { if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: got '$2', want '$3'"; fail=1; fi; }

read -r wx wy _ < "$work/out/geom.txt" || { cat "$work/run.log"; echo "FAIL no window"; exit 1; }
# Which colour fills the cell's left edge column (beside the glyph above it): grey = right, red = wrong.
cell() {
  local k=$1 x=$((wx + 71 + 27 * ($1 - 1))) y=$((wy + 160))
  convert "$work/out/typed.png" -crop "2x26+$x+$y" +repage -format %c histogram:info:- |
    awk '/#B4B4B4/ {g+=$1} /#FF0000/ {r+=$1} END {if (g > 30) print "grey"; else if (r > 30) print "red"; else print "none"}'
}
check "cell 1 right" "$(cell 1)" grey
check "cell 2 right after a correction" "$(cell 2)" grey
check "cell 4 right" "$(cell 4)" grey
check "cell 5 wrong" "$(cell 5)" red
check "cell 6 untyped" "$(cell 6)" none
check "progress after the finished line, program killed" "$(od -An -tx1 "$work/prog/练习进度/1.SAV" | tr -d ' ')" 02000000
if [ $fail != 0 ]; then cat "$work/run.log"; cp "$work/out/typed.png" "${TMPDIR:-/tmp}/orvane-e2e-typed.png"; fi
exit $fail
