#!/usr/bin/env python3
"""Install text files into the program folder: UTF-8 in, GB18030 with CR LF out."""
import argparse
import os
import sys


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, help="destination folder")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for path in args.files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        lines = text.splitlines()
        data = "".join(line + "\r\n" for line in lines).encode("gb18030")
        dest = os.path.join(args.out, os.path.basename(path))
        with open(dest + ".tmp", "wb") as f:
            f.write(data)
        os.replace(dest + ".tmp", dest)
    return 0


if __name__ == "__main__":
    sys.exit(main())
