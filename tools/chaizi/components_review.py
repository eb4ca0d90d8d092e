#!/usr/bin/env python3
"""Review helper: lists characters whose split groups a component's strokes differently from that
component's own split (顿 drawing 屯's 凵 乙 as 也 while 屯 is 一 凵 乙, say).

Only top-level components with a split of their own are compared. Many differences are sound, since a
component can change shape with its position (牛 in 物, 鸟 at the foot), so read the list as leads for
review, not as faults.

Usage: components_review.py --mmah dictionary.txt [--splits decompositions.tsv] [--only 字字]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_splits as M  # noqa: E402
import wubi_rules as W  # noqa: E402

def top_components(ids):
    """The operands of an IDS's first operator: a character, or None for a nested part."""
    _, kids = M.parse_ids(ids)
    return [k[0] if not k[1] else None for k in kids]


def differences(splits, mmah, only=None):
    for ch, e in splits.items():
        if only and ch not in only:
            continue
        entry = mmah.get(ch) or {}
        matches = entry.get('matches') or []
        for k, comp in enumerate(top_components(entry.get('decomposition', ''))):
            own = splits.get(comp)
            if comp is None or comp == ch or own is None or own.roots[0] == comp:
                continue
            strokes = [i for i, m in enumerate(matches) if m and m[0] == k]
            if len(strokes) != sum(len(g) for g in own.groups):
                continue
            here = sorted(tuple(sorted(set(g) & set(strokes))) for g in e.groups if set(g) & set(strokes))
            there = sorted(tuple(strokes[i] for i in g) for g in own.groups)
            if here != there:
                yield ch, e, comp, own


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument('--mmah', required=True)
    ap.add_argument('--splits', default=os.path.join(here, '..', '..', 'data', 'wubi', 'decompositions.tsv'))
    ap.add_argument('--only', default=None, help='characters to look at (default: all)')
    args = ap.parse_args()
    splits = {e.char: e for e in W.load_decompositions(args.splits)}
    for ch, e, comp, own in differences(splits, M.load_mmah(args.mmah), args.only):
        print('%s [%s] %s %s | %s: %s %s' % (ch, e.how, ' '.join(e.roots), W.format_groups(e.groups, e.shared),
                                            comp, ' '.join(own.roots), W.format_groups(own.groups, own.shared)))


if __name__ == '__main__':
    main()
