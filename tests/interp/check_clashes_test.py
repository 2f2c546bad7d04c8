#!/usr/bin/env python3
"""Tests of tools/texts/check_clashes.py: which composed sections it finds at odds with
themselves or with their keys, on written cases of each kind of base, and that the shipped
bases it enforces are clean."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TREE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(TREE, "tools"))
sys.path.insert(0, os.path.join(TREE, "tools", "texts"))
import check_clashes  # noqa: E402

TRANSIT = {"compose": "transit", "parts": [{"rule": "transit-aspect"}]}
LUNAR_PA = {"compose": "return", "parts": [{"rule": "return-aspect"}]}
LUNAR_PAR = {"compose": "return", "parts": [{"rule": "return-radix"}]}
LUNAR_PH = {"compose": "return", "parts": [{"rule": "point-house"}]}
SYNASTRY = {"compose": "synastry", "parts": [{"rule": "synastry-aspect"}]}
COMBIN = {"compose": "combination", "parts": [{"rule": "point-sign-house"}]}

# (base, language, key, body, the words the clash names or None for a clean section)
CASES = [
    # opposed qualities of one subject
    (COMBIN, "en", "3.11.2", "Thinking is slow and thorough, and knowledge becomes capital. "
     "The mind is light and quick.", "slow"),
    (COMBIN, "ru", "3.11.2", "Мысль медленна и основательна. Ум лёгок и быстр, и человек "
     "живёт идеями.", "медленн"),
    (COMBIN, "en", "4.6.5", "Love is steady. Passions are changeable and playful.", "steady"),
    (COMBIN, "ru", "4.6.5", "Любовь ровна. Увлечения переменчивы и игривы.", "ровн"),
    (COMBIN, "en", "3.3.3", "A quick mind and a slow, careful hand at the desk.", None),
    (COMBIN, "en", "5.1.1", "Quick to anger and slow to forgive, but the mind is clear.", None),
    (COMBIN, "ru", "3.3.3", "Быстрый ум и медленная, точная рука.", None),
    # fast time words on slow bodies, in transits and returns
    (LUNAR_PA, "en", "7.060.10", "A sextile favours short trips, quick calls and friendly "
     "requests.", "short trips"),
    (LUNAR_PA, "ru", "7.060.10", "Секстиль благоволит коротким поездкам и быстрым звонкам.",
     "коротким поездкам"),
    (LUNAR_PA, "en", "3.060.10", "A sextile favours short trips and quick calls.", None),
    (LUNAR_PAR, "en", "3.060.6", "Jupiter favours short trips this month.", "short trips"),
    (LUNAR_PAR, "en", "6.060.3", "Mercury favours short trips this month.", None),
    (TRANSIT, "en", "1.090.7", "Within hours the pressure lifts.", "within hours"),
    (TRANSIT, "en", "7.090.1", "Within hours the pressure lifts.", None),
    (LUNAR_PH, "en", "7.3", "Saturn in the third slows short trips.", None),
    (SYNASTRY, "en", "9.060.8", "A harsh word is washed away by evening.", None),
    # slow time words on the Moon's transit
    (TRANSIT, "en", "1.120.2", "The mood holds for months.", "for months"),
    (TRANSIT, "ru", "1.120.2", "Настроение держится месяцами.", "месяцами"),
    (TRANSIT, "en", "1.120.7", "The work holds for months.", None),
    # a body compared with itself
    (TRANSIT, "en", "6.000.6", "A long meeting of two rhythms: the slower one sets the tempo.",
     "two rhythms"),
    (TRANSIT, "ru", "6.000.6", "Долгая встреча, и темп задаёт более медленный.",
     "темп задаёт более медленный"),
    (TRANSIT, "en", "1.000.6", "A long meeting of two rhythms: the slower one sets the tempo.",
     None),
    (TRANSIT, "ru", "5.000.5", "Помните, что более медленный темп партнёра — не отказ.", None),
    (SYNASTRY, "en", "4.000.4", "The faster one leads the dance.", "faster one"),
]


class Clashes(unittest.TestCase):
    def test_cases(self):
        for base, lang, key, body, words in CASES:
            with self.subTest(key=key, lang=lang, body=body[:40]):
                found = check_clashes.clashes(base, lang, key, body)
                if words is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(words.lower(), found[0].lower())

    def test_enforced_bases_are_clean(self):
        found = check_clashes.find(os.path.join(TREE, "tools", "texts"),
                                   check_clashes.ENFORCED)
        self.assertEqual(set(found), check_clashes.ENFORCED)
        for name in sorted(found):
            self.assertEqual(found[name][:5], [], name)

    def test_a_clash_of_an_enforced_base_is_a_problem_the_rest_notes(self):
        problems, notes = [], []
        real = check_clashes.find
        check_clashes.find = lambda texts: {
            "transit-love": [("en", "6.000.6", "t", "a body compared with itself")],
            "combin": [("ru", "3.11.2", "t", "opposed qualities"),
                       ("en", "3.11.2", "t", "opposed qualities")],
            "aspect": []}
        try:
            check_clashes.check("unused", lambda w, x: problems.append((w, x)), notes.append)
        finally:
            check_clashes.find = real
        self.assertEqual(problems, [("transit-love/en [6.000.6]", "a body compared with itself")])
        self.assertEqual(len(notes), 1)
        self.assertIn("combin: 2 clash(es)", notes[0])


if __name__ == "__main__":
    unittest.main()
