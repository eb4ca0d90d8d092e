#!/usr/bin/env python3
"""Build the code dictionary CiKu.db: table ppl (name, email), the GB2312 characters in code order, then the
two-character words from the most frequent down. Written to a temporary file and renamed, so a failed build never
leaves a half-written dictionary behind."""
import argparse
import os
import sqlite3
import sys

import wubi_tables as wt


def build(args):
    chars = wt.gb2312_hanzi()
    rime = wt.RimeTable(args.rime)
    libime = wt.libime_codes(args.libime_dict, args.libime_tool)
    full, from_libime = wt.full_codes(chars, rime.codes_by_text(), libime)
    words, broken = wt.two_char_words(rime, full)
    ordered_words = sorted(words.items(), key=lambda kv: (-kv[1][1], kv[0].encode("gb18030")))

    tmp = args.out + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    try:
        db = sqlite3.connect(tmp)
        try:
            db.execute("CREATE TABLE ppl (name TEXT, email TEXT)")
            db.executemany("INSERT INTO ppl (name, email) VALUES (?, ?)", ((ch, full[ch]) for ch in chars))
            db.executemany("INSERT INTO ppl (name, email) VALUES (?, ?)", ((w, c) for w, (c, _) in ordered_words))
            # The look-up compares names without letter case and trailing blanks; this index serves exactly that.
            db.execute("CREATE INDEX ppl_name_nocase ON ppl (rtrim(name) COLLATE NOCASE)")
            db.commit()
        finally:
            db.close()
    except BaseException:
        if os.path.exists(tmp):
            os.remove(tmp)
        raise
    os.replace(tmp, args.out)

    print(f"CiKu: {len(chars)} characters ({len(from_libime)} codes from libime: {''.join(from_libime)}), "
          f"{len(ordered_words)} two-character words ({len(broken)} dropped: no table code follows the word rule)")
    if rime.skipped:
        print(f"CiKu: {rime.skipped} malformed rows of {args.rime} skipped")


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--rime", required=True, help="wubi86.dict.yaml of rime-data-wubi")
    ap.add_argument("--libime-dict", required=True, help="wbx.main.dict of libime-data")
    ap.add_argument("--libime-tool", default="libime_tabledict", help="libime_tabledict of libime-bin")
    ap.add_argument("--out", required=True, help="the dictionary file to write")
    args = ap.parse_args()
    try:
        build(args)
    except (wt.SourceError, OSError, sqlite3.Error) as e:
        print(f"make_ciku: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
