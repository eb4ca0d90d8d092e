"""The Wubi 86 coding rules over our data files, shared by the split tool and its review helpers.

The C++ check in split_data.cpp applies the same rules at build time; keep the two in step.
"""
import os
import sys
from collections import namedtuple

# The Wubi table and GB2312 are read as the code dictionary's generator reads them.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'ciku'))
import wubi_tables  # noqa: E402

Root = namedtuple('Root', 'name key kind strokes kinds sample coded')
# shared: the strokes that belong to two roots, written "4*" in both groups
Entry = namedtuple('Entry', 'char roots groups how shared', defaults=((),))
# A reviewed exception to the code check (split_exceptions.tsv): kind 'merged' (root, stroke) or
# 'rule-code' (rule_code), with the reason.
SplitException = namedtuple('SplitException', 'char kind root stroke rule_code reason')

STROKE_ROOT = {'h': '一', 's': '丨', 'p': '丿', 'd': '丶', 'z': '乙'}
STROKE_LETTER = {'h': 'g', 's': 'h', 'p': 't', 'd': 'y', 'z': 'n'}
REGION = {'h': 'gfdsa', 's': 'hjklm', 'p': 'trewq', 'd': 'yuiop', 'z': 'nbvcx'}
# Roots whose long fold counts as their last stroke when they end a character (男 llb, 分 wvb, 仿 wyn, 仍 wen).
FOLD_LAST_IDENT = {'力', '刀', '九', '匕', '方', '乃'}
# Roots whose dot is written last over the rest (找 rat, 戒 aak, 式 aad).
LATE_DOT = {'戈', '戋', '弋'}
# Enclosures written last: identification follows the enclosed part (边 lpv).
LAST_ENCLOSURE = {'辶', '廴'}
# The parts after ナ whose next stroke, the dot of 尤, 龙 or 犮, no code reads (尤 dnv, 聋 dxbf, 茇 adcu).
UNREAD_DOT_BEFORE = {'乙', '匕', '又'}


def tsv_rows(path):
    """(line number, tab-separated fields) of each line of a data file that is neither empty nor a comment."""
    with open(path, encoding='utf-8') as f:
        for no, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if line and not line.startswith('#'):
                yield no, line.split('\t')


def load_roots(path):
    roots = []
    for no, p in tsv_rows(path):
        if len(p) < 5:
            raise ValueError('%s:%d: expected at least 5 columns' % (path, no))
        name, key, kind, n, kinds = p[:5]
        if len(key) != 1 or not ('a' <= key <= 'y'):
            raise ValueError('%s:%d: bad key %r' % (path, no, key))
        if kind not in ('key', 'char', 'part'):
            raise ValueError('%s:%d: bad kind %r' % (path, no, kind))
        if int(n) != len(kinds) or any(k not in 'hspdz' for k in kinds):
            raise ValueError('%s:%d: stroke kinds %r do not match count %s' % (path, no, kinds, n))
        coded = None
        if len(p) > 6 and p[6]:
            coded = [int(x) for x in p[6].split(',')]
            if any(not 0 <= x < int(n) for x in coded) or len(coded) != min(int(n), 3):
                raise ValueError('%s:%d: bad coded strokes %r' % (path, no, p[6]))
        roots.append(Root(name, key, kind, int(n), kinds, p[5] if len(p) > 5 else '', coded))
    return roots


def load_rime(path):
    """Each character's full code: its longest code in the Rime table, z... placeholders aside."""
    codes = {}
    for c, code, _ in wubi_tables.RimeTable(path).rows:
        if len(c) == 1 and code.isalpha() and not code.startswith('z') and len(code) > len(codes.get(c, '')):
            codes[c] = code
    return codes


def gb2312_chars():
    return ''.join(wubi_tables.gb2312_hanzi())


def common_chars(path='/usr/share/unicode/Unihan_OtherMappings.txt.bz2'):
    return ''.join(wubi_tables.common_chars(path))


def parse_shared_groups(text):
    """'0-1 2-3,4* 4*,5-10' -> ([[0, 1], [2, 3, 4], [4, 5, ..., 10]], [4]): a stroke marked * belongs to
    two roots and carries the mark wherever it appears; it is written alone, never as the end of a run."""
    groups, marked, unmarked = [], set(), set()
    for tok in text.split():
        g = []
        for part in tok.split(','):
            shared = part.endswith('*')
            if shared:
                part = part[:-1]
            if '-' in part:
                a, b = part.split('-')
                a, b = int(a), int(b)
                if b < a or shared:
                    raise ValueError('bad run %r' % part)
                g.extend(range(a, b + 1))
                unmarked.update(range(a, b + 1))
            else:
                g.append(int(part))
                (marked if shared else unmarked).add(int(part))
        groups.append(g)
    if marked & unmarked:
        raise ValueError('strokes %s marked shared in one group only' % sorted(marked & unmarked))
    return groups, sorted(marked)


def parse_groups(text):
    groups, shared = parse_shared_groups(text)
    if shared:
        raise ValueError('no shared strokes allowed here: %r' % text)
    return groups


def format_groups(groups, shared=()):
    out = []
    for g in groups:
        own = [i for i in g if i not in shared]
        if len(own) > 1 and own == list(range(own[0], own[0] + len(own))):
            parts = {own[0]: '%d-%d' % (own[0], own[-1])}
        else:
            parts = {i: str(i) for i in own}
        parts.update({i: '%d*' % i for i in g if i in shared})
        out.append(','.join(parts[i] for i in sorted(parts)))
    return ' '.join(out)


def format_line(ch, names, groups, how, shared=()):
    return '%s\t%s\t%s\t%s' % (ch, ' '.join(names), format_groups(groups, shared), how)


def load_decompositions(path):
    out = []
    for no, p in tsv_rows(path):
        if len(p) != 4:
            raise ValueError('%s:%d: expected 4 columns' % (path, no))
        groups, shared = parse_shared_groups(p[2])
        out.append(Entry(p[0], p[1].split(), groups, p[3], shared))
    return out


def load_exceptions(path):
    out = {}
    for no, p in tsv_rows(path):
        if len(p) != 4 or not p[3].strip():
            raise ValueError('%s:%d: expected character, exception, what, why' % (path, no))
        what = p[2].split()
        if p[1] == 'merged' and len(what) == 2:
            e = SplitException(p[0], 'merged', what[0], int(what[1]), None, p[3])
        elif p[1] == 'rule-code' and len(what) == 1:
            e = SplitException(p[0], 'rule-code', None, None, what[0], p[3])
        else:
            raise ValueError('%s:%d: unknown exception %r %r' % (path, no, p[1], p[2]))
        if p[0] in out:
            raise ValueError('%s:%d: %s has two exceptions' % (path, no, p[0]))
        out[p[0]] = e
    return out


def single_root_split(root, n):
    whole = list(range(n))
    if root.kind == 'key' or n == 1:
        return [root.name], [whole]
    if root.coded:
        picks = root.coded
    else:
        picks = [0, 1] if n == 2 else [0, 1, n - 1]
    return [root.name] + [STROKE_ROOT[root.kinds[i]] for i in picks], [whole] + [[i] for i in picks]


def verify(ch, names, groups, code, roots, n, shared=(), exception=None):
    """None when the split gives the code by the Wubi rules, else the reason it does not. A reviewed
    `exception` relaxes only the rule it names."""
    if exception is not None and exception.kind == 'rule-code':
        code = exception.rule_code
    if len(names) != len(groups) or not names:
        return 'roots and groups differ in number'
    for nm in names:
        if nm not in roots:
            return 'unknown root %s' % nm
    rs = [roots[nm] for nm in names]
    if names[0] == ch:
        if shared:
            return 'a root character shares no stroke'
        if groups[0] != list(range(n)) or rs[0].strokes != n:
            return 'a single root must be drawn whole first'
        if rs[0].kind == 'key':
            if len(names) != 1:
                return 'a key-name character is one root'
            return None if code == rs[0].key * 4 else 'key-name code is %s' % code
        if n == 1:
            return None if len(names) == 1 and code == rs[0].key * 2 + 'll' else 'one-stroke root code'
        expect, _ = single_root_split(rs[0], n)
        _, expect_groups = single_root_split(rs[0], n)
        if names != expect or groups != expect_groups:
            return 'a character root shows its first, second and last strokes'
        want = rs[0].key + ''.join(roots[nm].key for nm in names[1:])
        return None if code == want else 'strokes give %s, code is %s' % (want, code)
    seen = sorted(i for g in groups for i in g)
    expected = list(range(n)) + list(shared)
    for dot in unread_dots(names, groups):
        # after 尢 in 尬 尴 尥 that stroke begins another part: only a dot there is the unread one
        if any(nm == '丶' and dot in g for nm, g in zip(names, groups)):
            return 'stroke %d, the dot of 尤, 龙 or 犮, is read by no code and is no root' % dot
        if dot not in seen and dot in expected:
            expected.remove(dot)
    if seen != sorted(expected):
        return 'stroke groups do not cover the %d strokes once each (a shared stroke twice)' % n
    # a stroke two roots share is where one root ends and the next begins (象: the 一 closing 日 opens 豕)
    for s in shared:
        holders = [i for i, g in enumerate(groups) if s in g]
        if len(holders) != 2 or holders[1] != holders[0] + 1 or groups[holders[0]][-1] != s \
                or groups[holders[1]][0] != s:
            return 'shared stroke %d must close one root and open the next' % s
    for r, g in zip(rs, groups):
        merged = exception is not None and exception.kind == 'merged' and r.name == exception.root \
            and exception.stroke in g
        if len(g) + merged != r.strokes or sorted(g) != list(g):
            return 'root %s needs %d strokes in order' % (r.name, r.strokes)
    # the code reads the roots as drawn: no root is skipped or read in another place
    keys = ''.join(r.key for r in rs)
    if len(rs) >= 4:
        want = keys[:3] + keys[-1]
        return None if code == want else 'roots give %s, code is %s' % (want, code)
    if len(rs) == 1:
        return 'one root that is not the character itself'
    if len(code) != len(rs) + 1 or code[:len(rs)] != keys:
        return 'roots give %s+identification, code is %s' % (keys, code)
    allowed = last_stroke_kinds(rs, groups, n)
    for k in allowed:
        if code[-1] in REGION[k][:3]:
            return None
    return 'identification %s does not match the last stroke (%s)' % (code[-1], ''.join(sorted(allowed)))


def unread_dots(names, groups):
    """Where the dot of a 尤, 龙 or 犮 is: the stroke right after the 乙, 匕 or 又 that follows a ナ. No code
    reads that dot, so it belongs to no root and is drawn in none."""
    return [groups[i][-1] + 1 for i in range(1, len(names))
            if names[i - 1] == 'ナ' and names[i] in UNREAD_DOT_BEFORE and groups[i]]


def as_taught(names, groups):
    """A split found in writing order, read as the code reads it: the dot of 戈 written last is read before
    its 撇 (我 trnt, 戊 dnyt), and the dot of 尤, 龙 or 犮 is in no root (尤 dnv, 跋 khdc)."""
    names, groups = list(names), [list(g) for g in groups]
    if names[-3:] == ['乙', '丿', '丶']:
        names[-2:] = ['丶', '丿']
        groups[-2:] = [groups[-1], groups[-2]]
    unread = set(unread_dots(names, groups))
    keep = [i for i, (nm, g) in enumerate(zip(names, groups)) if not (nm == '丶' and len(g) == 1 and g[0] in unread)]
    return [names[i] for i in keep], [groups[i] for i in keep]


def kind_of(rs, groups, stroke):
    for r, g in zip(rs, groups):
        if stroke in g:
            return r.kinds[g.index(stroke)], r, g
    raise KeyError(stroke)


def last_stroke_kinds(rs, groups, n):
    """Stroke kinds the identification letter may follow: the last stroke of the last root, by the rules."""
    target = rs[-1]
    if target.name in LAST_ENCLOSURE:
        target = rs[-2]
    if target.name in FOLD_LAST_IDENT:
        return {'z'}
    if target.name in LATE_DOT and 'p' in target.kinds:
        return {'p'}
    return {target.kinds[-1]}


def unconfirmed(roots, how):
    """A split found by the stroke search alone with more than four roots: the code names only the
    first three roots and the last, so nothing confirms the middle ones. Such splits are not shipped."""
    return how == 'search' and len(roots) > 4
