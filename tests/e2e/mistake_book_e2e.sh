#!/bin/bash
# Types wrong characters through a real input method (fcitx5 with its Wubi 86 table) under a private Xvfb,
# opens the 错字本 with Insert, starts 练习错字 from it and types the first of its characters right; then
# checks the window titles, the learner's record, the practice text made and the cell's colour.
# usage: mistake_book_e2e.sh PROGRAM_FOLDER
set -u
unset QT_QPA_PLATFORM   # a real X display here, not the offscreen one of the other tests
here=$(cd "$(dirname "$0")" && pwd)
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-e2e-book.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$src" "$work/prog"
rm -f "$work/prog/练习进度/"*
# 我人有的和 in GBK with CR LF; named "1" so that the dialog takes the name typed as a digit.
printf '\xce\xd2\xc8\xcb\xd3\xd0\xb5\xc4\xba\xcd\r\n' > "$work/prog/练习文件/1.txt"

# q w e r commit 我 人 有 的. 有 comes where 人 is due and is taken back; 我 comes where 的 is due.
# Insert opens the book; Alt+P there is 练习错字, whose text starts with 的 (missed last, so weighing most):
# r commits it right.
keys="F10 @1.5 1 Return @1 focus @0.5 q space e space BackSpace w space e space q space @0.8"
keys="$keys Insert @1.5 windows focusname:错字本 @0.3 alt+p @1.5 focus @0.5 r space @0.8 shot:practice geom"
"$here/ime-e2e.sh" --out "$work/out" --keys "$keys" -- "$work/prog/orvane" > "$work/run.log" 2>&1
fail=0
check() { if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: got '$2', want '$3'"; fail=1; fi; }

read -r wx wy _ < "$work/out/geom.txt" || { cat "$work/run.log"; echo "FAIL no window"; exit 1; }
data=$(ls -d "$work"/out/env.*/data/Orvane 2>/dev/null | head -1)
check "the book's window shows two characters" "$(grep -c '^错字本（2 个字）$' "$work/out/windows.txt" 2>/dev/null)" 1
# What the record holds, read with Python's own SQLite.
record() {
  python3 - "$data/history.db" "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(" ".join(str(c) for row in db.execute(sys.argv[2]) for c in row))
PY
}
check "the mistakes, each once" "$(record 'SELECT due, typed FROM mistakes ORDER BY id')" "人 有 的 我"
check "的 typed right once in 练习错字" "$(record "SELECT right_count, right_in_row, in_book FROM book WHERE character = '的'")" "1 1 1"
check "人 not yet typed right" "$(record "SELECT right_count FROM book WHERE character = '人'")" "0"
check "the practice text made from the book" "$(od -An -tx1 "$data/练习错字.txt" | tr -d ' \n')" \
  "$(printf '的人的人的人\r\n' | iconv -f UTF-8 -t GB18030 | od -An -tx1 | tr -d ' \n')"
# The colour of cell 1's left edge column: grey = right.
cell1=$(convert "$work/out/practice.png" -crop "2x26+$((wx + 71))+$((wy + 160))" +repage -format %c histogram:info:- |
  awk '/#B4B4B4/ {g+=$1} /#FF0000/ {r+=$1} END {if (g > 30) print "grey"; else if (r > 30) print "red"; else print "none"}')
check "cell 1 of 练习错字 right" "$cell1" grey
if [ $fail != 0 ]; then cat "$work/run.log"; cp "$work/out/practice.png" "${TMPDIR:-/tmp}/orvane-e2e-book.png" 2>/dev/null; fi
exit $fail
