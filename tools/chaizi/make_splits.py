#!/usr/bin/env python3
"""Offline tool: splits characters into Wubi 86 roots and writes data/wubi/decompositions.tsv.

Reads the root table (data/wubi/roots.tsv), the stroke medians of hanzi-writer-data, the component
matches of Make Me a Hanzi and the rime Wubi 86 table.  For every character it searches the stroke
sequence for root groups whose keys give the character's full code, preferring splits that agree with
the component tree and take the largest root first.  Lines already marked `checked` in the existing
decompositions.tsv are kept as they are.

Usage: make_splits.py --hanzi DIR --mmah dictionary.txt --rime wubi86.dict.yaml --roots roots.tsv
                      --out decompositions.tsv [--chars 拆国] [--explain]
       ... --retry-missing          keep every split, search longer for the characters without one
       ... --mark-checked 拆国...    mark reviewed splits `checked`
       ... --redo 帝蒂...            split these characters again (a new shape rule), keep every other line
Characters listed in rejected.tsv (found wrong on review) get no split. The search never shares a stroke
between two roots: such splits (象, its box closed by the first 一 of 豕: `2-3,4* 4*,5-10`) are written by hand,
with their reviewed exception in data/wubi/split_exceptions.tsv, and kept as they are.
Review pictures with contact_sheet.sh after a build; build/tools/chaizi/chaizi_strokes draws characters with
numbered strokes for writing a split by hand, and components_review.py lists splits that group a component
differently from the component's own split.
"""
import argparse
import json
import math
import os
import sys
from functools import lru_cache

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wubi_rules as W  # noqa: E402

# Roots that are written in two parts with other strokes between: enclosures closed by a later stroke,
# the dot of 戈 / 弋 written last, the 刀 of 那, the frame of 母.
SPLIT_WRITTEN = {'囗', '匚', '戈', '弋', '戋', '刀', '丁'}
# Of these, all but 刀 are closed by the last stroke written (国 区 式 戒 可); 那 writes the 丿 of 刀 later.
CLOSED_LAST = {'囗', '匚', '戈', '弋', '戋', '丁'}

# Splits given on a shape itself and carried into every character that contains it as a component:
# interleaved shapes whose root order is not the order of their first strokes, and a few shapes the
# stroke reader gets wrong.
CONFUSED = {frozenset(p) for p in ('ps', 'zs', 'dp', 'ds', 'dh')}

# Make Me a Hanzi's names for shapes that are roots under another name here.
ALIASES = {'⺼': '月', '⺝': '月', '匸': '匚', '㇒': '丿', '㇏': '丶', '丬': '丬', '𠂇': 'ナ', '⺊': '⺊',
           '⺮': '⺮', '⺌': '⺌', '⺍': '⺍', '夊': '夂', '龵': '龵', '乚': '乙',
           '乛': '乙', '⺗': '㣺', '𠃍': '乙', '㇆': '乙', '𠃌': '乙', '亅': '丨', '卄': '艹', '⺈': '⺈', '𠂊': '⺈'}

# Components Make Me a Hanzi names by the character whose form here is another root of another
# stroke count: the 氺 at the foot of 暴 泰 录 is named 水.
VARIANTS = {'水': '氺'}

INTERLEAVED = {
    '非': (['三', '刂', '三'], [[1, 2, 3], [0, 4], [5, 6, 7]]),
    '兆': (['兆点', '儿'], [[1, 2, 4, 5], [0, 3]]),
    '母': (['母框', '一', '两点'], [[0, 1], [3], [2, 4]]),
    '万': (['丆', '乙'], [[0, 2], [1]]),
    # shapes whose short first strokes the stroke reader tends to misread
    '页': (['丆', '贝'], [[0, 1], [2, 3, 4, 5]]),
    '乌': (['⺈', '乙', '一'], [[0, 1], [2], [3]]),
    '鸟': (['⺈', '丶', '乙', '一'], [[0, 1], [2], [3], [4]]),
    '衤': (['礻头', '衤尾'], [[0, 1, 2], [3, 4]]),
    '礻': (['礻头', '丶'], [[0, 1, 2], [3]]),
    '北': (['北左', '匕'], [[0, 1, 2], [3, 4]]),
    '自': (['丿', '目'], [[0], [1, 2, 3, 4, 5]]),
    '敝': (['丷', '冂', '小', '攵'], [[0, 1], [2, 3], [4, 5, 6], [7, 8, 9, 10]]),
    '登': (['癶', '一', '口', '䒑'], [[0, 1, 2, 3, 4], [5], [6, 7, 8], [9, 10, 11]]),
    '辰': (['厂', '二', '辰底'], [[0, 1], [2, 3], [4, 5, 6]]),
    '鱼': (['鱼头', '一'], [[0, 1, 2, 3, 4, 5, 6], [7]]),
    '舟': (['丿', '舟底'], [[0], [1, 2, 3, 4, 5]]),
    '而': (['丆', '冂', '刂'], [[0, 1], [2, 3], [4, 5]]),
    '及': (['乃', '丶'], [[0, 1], [2]]),
    '首': (['䒑', '丿', '目'], [[0, 1, 2], [3], [4, 5, 6, 7, 8]]),
    '牙': (['匚', '丨', '丿'], [[0, 1], [2], [3]]),
    '夏': (['丆', '目', '夂'], [[0, 1], [2, 3, 4, 5, 6], [7, 8, 9]]),
    # 尤 and 龙 end on a dot that no code reads (left out of the split as taught); 黑 closes its top as 日 does in 里
    '尤': (['ナ', '乙', '丶'], [[0, 1], [2], [3]]),
    '龙': (['ナ', '匕', '丶'], [[0, 1], [2, 3], [4]]),
    '黑': (['黑头', '土', '灬'], [[0, 1, 2, 3, 4], [5, 6, 7], [8, 9, 10, 11]]),
    '余': (['人', '余底'], [[0, 1], [2, 3, 4, 5, 6]]),
    '敖': (['龶', '勹', '攵'], [[0, 1, 2, 3], [4, 5], [6, 7, 8, 9]]),
    # the top of 旁 帝 商 is 亠 over 丷, the U-key 六 of their codes (旁 upyb, 帝 upmh, 商 umwk)
    '旁': (['六', '冖', '方'], [[0, 1, 2, 3], [4, 5], [6, 7, 8, 9]]),
    '帝': (['六', '冖', '冂', '丨'], [[0, 1, 2, 3], [4, 5], [6, 7], [8]]),
    # shapes whose short first strokes the stroke reader misreads inside other characters
    '奥': (['丿', '冂', '米', '大'], [[0], [1, 2], [3, 4, 5, 6, 7, 8], [9, 10, 11]]),
    '真': (['十', '具上', '八'], [[0, 1], [2, 3, 4, 5, 6, 7], [8, 9]]),
    '京': (['高头', '小'], [[0, 1, 2, 3, 4], [5, 6, 7]]),
    # 衣 around a 口: 哀 takes 亠 with 口 as one root (yeu), 衰 has a stroke between them (ykge)
    '哀': (['高头', '𧘇'], [[0, 1, 2, 3, 4], [5, 6, 7, 8]]),
    '衰': (['亠', '口', '一', '𧘇'], [[0, 1], [2, 3, 5], [4], [6, 7, 8, 9]]),
    '复': (['𠂉', '曰', '夂'], [[0, 1], [2, 3, 4, 5], [6, 7, 8]]),
    '毛': (['丿', '二', '乙'], [[0], [1, 2], [3]]),
    '易': (['曰', '勹', '𠂆'], [[0, 1, 2, 3], [4, 5], [6, 7]]),
    # 丑 writes its 土 from the 丨 down, as 里 does (丑 nfd)
    '丑': (['乙', '土'], [[0], [1, 2, 3]]),
    # 㐬 ends on a 丿 and the 儿 of its last two strokes, as its code needs (流 iycq, 疏 nhyq)
    '㐬': (['亠', '厶', '丿', '儿'], [[0, 1], [2, 3], [4], [5, 6]]),
    # the 𠃓 of 肠 as in 汤 场 (the component data names the traditional 昜)
    '肠': (['月', '乙', '𠂆'], [[0, 1, 2, 3], [4], [5, 6]]),
    # 禾 written around 北 (乘 tuxv)
    '乘': (['禾', '北左', '匕'], [[0, 1, 2, 8, 9], [3, 4, 5], [6, 7]]),
    # the top of 眉 is one N root before its 目 (眉 nhd, 媚 vnhg)
    '眉': (['眉头', '目'], [[0, 1, 2, 3], [4, 5, 6, 7, 8]]),
    # the 鸟 of 岛 loses its last stroke to the 山 (岛 qynm)
    '岛': (['⺈', '丶', '乙', '山'], [[0, 1], [2], [3], [4, 5, 6]]),
    # the middle of 曾 is one L root, as its code needs (曾 uljf, 增 fulj)
    '曾': (['丷', '曾中', '日'], [[0, 1], [2, 3, 4, 5, 6, 7], [8, 9, 10, 11]]),
    # 咸 and 威: 戊 around a part, its dot read before its 丿 as taught, as with 我 (咸 dgkt, 威 dgvt)
    '咸': (['厂', '一', '口', '乙', '丿', '丶'], [[0, 1], [2], [3, 4, 5], [6], [7], [8]]),
    '威': (['厂', '一', '女', '乙', '丿', '丶'], [[0, 1], [2], [3, 4, 5], [6], [7], [8]]),
}


def resample(pts, step=12.0):
    out = [pts[0]]
    for a, b in zip(pts, pts[1:]):
        ln = math.hypot(b[0] - a[0], b[1] - a[1])
        k = max(1, int(ln // step))
        for j in range(1, k + 1):
            out.append((a[0] + (b[0] - a[0]) * j / k, a[1] + (b[1] - a[1]) * j / k))
    return out


def classify(median):
    """Stroke kind h s p d z from a median polyline (1024 box, y up)."""
    pts = [tuple(map(float, p)) for p in median]
    if len(pts) < 2:
        return 'd'
    pts = resample(pts)
    total = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(pts, pts[1:]))
    if total < 1:
        return 'd'
    # skip the brush's lead-in
    acc, start = 0.0, 0
    for i, (a, b) in enumerate(zip(pts, pts[1:])):
        acc += math.hypot(b[0] - a[0], b[1] - a[1])
        if acc > 0.07 * total:
            start = i
            break
    pts = pts[start:]
    segs = []
    for a, b in zip(pts, pts[1:]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy)
        if ln > 1e-6:
            segs.append((dx, dy, ln))
    total = sum(s[2] for s in segs)
    runs = []
    for dx, dy, ln in segs:
        ang = math.atan2(dy, dx)
        if runs:
            pa = math.atan2(runs[-1][1], runs[-1][0])
            d = abs((ang - pa + math.pi) % (2 * math.pi) - math.pi)
            if d < math.radians(50):
                runs[-1] = (runs[-1][0] + dx, runs[-1][1] + dy, runs[-1][2] + ln)
                continue
        runs.append((dx, dy, ln))
    big = [r for r in runs if r[2] >= 0.2 * total]
    hook = runs[-1] if len(runs) > 1 and runs[-1][2] < 0.2 * total else None

    def direction(dx, dy):
        if dx > 0 and dy > -0.5 * dx:
            return 'h'
        if dy < 0 and abs(dx) < 0.3 * -dy:
            return 's'
        if dx < 0 and dy < 0:
            return 'p'
        if dx > 0 and dy < 0:
            return 'd'
        if dx < 0 and dy >= 0:
            return 'h'
        return 's'

    def tail_left():
        # 撇 bends to the lower left at its end; a 竖 stays straight
        n = len(segs)
        tail = segs[int(n * 0.6):]
        tdx = sum(s[0] for s in tail if s[1] <= 0)
        tdy = sum(s[1] for s in tail if s[1] <= 0)
        return tdy < 0 and tdx < -0.45 * -tdy

    if len(big) >= 2:
        kinds = [direction(r[0], r[1]) for r in big]
        if all(k in 'sp' for k in kinds) and kinds[-1] == 'p':
            return 'p'
        if all(k == kinds[0] for k in kinds):
            return kinds[0]
        if kinds[0] in 'ds' and kinds[-1] == 'd' and all(k in 'ds' for k in kinds):
            return 'd'
        if kinds[0] == 'd' and kinds[-1] == 'h' and len(kinds) == 2 and big[-1][2] > big[0][2]:
            return 'd'  # 平捺
        return 'z'
    main = big[0] if big else max(runs, key=lambda r: r[2])
    k = direction(main[0], main[1])
    if k == 's' and tail_left():
        k = 'p'
    if hook is not None and hook[2] >= 0.06 * total:
        if k == 's':
            return 's' if hook[0] < 0 else 'z'  # 竖钩 / 竖提
        if k == 'h' and hook[1] < 0:
            return 'z'  # 横钩
        if k == 'd' and hook[1] > 0:
            return 'z'  # 斜钩 / 卧钩
    return k


def fixed_points(pts, n=8):
    """n points evenly spaced along a median."""
    pts = [tuple(map(float, p)) for p in pts]
    if len(pts) == 1:
        return pts * n
    acc = [0.0]
    for a, b in zip(pts, pts[1:]):
        acc.append(acc[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    total = acc[-1] or 1.0
    out, j = [], 0
    for k in range(n):
        t = total * k / (n - 1)
        while j < len(pts) - 2 and acc[j + 1] < t:
            j += 1
        seg = (acc[j + 1] - acc[j]) or 1.0
        u = min(1.0, max(0.0, (t - acc[j]) / seg))
        out.append((pts[j][0] + (pts[j + 1][0] - pts[j][0]) * u, pts[j][1] + (pts[j + 1][1] - pts[j][1]) * u))
    return out


def normalised(strokes):
    xs = [p[0] for s in strokes for p in s]
    ys = [p[1] for s in strokes for p in s]
    w = max(max(xs) - min(xs), 150.0)
    h = max(max(ys) - min(ys), 150.0)
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    return [[((p[0] - cx) / w, (p[1] - cy) / h) for p in s] for s in strokes]


def shape_distance(group_medians, template_medians):
    """Mean distance between the strokes of a group and of a root's sample, each in its own box."""
    g = normalised([fixed_points(m) for m in group_medians])
    t = normalised([fixed_points(m) for m in template_medians])
    d = [math.hypot(a[0] - b[0], a[1] - b[1]) for sg, st in zip(g, t) for a, b in zip(sg, st)]
    return sum(d) / len(d)


# A group farther than this from its root's sample is not that root (about 1 % of the component-derived groups lie beyond).
SHAPE_LIMIT = 0.6


def parse_groups(text):
    return W.parse_groups(text)


class Splitter:
    def __init__(self, roots, hanzi_dir, mmah, codes):
        self.roots = sorted(roots, key=lambda r: -r.strokes)  # the largest root first
        self.by_name = {r.name: r for r in roots}
        self.by_key = {}
        for r in self.roots:
            self.by_key.setdefault(r.key, []).append(r)
        self.hanzi_dir = hanzi_dir
        self.mmah = mmah
        self.codes = codes
        self.full_search_limit = 4000
        self._kinds = {}
        self._medians = {}
        self._templates = {}
        self.confirmer = None  # set to a Confirmer to prove long splits from the components
        self.reviewed = {}  # character -> (roots, groups) of the splits marked checked

    def medians(self, ch):
        if ch not in self._medians:
            path = os.path.join(self.hanzi_dir, ch + '.json')
            try:
                with open(path, encoding='utf-8') as f:
                    self._medians[ch] = json.load(f)['medians']
            except (OSError, ValueError, KeyError):
                self._medians[ch] = None
        return self._medians[ch]

    def kinds(self, ch):
        if ch not in self._kinds:
            m = self.medians(ch)
            self._kinds[ch] = None if m is None else ''.join(classify(x) for x in m)
        return self._kinds[ch]

    def template(self, root):
        if root.name not in self._templates:
            t = None
            if root.strokes >= 2 and ':' in root.sample:
                ch, idx = root.sample.split(':')
                m = self.medians(ch)
                g = W.parse_groups(idx)[0]
                if m is not None and all(i < len(m) for i in g):
                    t = [m[i] for i in g]
            self._templates[root.name] = t
        return self._templates[root.name]

    def layout(self, ch):
        """0 left-right, 1 top-bottom, 2 mixed, from the character's first IDS operator; None if unknown."""
        entry = self.mmah.get(ch)
        ids = entry.get('decomposition', '') if entry else ''
        if not ids or ids[0] not in '⿰⿱⿲⿳⿴⿵⿶⿷⿸⿹⿺⿻':
            return None
        return {'⿰': 0, '⿲': 0, '⿱': 1, '⿳': 1}.get(ids[0], 2)

    def shape(self, ch, root, group):
        t = self.template(root)
        if t is None:
            return 0.0
        m = self.medians(ch)
        return shape_distance([m[i] for i in group], t)

    def split(self, ch):
        """Returns (roots, groups, how, note) or None."""
        self.current = ch
        code = self.codes.get(ch)
        kinds = self.kinds(ch)
        if code is None or kinds is None:
            return None
        n = len(kinds)
        root = self.by_name.get(ch)
        if root is not None and root.strokes == n:
            names, groups = W.single_root_split(root, n)
            if W.verify(ch, names, groups, code, self.by_name, n) is None:
                return names, groups, 'rule', 'single root'
        if ch in INTERLEAVED:
            names, groups = INTERLEAVED[ch]
            items = [('roots', list(zip(names, groups)))]
        else:
            items = self.descend(ch, list(range(n)), top=True)
        blocks = []
        open_strokes = set()
        for it in items:
            if it[0] == 'open':
                open_strokes.update(it[1])
            else:
                blocks.append(it[1])
        interleaved = any(len(b) > 1 for b in blocks)
        if items and not open_strokes:
            res = self.search(ch, code, kinds, blocks, set())
            if res:
                return res[0], res[1], 'rule' if interleaved else 'auto', 'components'
        if blocks and open_strokes:
            res = self.search(ch, code, kinds, blocks, open_strokes)
            if res and (len(res[0]) <= 4 or res[3] == 0):
                how = 'rule' if interleaved or res[2] else 'auto'
                return res[0], res[1], how, 'components and search'
        res = self.search(ch, code, kinds, [], set(range(n)), limit=self.full_search_limit)
        if res and len(res[0]) <= 4:
            return res[0], res[1], 'rule' if res[2] else 'search', 'search'
        if res and res[3] == 0:
            # five or more roots, every one of them confirmed by the components
            return res[0], res[1], 'rule' if res[2] else 'auto', 'search confirmed by components'
        return None

    def descend(self, name, strokes, top=False):
        """Root blocks and open stroke sets for a component drawn with `strokes` (indices in the character)."""
        if not top:
            root = self.by_name.get(ALIASES.get(name, name))
            if (root is None or root.strokes != len(strokes)) and name in VARIANTS:
                root = self.by_name.get(VARIANTS[name])
            if root is not None and root.strokes == len(strokes):
                together = strokes[-1] - strokes[0] == len(strokes) - 1
                fits = self.shape(self.current, root, list(strokes)) <= SHAPE_LIMIT
                if fits and (together or root.name in SPLIT_WRITTEN):
                    return [('roots', [(root.name, list(strokes))])]
                if not fits:
                    return [('open', list(strokes))]
            if name in INTERLEAVED:
                names, groups = INTERLEAVED[name]
                if sum(len(g) for g in groups) == len(strokes):
                    return [('roots', [(nm, [strokes[i] for i in g]) for nm, g in zip(names, groups)])]
            # a component whose own split was reviewed by eye is split the same way (专 in 转)
            if name in self.reviewed:
                names, groups = self.reviewed[name]
                if sum(len(g) for g in groups) == len(strokes) and names[0] != name:
                    return [('roots', [(nm, [strokes[i] for i in g]) for nm, g in zip(names, groups)])]
        entry = self.mmah.get(name)
        if not entry or len(entry.get('matches', [])) != len(strokes):
            return [('open', list(strokes))]
        tree = parse_ids(entry.get('decomposition', ''))
        paths = [tuple(m) if m is not None else None for m in entry['matches']]
        return self.descend_tree(tree, (), paths, strokes)

    def descend_tree(self, node, prefix, paths, strokes):
        label, kids = node
        member = [strokes[i] for i, p in enumerate(paths) if p is not None and p[:len(prefix)] == prefix]
        if not member:
            return []
        if not kids:
            if label in ('？', '?') or len(prefix) == 0:
                return [('open', member)]
            return self.descend(label, member)
        out = []
        for i, k in enumerate(kids):
            out.extend(self.descend_tree(k, prefix + (i,), paths, strokes))
        covered = set(i for it in out for i in (it[1] if it[0] == 'open' else [x for _, g in it[1] for x in g]))
        rest = [i for i in member if i not in covered]
        if rest:
            out.append(('open', rest))
        if len(prefix) == 0:
            unmatched = [strokes[i] for i, p in enumerate(paths) if p is None]
            if unmatched:
                out.append(('open', unmatched))
        return out

    def search(self, ch, code, kinds, fixed_blocks, open_strokes, limit=6000):
        """Best split whose fixed blocks stay whole and whose open strokes are covered by roots.

        Returns (names, groups, uses_split_roots) or None."""
        n = len(kinds)
        L = len(code)
        best = [None]
        block_of = {}
        for bi, b in enumerate(fixed_blocks):
            for _, g in b:
                for i in g:
                    block_of[i] = bi

        def group_cost(root, group):
            m = 0.0
            for r_k, i in zip(root.kinds, group):
                if kinds[i] != r_k:
                    # the stroke reader confuses these pairs (steep 撇, hooked 竖, short dots and 提);
                    # any other difference is a wrong root, and a small root gets no other benefit of doubt
                    if frozenset((r_k, kinds[i])) in CONFUSED:
                        m += 1.0 if root.strokes <= 2 else 0.5
                    elif root.strokes <= 2:
                        return 99
                    else:
                        m += 1
            return m

        def candidates(assigned, root):
            free = [i for i in range(n) if i not in assigned and i in open_strokes]
            k = root.strokes
            if len(free) < k:
                return
            first = min(i for i in range(n) if i not in assigned)
            if free[0] != first:
                return
            g = free[:k]
            # strokes skipped inside a group must already belong to an earlier root (国: 王 after 囗)
            if all(i in assigned for i in range(g[0], g[-1] + 1) if i not in g):
                yield g, False
            if root.name in SPLIT_WRITTEN and k >= 2:
                head = free[:k - 1]
                tails = [free[-1]] if root.name in CLOSED_LAST else free[k:]
                for t in tails:
                    if t > head[-1] + 1:
                        yield head + [t], True

        layout = self.layout(ch)

        def complete(seq, mism, splits, shape):
            names = [nm for nm, _g in seq]
            groups = [sorted(g) for _nm, g in seq]
            # the search covers every stroke in writing order; the code may read the split as taught
            taught = next((t for t in ((names, groups), W.as_taught(names, groups))
                           if W.verify(ch, t[0], t[1], code, self.by_name, n) is None), None)
            if taught is None:
                return
            # the identification letter also tells the layout: left-right, top-bottom or mixed
            wrong_layout = 0
            if len(groups) in (2, 3) and layout is not None:
                for region in W.REGION.values():
                    if code[-1] in region[:3] and region.index(code[-1]) != layout:
                        wrong_layout = 1
            sizes = tuple(-len(g) for g in groups)
            # a long split must have its roots confirmed by the components (the code names four of them):
            # all of them when the search found them all, else the middle ones the search put on open strokes
            unproven = 0
            if len(groups) > 4:
                if self.confirmer is None:
                    unproven = 1
                elif not fixed_blocks:
                    unproven = len(self.confirmer.unconfirmed_roots(ch, names, groups, middle_only=False))
                else:
                    unproven = sum(1 for i in self.confirmer.unconfirmed_roots(ch, names, groups)
                                   if groups[i][0] not in block_of)
            # fewest roots first (the largest roots win), a misread stroke costing as much as one more root
            score = (unproven, wrong_layout, len(groups) + mism, splits, round(shape, 2), sizes)
            if best[0] is None or score < best[0][0]:
                best[0] = (score, taught[0], taught[1])

        def key_wanted(pos):
            if pos < 3 and pos < L - 1:
                return code[pos]
            return None

        budget = [limit]

        def rec(seq, assigned, mism, splits, shape):
            budget[0] -= 1
            if budget[0] < 0:
                return
            if len(assigned) == n:
                complete(seq, mism, splits, shape)
                return
            pos = len(seq)
            if pos >= 9 or (L == 3 and pos >= 2):
                return
            first = min(i for i in range(n) if i not in assigned)
            if first in block_of:
                block = fixed_blocks[block_of[first]]
                for k, (nm, _g) in enumerate(block):
                    want = key_wanted(pos + k)
                    if want and self.by_name[nm].key != want:
                        return
                rec(seq + [(nm, g) for nm, g in block], assigned | set(i for _, g in block for i in g),
                    mism, splits, shape)
                return
            want = key_wanted(pos)
            pool = self.by_key.get(want, []) if want else self.roots
            for root in pool:
                if root.strokes > n - len(assigned):
                    continue
                for group, split in candidates(assigned, root):
                    m = group_cost(root, group)
                    if m > max(1, root.strokes // 3) or mism + m > 3:
                        continue
                    d = self.shape(ch, root, group)
                    if d > SHAPE_LIMIT:
                        continue
                    rec(seq + [(root.name, group)], assigned | set(group), mism + m, splits + split, shape + d)

        rec([], set(), 0, 0, 0.0)
        if best[0] is None:
            return None
        score, names, groups = best[0]
        return names, groups, score[3] > 0, score[0]


class Confirmer:
    """Proves the roots of a split from the component matches of Make Me a Hanzi.

    A root is confirmed when its strokes are exactly one component that is that root, or lie inside a
    component whose own shipped split has that root on the same strokes (taken in the component's
    writing order).  The code of a split of five or more roots names only its first three roots and its
    last, so this is what confirms the ones between."""

    def __init__(self, splitter, shipped):
        self.sp = splitter
        self.shipped = shipped  # character -> (names, groups) of splits trusted as evidence

    def root_confirmed(self, label, strokes, name, group, top=True):
        strokes = list(strokes)
        if not set(group) <= set(strokes):
            return False
        if not top:
            if ALIASES.get(label, label) == name and sorted(strokes) == sorted(group):
                return True
            own = self.shipped.get(label)
            if own is not None and covers(*own, len(strokes)):
                local = sorted(strokes.index(i) for i in group)
                if any(nm == name and sorted(g) == local for nm, g in zip(*own)):
                    return True
        entry = self.sp.mmah.get(label)
        if not entry or len(entry.get('matches', [])) != len(strokes):
            return False
        tree = parse_ids(entry.get('decomposition', ''))
        paths = [tuple(m) if m is not None else None for m in entry['matches']]
        return self._in_tree(tree, (), paths, strokes, name, group)

    def _in_tree(self, node, prefix, paths, strokes, name, group):
        label, kids = node
        member = [strokes[i] for i, p in enumerate(paths) if p is not None and p[:len(prefix)] == prefix]
        if not set(group) <= set(member):
            return False
        if not kids:
            return label not in ('？', '?') and self.root_confirmed(label, member, name, group, top=False)
        return any(self._in_tree(k, prefix + (i,), paths, strokes, name, group) for i, k in enumerate(kids))

    def unconfirmed_roots(self, ch, names, groups, middle_only=True):
        """Indices of the roots the components do not confirm (the middle ones, or all)."""
        span = range(3, len(names) - 1) if middle_only else range(len(names))
        n = sum(len(g) for g in groups)
        return [i for i in span if not self.root_confirmed(ch, list(range(n)), names[i], groups[i])]


def covers(names, groups, n):
    """True when a split covers the n strokes of its character, the unread dot of a 尤, 龙 or 犮 aside."""
    covered = {i for g in groups for i in g}
    return covered | {d for d in W.unread_dots(names, groups) if d < n} == set(range(n))


def parse_ids(ids):
    pos = [0]

    def parse():
        if pos[0] >= len(ids):
            return ('？', [])
        c = ids[pos[0]]
        pos[0] += 1
        if c in '⿰⿱⿴⿵⿶⿷⿸⿹⿺⿻':
            return (c, [parse(), parse()])
        if c in '⿲⿳':
            return (c, [parse(), parse(), parse()])
        return (c, [])
    return parse()


def load_mmah(path):
    out = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            e = json.loads(line)
            out[e['character']] = e
    return out


_worker = None


def reviewed_splits(path):
    if not os.path.exists(path):
        return {}
    return {e.char: (e.roots, e.groups) for e in W.load_decompositions(path) if e.how == 'checked'}


def shipped_evidence(path):
    """The splits that may confirm the roots of a component: every shipped one but the long unproven."""
    if not os.path.exists(path):
        return {}
    return {e.char: (e.roots, e.groups) for e in W.load_decompositions(path) if not W.unconfirmed(e.roots, e.how)}


def _init_worker(roots_path, hanzi, mmah_path, rime, limit, out):
    global _worker
    roots = W.load_roots(roots_path)
    _worker = Splitter(roots, hanzi, load_mmah(mmah_path), W.load_rime(rime))
    _worker.full_search_limit = limit
    _worker.confirmer = Confirmer(_worker, shipped_evidence(out))
    _worker.reviewed = reviewed_splits(out)


def _split_one(ch):
    return ch, _worker.split(ch)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--hanzi', required=True)
    ap.add_argument('--mmah', required=True)
    ap.add_argument('--rime', required=True)
    ap.add_argument('--roots', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--chars', default=None)
    ap.add_argument('--explain', action='store_true')
    ap.add_argument('--jobs', type=int, default=2)
    ap.add_argument('--retry-missing', action='store_true',
                    help='keep every existing split and search again, longer, for the characters without one')
    ap.add_argument('--rejected', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), 'rejected.tsv'),
                    help='characters whose generated split was found wrong on review')
    ap.add_argument('--redo', default=None,
                    help='characters to split again (also checked ones), every other line kept as it is')
    ap.add_argument('--mark-checked', default=None,
                    help='characters whose current split was reviewed and found right: mark them checked and stop')
    args = ap.parse_args()

    roots = W.load_roots(args.roots)
    codes = W.load_rime(args.rime)
    mmah = load_mmah(args.mmah)
    sp = Splitter(roots, args.hanzi, mmah, codes)
    sp.confirmer = Confirmer(sp, shipped_evidence(args.out))
    sp.reviewed = reviewed_splits(args.out)

    chars = args.chars if args.chars else W.gb2312_chars()
    if not args.chars:
        extra = [c for c in W.common_chars() if c not in chars]
        chars += ''.join(extra)
    if args.explain:
        for ch in chars:
            res = sp.split(ch)
            print(ch, codes.get(ch), sp.kinds(ch), res)
        return

    if args.mark_checked:
        entries = W.load_decompositions(args.out)
        header = [line for line in open(args.out, encoding='utf-8') if line.startswith('#')]
        with open(args.out, 'w', encoding='utf-8') as f:
            f.writelines(header)
            for e in entries:
                how = 'checked' if e.char in args.mark_checked else e.how
                f.write(W.format_line(e.char, e.roots, e.groups, how, e.shared) + '\n')
        return
    rejected = set()
    if os.path.exists(args.rejected):
        with open(args.rejected, encoding='utf-8') as f:
            rejected = {line.split('\t')[0] for line in f if line.strip() and not line.startswith('#')}
    chars = ''.join(c for c in chars if c not in rejected)
    if args.redo:
        # every line is kept in place but those of the characters given, which are split again
        entries = {e.char: e for e in W.load_decompositions(args.out)}
        header = [line for line in open(args.out, encoding='utf-8') if line.startswith('#')]
        lines = {ch: W.format_line(ch, e.roots, e.groups, e.how, e.shared) for ch, e in entries.items()}
        sp.confirmer.shipped = {ch: v for ch, v in sp.confirmer.shipped.items() if ch not in args.redo}
        for ch in args.redo:
            lines.pop(ch, None)
            if ch in rejected:
                continue
            res = sp.split(ch)
            if res is None:
                print('%s: no split' % ch, file=sys.stderr)
                continue
            names, groups, how, _note = res
            if how == 'auto' and any(g[-1] - g[0] != len(g) - 1 for g in groups):
                how = 'rule'
            lines[ch] = W.format_line(ch, names, groups, how)
        order = chars + ''.join(ch for ch in entries if ch not in chars)
        with open(args.out, 'w', encoding='utf-8') as f:
            f.writelines(header)
            for ch in order:
                if ch in lines:
                    f.write(lines.pop(ch) + '\n')
        return
    kept = {}
    if os.path.exists(args.out):
        for entry in W.load_decompositions(args.out):
            if entry.how == 'checked' or args.retry_missing:
                kept[entry.char] = entry
    import multiprocessing
    todo = [ch for ch in chars if ch not in kept]
    limit = 40000 if args.retry_missing else 4000
    with multiprocessing.Pool(args.jobs, _init_worker, (args.roots, args.hanzi, args.mmah, args.rime, limit, args.out)) as pool:
        results = {}
        for i, (ch, res) in enumerate(pool.imap_unordered(_split_one, todo, chunksize=16)):
            results[ch] = res
            if i % 500 == 0:
                print('%d/%d' % (i, len(todo)), file=sys.stderr, flush=True)
    lines = []
    failed = []
    for ch in chars:
        if ch in kept:
            e = kept[ch]
            lines.append(W.format_line(ch, e.roots, e.groups, e.how, e.shared))
            continue
        res = results[ch]
        if res is None:
            failed.append(ch)
            continue
        names, groups, how, _note = res
        if how == 'auto' and any(g[-1] - g[0] != len(g) - 1 for g in groups):
            how = 'rule'  # a root written in two parts (可 国 式) is the hard-case rule, not a plain descent
        lines.append(W.format_line(ch, names, groups, how))
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write('# Wubi 86 splits: character, roots in order (as in roots.tsv), their stroke groups in\n')
        f.write('# hanzi-writer-data stroke indices, how the split was obtained (auto, search, rule, checked).\n')
        f.write('# Written by tools/chaizi/make_splits.py; lines marked checked are kept when it runs again.\n')
        for line in lines:
            f.write(line + '\n')
    print('%d splits written, %d characters without a split' % (len(lines), len(failed)), file=sys.stderr)
    print(''.join(failed), file=sys.stderr)


if __name__ == '__main__':
    main()
