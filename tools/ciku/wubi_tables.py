"""Readers for the Wubi 86 code tables and the character lists that the dictionary and the course are built from.

Everything here is plain data in, plain data out; errors in the sources raise SourceError with a readable message.
"""
import bz2
import os
import re
import subprocess
import tempfile
from collections import defaultdict

FULL_CODE = re.compile(r"[a-y]{1,4}")

# The 25 keys in the order of the five regions, each from its home key outwards.
KEY_ORDER = "gfdsahjklmtrewqyuiopnbvcx"


class SourceError(Exception):
    """A source table is missing or does not look the way the builder expects."""


def gb2312_hanzi():
    """The 6,763 hanzi of GB2312 in code order (rows 0xB0-0xF7, cells 0xA1-0xFE).

    A two-byte sequence counts when Python's 'gb2312' codec decodes it to one character that encodes back to the
    same two bytes; rows 0xB0-0xF7 are the two levels of hanzi, so punctuation, letters and kana are never included.
    """
    chars = []
    for row in range(0xB0, 0xF8):
        for cell in range(0xA1, 0xFF):
            raw = bytes((row, cell))
            try:
                ch = raw.decode("gb2312")
            except UnicodeDecodeError:
                continue
            if len(ch) == 1 and ch.encode("gb2312") == raw:
                chars.append(ch)
    if len(chars) != 6763:
        raise SourceError(f"the gb2312 codec gave {len(chars)} hanzi, expected 6763")
    return chars


class RimeTable:
    """The body of rime-data-wubi's wubi86.dict.yaml: (text, code, weight) rows in file order."""

    def __init__(self, path):
        if not os.path.isfile(path):
            raise SourceError(f"{path}: the Wubi 86 table is missing (Debian package rime-data-wubi)")
        self.rows = []
        self.skipped = 0
        in_body = False
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\r\n")
                if not in_body:
                    in_body = line == "..."
                    continue
                if not line or line.startswith("#"):
                    continue
                fields = line.split("\t")
                if len(fields) < 2 or not fields[0] or not fields[1]:
                    self.skipped += 1
                    continue
                try:
                    weight = float(fields[2]) if len(fields) > 2 and fields[2] else 0.0
                except ValueError:
                    self.skipped += 1
                    continue
                self.rows.append((fields[0], fields[1], weight))
        if not in_body:
            raise SourceError(f"{path}: no '...' line ends the YAML header; is this a Rime dictionary?")
        if not self.rows:
            raise SourceError(f"{path}: the table holds no entries")

    def codes_by_text(self):
        codes = defaultdict(list)
        for text, code, _ in self.rows:
            codes[text].append(code)
        return codes

    def char_weights(self):
        """A character's weight: the largest weight of its rows, placeholders aside."""
        weights = {}
        for text, code, weight in self.rows:
            if len(text) == 1 and not code.startswith("z"):
                weights[text] = max(weight, weights.get(text, 0.0))
        return weights


def libime_codes(dict_path, tool):
    """Codes of a libime table, dumped to text with libime_tabledict: {text: [codes in dump order]}."""
    if not os.path.isfile(dict_path):
        raise SourceError(f"{dict_path}: the libime Wubi table is missing (Debian package libime-data)")
    with tempfile.TemporaryDirectory() as tmp:
        dump = os.path.join(tmp, "dump.txt")
        try:
            subprocess.run([tool, "-d", dict_path, dump], check=True, capture_output=True)
        except FileNotFoundError:
            raise SourceError(f"{tool}: not found (Debian package libime-bin)") from None
        except subprocess.CalledProcessError as e:
            raise SourceError(f"{tool} could not dump {dict_path}: {e.stderr.decode(errors='replace').strip()}")
        codes = defaultdict(list)
        in_data = False
        with open(dump, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\r\n")
                if not in_data:
                    in_data = line == "[Data]"
                    continue
                parts = line.split(" ", 1)
                if len(parts) == 2 and parts[0] and parts[1]:
                    codes[parts[1]].append(parts[0])
    if not codes:
        raise SourceError(f"{dict_path}: the dump holds no [Data] entries")
    return codes


def longest(codes, prefer=()):
    """The longest of codes; a tie goes to one found in prefer, then to the first in order."""
    if not codes:
        return None
    n = max(len(c) for c in codes)
    tied = [c for c in codes if len(c) == n]
    for c in tied:
        if c in prefer:
            return c
    return tied[0]


def full_codes(chars, rime_codes, libime):
    """Full code of each character: its longest code in the Rime table; where that is only a z... placeholder
    (or the character is missing there), the longest libime code. Returns (codes, chars taken from libime)."""
    full = {}
    from_libime = []
    for ch in chars:
        codes = rime_codes.get(ch, [])
        real = [c for c in codes if not c.startswith("z")]
        best = longest(codes)
        if best is not None and not best.startswith("z"):
            code = best
        elif best is not None and real and len(longest(real)) == len(best):
            code = longest(real)  # a placeholder of the same length stands beside the real code
        else:
            code = longest(libime.get(ch, []), prefer=real)
            if code is None:
                raise SourceError(f"{ch} (U+{ord(ch):04X}) has no code in either table")
            from_libime.append(ch)
        if not FULL_CODE.fullmatch(code):
            raise SourceError(f"{ch} (U+{ord(ch):04X}) gets the code {code!r}, not one to four letters a-y")
        full[ch] = code
    return full, from_libime


def word_code(word, full):
    """The Wubi 86 code of a two-character word: the first two letters of each character's full code."""
    return full[word[0]][:2] + full[word[1]][:2]


def two_char_words(rime, full):
    """Two-character words of the table with a four-letter code that follows the word rule, both characters having
    a full code. Returns ({word: (code, weight)}, words whose every table code broke the rule)."""
    words = {}
    broken = set()
    for text, code, weight in rime.rows:
        if len(text) != 2 or len(code) != 4 or text[0] not in full or text[1] not in full:
            continue
        if code != word_code(text, full):
            broken.add(text)
            continue
        if text not in words or weight > words[text][1]:
            words[text] = (code, weight)
    return words, broken - words.keys()


def common_chars(unihan_path):
    """Level 1 of the general standard list (kTGH 2013:N with N up to 3500), in the list's order."""
    if not os.path.isfile(unihan_path):
        raise SourceError(f"{unihan_path}: missing (Debian package unicode-data)")
    ranked = []
    with bz2.open(unihan_path, "rt", encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 3 or fields[1] != "kTGH":
                continue
            for value in fields[2].split():
                year, _, number = value.partition(":")
                if year == "2013" and number.isdigit() and int(number) <= 3500:
                    ranked.append((int(number), chr(int(fields[0][2:], 16))))
    if len(ranked) != 3500:
        raise SourceError(f"{unihan_path}: {len(ranked)} characters of kTGH level 1, expected 3500")
    return [ch for _, ch in sorted(ranked)]
