#!/usr/bin/env python3
"""Write the graded course into the program's 练习文件 folder: key names, character roots, one- and two-letter short
codes, the common characters and words from the most frequent down, and a few classical texts.

Every file is in the practice format: GB18030, CR LF, lines of 24 full-width characters (the last line of a text
may be shorter), no half-width character, no line starting with punctuation that the converter keeps off line
starts. Every Chinese character written has a code in the dictionary, so the hints can show it."""
import argparse
import math
import os
import sqlite3
import sys
from collections import defaultdict

import wubi_tables as wt

LINE = 24
KEEP_OFF_LINE_START = set("，。？、；：”｝］～！’…》")

KEY_NAMES = "王土大木工目日口田山禾白月人金言立水火之已子女又纟"
ONE_LETTER = {"q": "我", "w": "人", "e": "有", "r": "的", "t": "和", "y": "主", "u": "产", "i": "不", "o": "为",
              "p": "这", "a": "工", "s": "要", "d": "在", "f": "地", "g": "一", "h": "上", "j": "是", "k": "中",
              "l": "国", "x": "经", "c": "以", "v": "发", "b": "了", "n": "民", "m": "同"}

COMMON_CHARS_PER_FILE = 20 * LINE
COMMON_WORDS = 1200
COMMON_WORDS_PER_FILE = 20 * LINE // 2

# Public-domain texts. Each 三字经 line is three couplets of 3 + 3 characters; each 千字文 line two couplets of 4 + 4;
# each Tang quatrain of five-character lines fills one line of 24 exactly.
SANZIJING = [
    "人之初，性本善。性相近，习相远。苟不教，性乃迁。",
    "教之道，贵以专。昔孟母，择邻处。子不学，断机杼。",
    "窦燕山，有义方。教五子，名俱扬。养不教，父之过。",
    "教不严，师之惰。子不学，非所宜。幼不学，老何为。",
    "玉不琢，不成器。人不学，不知义。为人子，方少时。",
    "亲师友，习礼仪。香九龄，能温席。孝于亲，所当执。",
    "融四岁，能让梨。弟于长，宜先知。首孝弟，次见闻。",
    "知某数，识某文。一而十，十而百。百而千，千而万。",
]
QIANZIWEN = [
    "天地玄黄，宇宙洪荒。日月盈昃，辰宿列张。",
    "寒来暑往，秋收冬藏。闰余成岁，律吕调阳。",
    "云腾致雨，露结为霜。金生丽水，玉出昆冈。",
    "剑号巨阙，珠称夜光。果珍李柰，菜重芥姜。",
    "海咸河淡，鳞潜羽翔。龙师火帝，鸟官人皇。",
    "始制文字，乃服衣裳。推位让国，有虞陶唐。",
    "吊民伐罪，周发殷汤。坐朝问道，垂拱平章。",
]
TANG_QUATRAINS = [   # 唐诗选.txt of the starter texts holds the best-known ones; these are others
    "人闲桂花落，夜静春山空。月出惊山鸟，时鸣春涧中。",  # 王维 鸟鸣涧
    "独坐幽篁里，弹琴复长啸。深林人不知，明月来相照。",  # 王维 竹里馆
    "君自故乡来，应知故乡事。来日绮窗前，寒梅著花未。",  # 王维 杂诗
    "众鸟高飞尽，孤云独去闲。相看两不厌，只有敬亭山。",  # 李白 独坐敬亭山
    "危楼高百尺，手可摘星辰。不敢高声语，恐惊天上人。",  # 李白 夜宿山寺
    "白发三千丈，缘愁似个长。不知明镜里，何处得秋霜。",  # 李白 秋浦歌
    "功盖三分国，名成八阵图。江流石不转，遗恨失吞吴。",  # 杜甫 八阵图
    "移舟泊烟渚，日暮客愁新。野旷天低树，江清月近人。",  # 孟浩然 宿建德江
    "松下问童子，言师采药去。只在此山中，云深不知处。",  # 贾岛 寻隐者不遇
    "日暮苍山远，天寒白屋贫。柴门闻犬吠，风雪夜归人。",  # 刘长卿 逢雪宿芙蓉山主人
    "苍苍竹林寺，杳杳钟声晚。荷笠带斜阳，青山独归远。",  # 刘长卿 送灵澈上人
    "绿蚁新醅酒，红泥小火炉。晚来天欲雪，能饮一杯无。",  # 白居易 问刘十九
    "月黑雁飞高，单于夜遁逃。欲将轻骑逐，大雪满弓刀。",  # 卢纶 塞下曲
    "春种一粒粟，秋收万颗子。四海无闲田，农夫犹饿死。",  # 李绅 悯农
]


def lines_of(chars):
    """Cut a run of characters into lines of 24; a short last line is filled up from the start of the run."""
    chars = list(chars)
    if not chars:
        return []
    n = math.ceil(len(chars) / LINE) * LINE
    stream = (chars * (n // len(chars) + 1))[:n]
    return ["".join(stream[i:i + LINE]) for i in range(0, n, LINE)]


def drill_lines(chars):
    """A small set repeated until it ends on a full line, so every character is practised equally often."""
    repeats = LINE // math.gcd(len(chars), LINE)
    return lines_of(list(chars) * repeats)


def dictionary_codes(db_path):
    if not os.path.isfile(db_path):
        raise wt.SourceError(f"{db_path}: the code dictionary has not been built")
    db = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True)
    try:
        rows = db.execute("SELECT name, email FROM ppl ORDER BY rowid").fetchall()
    finally:
        db.close()
    codes = {}
    for name, email in rows:
        codes.setdefault(name, email)
    return codes


def key_names(codes):
    for ch, key in zip(KEY_NAMES, wt.KEY_ORDER):
        if codes.get(ch) != key * 4:
            raise wt.SourceError(f"key name {ch} of key {key} has the code {codes.get(ch)!r}, not {key * 4}")
    return KEY_NAMES


def character_roots(roots_path, codes):
    """Roots of kind 'char' in roots.tsv (text, key, kind, ...), in the file's order."""
    roots, skipped = [], []
    with open(roots_path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) < 3 or fields[2] != "char":
                continue
            text = fields[0]
            if len(text) == 1 and text in codes:
                if text not in roots:
                    roots.append(text)
            else:
                skipped.append(text)
    if not roots:
        raise wt.SourceError(f"{roots_path}: no roots of kind 'char'")
    return roots, skipped


def short_codes(rime, codes, length):
    """Characters of the Rime table under a code of the given length, one per code, in key order; the highest
    weight wins. A character counts when it is in the dictionary and, for two letters, its full code begins with
    the short code (the 25 one-letter codes are a fixed list of frequent characters, 有 e has the full code def)."""
    best = {}
    for text, code, weight in rime.rows:
        if len(code) != length or len(text) != 1 or text not in codes:
            continue
        if length > 1 and not codes[text].startswith(code):
            continue
        if code not in best or weight > best[code][1]:
            best[code] = (text, weight)
    order = wt.KEY_ORDER if length == 1 else [a + b for a in wt.KEY_ORDER for b in wt.KEY_ORDER]
    return [(code, best[code][0]) for code in order if code in best]


def one_letter_codes(rime, codes):
    found = dict(short_codes(rime, codes, 1))
    if found != ONE_LETTER:
        diff = {k: (found.get(k), ONE_LETTER.get(k)) for k in set(found) | set(ONE_LETTER)
                if found.get(k) != ONE_LETTER.get(k)}
        raise wt.SourceError(f"the one-letter short codes of the table differ from the expected ones: {diff}")
    return "".join(ONE_LETTER[k] for k in wt.KEY_ORDER)


def common_characters(unihan, rime, codes):
    common = [ch for ch in wt.common_chars(unihan) if ch in codes]
    weights = rime.char_weights()
    rank = {ch: i for i, ch in enumerate(common)}
    return sorted(common, key=lambda ch: (-weights.get(ch, 0.0), rank[ch]))


def common_words(rime, codes, common):
    common = set(common)
    weights = defaultdict(float)
    for text, code, weight in rime.rows:
        if len(text) == 2 and len(code) == 4:
            weights[text] = max(weights[text], weight)
    words = [w for w in codes if len(w) == 2 and w[0] in common and w[1] in common]
    words.sort(key=lambda w: (-weights[w], w.encode("gb18030")))
    return words[:COMMON_WORDS]


def numbered(prefix, items, per_file):
    return [(f"{prefix} {i // per_file + 1:02d}.txt", items[i:i + per_file]) for i in range(0, len(items), per_file)]


def check(name, lines, codes):
    for n, line in enumerate(lines, 1):
        where = f"{name}, line {n}"
        if not line or len(line) > LINE:
            raise wt.SourceError(f"{where}: {len(line)} characters")
        if line[0] in KEEP_OFF_LINE_START:
            raise wt.SourceError(f"{where}: starts with {line[0]}")
        for ch in line:
            if ord(ch) < 0x80 or 0xFF61 <= ord(ch) <= 0xFFDC:
                raise wt.SourceError(f"{where}: half-width character {ch!r}")
            if 0x4E00 <= ord(ch) <= 0x9FFF and ch not in codes:
                raise wt.SourceError(f"{where}: {ch} has no code in the dictionary")


def write_atomically(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def build(args):
    codes = dictionary_codes(args.db)
    rime = wt.RimeTable(args.rime)
    files = [("01 键名字.txt", drill_lines(key_names(codes)))]
    if args.roots and os.path.isfile(args.roots):
        roots, skipped = character_roots(args.roots, codes)
        files.append(("02 成字字根.txt", lines_of(roots)))
        note = f" ({len(skipped)} without a dictionary code left out: {''.join(skipped)})" if skipped else ""
        print(f"course: {len(roots)} character roots{note}")
    else:
        print(f"course: {args.roots or 'roots.tsv'} not there yet, 02 成字字根.txt left out")
    files.append(("03 一级简码.txt", drill_lines(one_letter_codes(rime, codes))))
    second = short_codes(rime, codes, 2)
    files.append(("04 二级简码.txt", lines_of("".join(ch for _, ch in second))))
    chars = common_characters(args.unihan, rime, codes)
    files += [(name, lines_of(part)) for name, part in numbered("05 常用字", chars, COMMON_CHARS_PER_FILE)]
    words = common_words(rime, codes, chars)
    files += [(name, lines_of("".join(part))) for name, part in numbered("06 常用词", words, COMMON_WORDS_PER_FILE)]
    files += [("07 古诗文 01 三字经.txt", SANZIJING), ("07 古诗文 02 千字文.txt", QIANZIWEN),
              ("07 古诗文 03 唐诗五绝.txt", TANG_QUATRAINS)]

    os.makedirs(args.out_dir, exist_ok=True)
    for name, lines in files:
        check(name, lines, codes)
        data = "".join(line + "\r\n" for line in lines).encode("gb18030")
        write_atomically(os.path.join(args.out_dir, name), data)

    # Files this tool wrote last time and no longer writes are removed; nothing else in the folder is touched.
    names = [name for name, _ in files]
    if os.path.isfile(args.manifest):
        with open(args.manifest, encoding="utf-8") as f:
            for old in f.read().splitlines():
                if old and old not in names and os.sep not in old and os.path.isfile(os.path.join(args.out_dir, old)):
                    os.remove(os.path.join(args.out_dir, old))
    write_atomically(args.manifest, "".join(n + "\n" for n in names).encode("utf-8"))
    print(f"course: {len(files)} files; {len(second)} two-letter short codes, {len(chars)} common characters, "
          f"{len(words)} common words")


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--rime", required=True, help="wubi86.dict.yaml of rime-data-wubi")
    ap.add_argument("--unihan", required=True, help="Unihan_OtherMappings.txt.bz2 of unicode-data")
    ap.add_argument("--db", required=True, help="the built code dictionary")
    ap.add_argument("--roots", help="data/wubi/roots.tsv; the character roots file is left out while it is missing")
    ap.add_argument("--out-dir", required=True, help="the program folder's 练习文件")
    ap.add_argument("--manifest", required=True, help="list of the files written, kept in the build folder")
    args = ap.parse_args()
    try:
        build(args)
    except (wt.SourceError, OSError, sqlite3.Error, UnicodeError) as e:
        print(f"make_course: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
