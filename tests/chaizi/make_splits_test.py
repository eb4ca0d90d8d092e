#!/usr/bin/env python3
"""The split tool's proof of long splits, on the real root table, strokes and codes with a few
component entries written out here.

Usage: make_splits_test.py SOURCE_DIR HANZI_DATA_DIR RIME_WUBI_DICT
"""
import os
import sys
import unittest
from unittest import mock

SOURCE, HANZI, RIME = sys.argv[1:4]
del sys.argv[1:4]
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'chaizi'))
import make_splits as M  # noqa: E402
import wubi_rules as W  # noqa: E402

ROOTS = W.load_roots(os.path.join(SOURCE, 'data', 'wubi', 'roots.tsv'))
CODES = W.load_rime(RIME)
BY_NAME = {r.name: r for r in ROOTS}

# component entries as Make Me a Hanzi gives them
MMAH = {
    '城': {'decomposition': '⿰土成', 'matches': [[0]] * 3 + [[1]] * 6},
    '成': {'decomposition': '⿰丁戈', 'matches': [[1], [0], [0], [1], [1], [1]]},
    '熙': {'decomposition': '⿱巸灬', 'matches': [[0]] * 10 + [[1]] * 4},
}
# 成 as shipped: the dot of its 戈 read before the 丿 (dnnt)
CHENG = (['厂', '乙', '乙', '丶', '丿'], [[0, 1], [2], [3], [5], [4]])


def splitter(evidence):
    sp = M.Splitter(ROOTS, HANZI, MMAH, CODES)
    sp.confirmer = M.Confirmer(sp, evidence)
    return sp


class ConfirmLongSplits(unittest.TestCase):
    def test_roots_inside_a_component_with_a_reviewed_split_are_confirmed(self):
        c = splitter({'成': CHENG}).confirmer
        names = ['土', '厂', '乙', '乙', '丶', '丿']
        groups = [[0, 1, 2], [3, 4], [5], [6], [8], [7]]
        self.assertEqual(c.unconfirmed_roots('城', names, groups, middle_only=False), [])

    def test_a_root_the_component_does_not_have_there_is_not(self):
        c = splitter({'成': CHENG}).confirmer
        names = ['土', '厂', '乙', '乙', '丿', '丶']
        wrong = ['土', '厂', '丿', '乙', '乙', '丶']  # 成 has a 乙 on its third stroke, not a 丿
        self.assertNotEqual(c.unconfirmed_roots('城', ['土', '厂', '乙', '乙', '八'],
                                                [[0, 1, 2], [3, 4], [5], [6], [7, 8]], middle_only=False), [])
        self.assertEqual(c.unconfirmed_roots('城', wrong, [[0, 1, 2], [3, 4], [5], [6], [7], [8]],
                                             middle_only=False), [2, 4])

    def test_without_evidence_nothing_inside_an_unsplit_component_is_confirmed(self):
        c = splitter({}).confirmer
        self.assertEqual(c.unconfirmed_roots('城', ['土', '厂', '乙', '乙', '丿', '丶'],
                                             [[0, 1, 2], [3, 4], [5], [6], [7], [8]]), [3, 4])

    def test_long_split_is_found_when_confirmed(self):
        res = splitter({'成': CHENG}).split('城')
        self.assertIsNotNone(res)
        self.assertEqual((res[0], res[1]), (['土'] + CHENG[0], [[0, 1, 2]] + [[i + 3 for i in g] for g in CHENG[1]]))

    def test_long_split_with_unconfirmed_middle_roots_is_not_shipped(self):
        # 巸 has no split to confirm from: the search fills it with roots the code does not name
        # (匚 丨 口 巛 一 灬 once), with a root written in two parts or not
        self.assertIsNone(splitter({}).split('熙'))


class LateDots(unittest.TestCase):
    """The dot of 戈 is read before its 丿; the dot of 尤, 龙 and 犮 is in no root."""

    def check(self, ch, names, groups, n):
        return W.verify(ch, names, groups, CODES[ch], BY_NAME, n)

    def test_code_check(self):
        cases = (('我', ['丿', '扌', '乙', '丶', '丿'], [[0], [1, 2, 3], [4], [6], [5]], 7, True),
                 ('我', ['丿', '扌', '乙', '丿', '丶'], [[0], [1, 2, 3], [4], [5], [6]], 7, False),
                 ('尤', ['ナ', '乙'], [[0, 1], [2]], 4, True),
                 ('尤', ['ナ', '乙', '丶'], [[0, 1], [2], [3]], 4, False),
                 ('龙', ['ナ', '匕'], [[0, 1], [2, 3]], 5, True),
                 ('犹', ['犭头', '丿', 'ナ', '乙'], [[0, 1], [2], [3, 4], [5]], 7, True),
                 ('袭', ['ナ', '匕', '亠', '𧘇'], [[0, 1], [2, 3], [5, 6], [7, 8, 9, 10]], 11, True),
                 ('袭', ['ナ', '匕', '丶', '亠', '𧘇'], [[0, 1], [2, 3], [4], [5, 6], [7, 8, 9, 10]], 11, False),
                 ('尤', ['ナ', '乙'], [[0, 1], [3]], 5, False))
        for ch, names, groups, n, ok in cases:
            self.assertEqual(self.check(ch, names, groups, n) is None, ok, (ch, names))

    def test_a_split_in_writing_order_is_read_as_taught(self):
        self.assertEqual(W.as_taught(['丿', '扌', '乙', '丿', '丶'], [[0], [1, 2, 3], [4], [5], [6]]),
                         (['丿', '扌', '乙', '丶', '丿'], [[0], [1, 2, 3], [4], [6], [5]]))
        self.assertEqual(W.as_taught(['ナ', '匕', '丶', '耳'], [[0, 1], [2, 3], [4], [5, 6, 7, 8, 9, 10]]),
                         (['ナ', '匕', '耳'], [[0, 1], [2, 3], [5, 6, 7, 8, 9, 10]]))
        # after the 尢 of 尬 comes another part, not a dot
        split = (['ナ', '乙', '人', '刂'], [[0, 1], [2], [3, 4], [5, 6]])
        self.assertEqual(W.as_taught(*split), split)

    def test_the_search_finds_the_taught_split(self):
        res = splitter({}).split('尤')
        self.assertEqual((res[0], res[1]), (['ナ', '乙'], [[0, 1], [2]]))


class SharedStroke(unittest.TestCase):
    """象 (qjeu): the 一 closing its box (stroke 4) is also the first stroke of 豕."""

    def check(self, groups_text, exception, code):
        groups, shared = W.parse_shared_groups(groups_text)
        return W.verify('象', ['⺈', '日', '豕'], groups, code, BY_NAME, 11, shared, exception)

    def test_read_and_written_back_unchanged(self):
        self.assertEqual(W.parse_shared_groups('0-1 2-3,4* 4*,5-10'),
                         ([[0, 1], [2, 3, 4], [4, 5, 6, 7, 8, 9, 10]], [4]))
        self.assertEqual(W.format_groups(*W.parse_shared_groups('0-1 2-3,4* 4*,5-10')), '0-1 2-3,4* 4*,5-10')

    def test_malformed_marks_are_refused(self):
        for text in ('0-1 2-3,4 4*,5-10', '0-1 2-4* 4-10'):
            with self.assertRaises(ValueError, msg=text):
                W.parse_shared_groups(text)
        with self.assertRaises(ValueError):
            W.parse_groups('0-1 2-3,4* 4*,5-10')  # a reader without shared strokes must not drop the mark

    def test_code_check(self):
        merged = W.SplitException('象', 'merged', '日', 4, None, 'reviewed')
        cases = (('0-1 2-3,4* 4*,5-10', merged, 'qjeu', True),
                 ('0-1 2-3,4* 4*,5-10', None, 'qjeu', False),  # 日 is one stroke short without the exception
                 ('0-1 2-3,4* 4*,5-10', merged, 'qkeu', False),
                 ('0-1 2-3,5* 4,5*,6-10', W.SplitException('象', 'merged', '日', 5, None, ''), 'qjeu', False),
                 ('0-1 2-3,4* 5-10', merged, 'qjeu', False))
        for text, exception, code, ok in cases:
            self.assertEqual(self.check(text, exception, code) is None, ok, (text, code))

    def test_shipped_lines_pass_with_their_exceptions_only(self):
        source = os.path.join(SOURCE, 'data', 'wubi')
        exceptions = W.load_exceptions(os.path.join(source, 'split_exceptions.tsv'))
        for e in W.load_decompositions(os.path.join(source, 'decompositions.tsv')):
            if e.char not in exceptions and not e.shared:
                continue
            n = len(set(i for g in e.groups for i in g))
            args = (e.char, e.roots, e.groups, CODES[e.char], BY_NAME, n, e.shared)
            self.assertIsNone(W.verify(*args, exceptions.get(e.char)), e.char)
            self.assertIsNotNone(W.verify(*args), e.char)


if __name__ == '__main__':
    unittest.main()
