#!/usr/bin/env python3
"""Tests of tools/make_texts.py and tools/check_texts.py on the small fixture bases of
tests/fixtures/texts: mini (twelve short sections of the Sun in the signs, both languages) and
rising (the Sun in Aries with each rising sign, in a base whose sections stand in groups).

Each fault case copies the fixture into a scratch folder, spoils one thing, and expects the
checker to name it; the untouched fixture must pass.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TREE = os.path.dirname(os.path.dirname(HERE))
TOOLS = os.path.join(TREE, "tools")
FIXTURE = os.path.join(TREE, "tests", "fixtures", "texts")
sys.path.insert(0, TOOLS)
import textbase  # noqa: E402

sys.path.insert(0, os.path.join(TOOLS, "texts"))
import check_pairs  # noqa: E402
import check_angles  # noqa: E402

RU = os.path.join("mini", "ru", "sun.txt")
EN = os.path.join("mini", "en", "sun.txt")
RU_OUT = os.path.join("Txt", "Mini", "mini.txt")
EN_OUT = os.path.join("Txt", "Mini", "mini-e.txt")
RISING_JSON = os.path.join("rising", "base.json")
RISING_RU_OUT = os.path.join("Txt", "Mini", "rising.txt")
RISING_EN_OUT = os.path.join("Txt", "Mini", "rising-e.txt")


class Scratch:
    """A copy of the fixture texts and a data folder made from them."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="texts_")
        self.texts = os.path.join(self.dir, "texts")
        self.data = os.path.join(self.dir, "data")
        shutil.copytree(FIXTURE, self.texts)

    def close(self):
        shutil.rmtree(self.dir)

    def edit(self, rel, old, new):
        path = os.path.join(self.texts, rel)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        assert old in text, (rel, old)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new, 1))

    def make(self):
        return subprocess.run([sys.executable, os.path.join(TOOLS, "make_texts.py"),
                               "--texts", self.texts, "--data", self.data],
                              capture_output=True, text=True)

    def check(self):
        r = subprocess.run([sys.executable, os.path.join(TOOLS, "check_texts.py"),
                            "--texts", self.texts, "--data", self.data],
                           capture_output=True, text=True)
        return r.returncode, r.stdout + r.stderr

    def read_out(self, rel):
        with open(os.path.join(self.data, rel), "rb") as f:
            return f.read()

    def write_out(self, rel, data):
        with open(os.path.join(self.data, rel), "wb") as f:
            f.write(data)


def expect_reported(test, spoil, expected):
    """Spoils a fresh copy of the fixture with `spoil` (given the Scratch) and expects the
    checker to fail naming `expected`."""
    s = Scratch()
    try:
        spoil(s)
        code, out = s.check()
        test.assertEqual(code, 1, out)
        test.assertIn(expected, out)
    finally:
        s.close()


class FixtureBase(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()

    def tearDown(self):
        self.s.close()

    def expect_make_refused(self, expected, out_rel):
        """The generator fails naming `expected` and writes no file `out_rel`."""
        r = self.s.make()
        self.assertNotEqual(r.returncode, 0)
        self.assertIn(expected, r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.s.data, out_rel)))


class MakeTexts(FixtureBase):
    def test_clean_fixture_passes_and_is_deterministic(self):
        self.assertEqual(self.s.make().returncode, 0)
        first = self.s.read_out(RU_OUT), self.s.read_out(EN_OUT)
        self.assertEqual(self.s.make().returncode, 0)
        self.assertEqual(first, (self.s.read_out(RU_OUT), self.s.read_out(EN_OUT)))
        code, out = self.s.check()
        self.assertEqual(code, 0, out)

    def test_file_layout(self):
        self.s.make()
        data = self.s.read_out(RU_OUT)
        text = data.decode("cp1251")
        lines = text.split("\r\n")
        self.assertEqual(lines[0], "/ Малая проверочная база")
        self.assertNotIn("\n", text.replace("\r\n", ""))
        headers = [l for l in lines if l.startswith("[")]
        # Sections in key order whatever the key's form; the letter form stays as written.
        self.assertEqual(headers[:4], ["[1.1] Солнце в Овне", "[1.2] Солнце в Тельце",
                                       "[SU GE] Солнце в Близнецах", "[1.4] Солнце в Раке"])
        self.assertEqual(len(headers), 12)
        # Source comments are not carried over.
        self.assertNotIn("Проверочные тексты", text)

    def test_paragraph_lines_are_joined(self):
        self.s.edit(RU, "Смелый старт, азарт и желание",
                    "Смелый старт,\n   азарт и желание")
        self.s.edit(RU, "где ещё пусто.", "где ещё пусто.\n\nВторой абзац про Овна тут.")
        self.s.make()
        text = self.s.read_out(RU_OUT).decode("cp1251").split("\r\n")
        i = text.index("[1.1] Солнце в Овне")
        self.assertEqual(text[i + 1], "Смелый старт, азарт и желание первым войти туда, "
                                      "где ещё пусто.")
        self.assertEqual(text[i + 2], "Второй абзац про Овна тут.")
        self.assertEqual(text[i + 3], "")

    def test_character_without_cp1251_form_stops_the_base(self):
        self.s.edit(EN, "Generous warmth", "Generous warmth \u2192 naïveté")
        self.expect_make_refused("U+2192", EN_OUT)


class CheckTextsFaults(FixtureBase):
    # (what, file, old text, new text, expected words in the report)
    SOURCE_FAULTS = [
        ("missing key", RU, "[1.5] Солнце во Льве", "[1.13] Солнце во Льве",
         "no section for key [1.5]"),
        ("key no reader looks up", EN, "[1.5] Sun in Leo", "[1.5] Sun in Leo\nWarm.\n\n"
         "[17.5] Skyship in Leo", "[17.5]: key no reader looks up"),
        ("letter key with a number form the readers refuse", RU, "[1.6] Солнце в Деве",
         "[1.VI] Солнце в Деве", "key the readers cannot parse"),
        ("two sections for one key", EN, "[1.12] Sun in Pisces",
         "[SU PI] Sun in Pisces\nA second reading of the sign that no reader reaches.\n\n"
         "[1.12] Sun in Pisces", "a reader never reaches it"),
        ("duplicate body", EN, "Patience, simple pleasures and a stubbornness nothing can shift.",
         "A bold start, a taste for challenge and the urge to be first in.",
         "same body as Txt/Mini/mini-e.txt [1.1]"),
        ("equal once names are masked", RU,
         "Любопытство, быстрый ум и разговоры обо всём на свете подряд.",
         "Терпение Близнецов, вкус к простым радостям и упорство, которое не сдвинуть.",
         "once the names are masked"),
        ("equal once names are masked, English forms", EN,
         "Precision, usefulness, order in work and worry over small things.",
         "Generous warmth, a sense of theatre and the need of every Virgoan to be seen.",
         "once the names are masked"),
        ("sentence repeated with the names changed", EN,
         "Compassion, imagination and blurred edges between self and world.",
         "Compassion above all things, and always. Diplomacy, a sense of proportion and a "
         "partner to measure every Pisces by.", "sentence also in"),
        ("a rewrite of another section", RU,
         "Сострадание, воображение и размытые границы между собой и миром.",
         "Сострадание, дальние дороги, вера в смысл и щедрый, иногда бестактный энтузиазм.",
         "word runs are also in"),
        ("placeholder", EN, "Long roads", "TODO long roads", "placeholder 'TODO'"),
        ("Russian placeholder", RU, "Дальние дороги", "Заглушка: дальние дороги",
         "placeholder"),
        ("leftover braces", RU, "Точность, польза", "Точность {sign}, польза",
         "leftover braces"),
        ("leftover percent", EN, "Deep feeling", "Deep feeling 100%", "leftover %"),
        ("English words in the Russian file", RU, "Сострадание, воображение",
         "Сострадание, imagination, воображение", "Latin letters in the Russian text"),
        ("Russian in the English file", EN, "Independence, friendship",
         "Independence, дружба, friendship", "Cyrillic letters in the English text"),
        ("a word without the ё another text writes", RU,
         "Сострадание, воображение и размытые границы между собой и миром.",
         "Сострадание, воображение и размытые границы, а партнера ищут среди мечтателей.",
         "'партнера' without ё, written 'партнёра' elsewhere"),
        ("body below the minimum length", RU,
         "Долгое восхождение, дисциплина и ответственность за других.",
         "Долгое восхождение без конца и края.", "below the minimum 40"),
        ("empty body", EN, "A long climb, discipline and responsibility carried for others.\n",
         "", "[1.10]: empty body"),
    ]

    def test_each_fault_is_reported(self):
        for what, rel, old, new, expected in self.SOURCE_FAULTS:
            with self.subTest(what):
                def spoil(s):
                    s.edit(rel, old, new)
                    s.make()
                expect_reported(self, spoil, expected)

    def test_byte_outside_cp1251_is_reported(self):
        self.s.make()
        data = self.s.read_out(RU_OUT)
        self.s.write_out(RU_OUT, data.replace("Смелый".encode("cp1251"),
                                              b"\x98" + "мелый".encode("cp1251")))
        code, out = self.s.check()
        self.assertEqual(code, 1)
        self.assertIn("byte 0x98", out)

    def test_hand_edited_file_is_stale(self):
        self.s.make()
        data = self.s.read_out(EN_OUT)
        self.s.write_out(EN_OUT, data.replace(b"bold start", b"brave start"))
        code, out = self.s.check()
        self.assertEqual(code, 1)
        self.assertIn("differs from its sources", out)

    def test_lf_line_ends_are_reported(self):
        self.s.make()
        self.s.write_out(EN_OUT, self.s.read_out(EN_OUT).replace(b"\r\n", b"\n"))
        code, out = self.s.check()
        self.assertIn("lines must end in CR LF", out)

    def test_missing_file_and_missing_language(self):
        self.s.make()
        os.remove(os.path.join(self.s.data, EN_OUT))
        shutil.rmtree(os.path.join(self.s.texts, "mini", "ru"))
        code, out = self.s.check()
        self.assertEqual(code, 1)
        self.assertIn("mini-e.txt: missing", out)
        self.assertIn("no sources for language 'ru'", out)

    def test_roman_house_numbers_are_allowed_in_russian(self):
        self.s.edit(RU, "Смелый старт,", "Смелый старт в I и XII доме,")
        self.s.make()
        code, out = self.s.check()
        self.assertEqual(code, 0, out)

    def test_pending_keys_are_skipped_but_counted(self):
        self.s.make()
        code, out = self.s.check()
        self.assertEqual(code, 0, out)
        self.assertIn("180 sections of point-sign not written yet", out)


class GroupLines(FixtureBase):
    def lines(self, rel):
        return self.s.read_out(rel).decode("cp1251").split("\r\n")

    def test_each_group_line_stands_before_its_first_section(self):
        self.assertEqual(self.s.make().returncode, 0)
        for rel, groups in ((RISING_RU_OUT, ["{(Солнце в Овне)}", "{(Солнце в Тельце)}"]),
                            (RISING_EN_OUT, ["{(Sun in Aries)}", "{(Sun in Taurus)}"])):
            lines = self.lines(rel)
            self.assertEqual([l for l in lines if l.startswith("{")], groups)
            for group, first in zip(groups, ("[1.1] ", "[2.1] ")):
                header = next(i for i, l in enumerate(lines) if l.startswith(first))
                self.assertEqual(lines[header - 2:header], [group, ""])
        code, out = self.s.check()
        self.assertEqual(code, 0, out)

    def test_group_line_ends_the_section_before_it(self):
        self.s.make()
        groups = []
        sections = textbase.read_base_file(self.s.read_out(RISING_EN_OUT), groups)
        last_of_aries = textbase.find_section(sections, "point", (1, 12))
        self.assertEqual(last_of_aries[1], ["A quiet face over a bonfire."])
        self.assertEqual(groups[0], "(Sun in Aries)")
        self.assertEqual(groups[-1], "(Sun in Taurus)")

    def test_misplaced_groups_are_reported(self):
        # (what, language file, old line, new line, expected words in the report)
        cases = [
            ("a section under another sign's group", RISING_EN_OUT, "[2.1] Ascendant in Aries",
             "{(Sun in Aries)}\r\n[2.1] Ascendant in Aries",
             "[2.1]: stands under the group {(Sun in Aries)}, not {(Sun in Taurus)}"),
            ("sections before any group line", RISING_RU_OUT, "{(Солнце в Овне)}", "",
             "[1.1]: stands under no group line (wanted {(Солнце в Овне)})"),
            ("a group line without its closing brace", RISING_RU_OUT, "{(Солнце в Овне)}",
             "{(Солнце в Овне)", "stands under no group line"),
            ("a group broken by another", RISING_EN_OUT, "[1.7] Ascendant in Libra",
             "{(Sun in Taurus)}\r\n[2.1] Ascendant in Aries\r\nSteadiness first.\r\n"
             "{(Sun in Aries)}\r\n[1.7] Ascendant in Libra",
             "the group {(Sun in Aries)} comes back after another group"),
        ]
        for what, rel, old, new, expected in cases:
            with self.subTest(what):
                def spoil(s):
                    s.make()
                    data = s.read_out(rel)
                    spoiled = data.replace(old.encode("cp1251"), new.encode("cp1251"), 1)
                    self.assertNotEqual(data, spoiled)
                    s.write_out(rel, spoiled)
                expect_reported(self, spoil, expected)

    def test_group_titles_must_cover_every_sun_sign(self):
        self.s.edit(RISING_JSON, '"(Sun in Pisces)"]', ']')
        self.s.edit(RISING_JSON, '"(Sun in Aquarius)",', '"(Sun in Aquarius)"')
        self.expect_make_refused("needs 12 titles for 'en'", RISING_EN_OUT)

    def test_group_title_in_the_wrong_script(self):
        self.s.edit(RISING_JSON, '"(Солнце в Раке)"', '"(Sun in Cancer)"')
        self.s.make()
        code, out = self.s.check()
        self.assertEqual(code, 1)
        self.assertIn("the group title {(Sun in Cancer)} is not in the file's language", out)


class ReaderKeys(unittest.TestCase):
    def test_point_keys(self):
        cases = [("SU 5]", (1, 5)), ("1.5]", (1, 5)), ("MC 10]", (36, 10)), ("SU AR]", (1, 1)),
                 ("SU CP]", (1, 4)), ("AS CA]", (27, 10)), (" 3. 7]", (3, 7)),
                 ("101.12]", (101, 12)), ("1.AR]", None), ("XX AR]", None), ("SU  AR]", None),
                 ("1.5", None), ("0.5]", None)]
        for key, expected in cases:
            with self.subTest(key):
                self.assertEqual(textbase.parse_pln_key(key), expected)

    def test_aspect_keys(self):
        cases = [("1.120.2]", (1, 10, 2)), ("1.4.2]", (1, 4, 2)), ("1.1200.2]", None),
                 ("1.8.110]", (1, 8, 36)), ("1. 36.2]", (1, 3, 2)), ("1.100.2]", None),
                 ("SU TRI MO]", (1, 10, 2)), ("SU  TRI MO]", None), ("SU XYZ MO]", None)]
        for key, expected in cases:
            with self.subTest(key):
                self.assertEqual(textbase.parse_asp_key(key), expected)

    def test_ruler_keys_read_by_position(self):
        # the house in characters 3-4 of the header, the ruler's house in 7-8, whatever stands
        # between them
        cases = [("  2  10] Ruler", (2, 10)), (" 10   1] Ruler", (10, 1)), ("H 2 H10]", (2, 10)),
                 (" 12  12]", (12, 12)), ("2.10] x", None), ("  0   3] x", None),
                 ("  2 10] x", None)]
        for key, expected in cases:
            with self.subTest(key):
                self.assertEqual(textbase.parse_ruler_key(key), expected)
        self.assertEqual(len(textbase.KEY_RULES["house-ruler"][1]), 144)

    def test_numbered_keys_read_in_characters_2_3(self):
        # the Moon-in-sign window takes a whole number there; the texts of the day want the
        # number as two digits with a leading zero
        cases = [("07] The seventh day", (7,), (7,)), (" 7] x", (7,), None),
                 ("7 ] x", (7,), None), ("12]", (12,), (12,)), ("30] x", (30,), (30,)),
                 ("7] x", None, None), ("00] x", None, None), ("-1] x", None, None),
                 ("1.1] x", None, None), ("107] x", (10,), (10,))]
        for key, sign, day in cases:
            with self.subTest(key):
                self.assertEqual(textbase.parse_sign_number_key(key), sign)
                self.assertEqual(textbase.parse_day_number_key(key), day)
        self.assertEqual([len(textbase.KEY_RULES[r][1]) for r in
                          ("moon-sign", "moon-day", "sun-year", "sun-month", "sun-month-day")],
                         [12, 30, 32, 13, 30])

    def test_comb_keys(self):
        cases = [("1.5.12]", (1, 5, 12)), (" 2. 3. 4]", (2, 3, 4)), ("1.5]", None),
                 ("1.0.3]", None)]
        for key, expected in cases:
            with self.subTest(key):
                self.assertEqual(textbase.parse_comb_key(key), expected)

    def test_number_keys(self):
        # the planets' and the signs' texts: the key trimmed, a whole number
        cases = [("3]", (3,)), (" 12 ] Pisces", (12,)), ("3x]", None), ("0]", None),
                 ("1.5]", None), ("]", None), ("7", None)]
        for key, expected in cases:
            with self.subTest(key):
                self.assertEqual(textbase.parse_number_key(key), expected)

    def test_reader_takes_the_first_matching_section(self):
        data = ("/ base\r\n[2.1] a\r\n  first\r\n/ skipped\r\n\r\n[MO AR] b\r\nsecond\r\n"
                "[MO TA] c\r\nthird   \r\n").encode("cp1251")
        sections = textbase.read_base_file(data)
        self.assertEqual(textbase.find_section(sections, "point", (2, 1)),
                         ("[2.1] a", ["  first"]))
        self.assertEqual(textbase.find_section(sections, "point", (2, 2)),
                         ("[MO TA] c", ["third"]))
        self.assertIsNone(textbase.find_section(sections, "point", (2, 3)))


COMBIN_SOURCES = os.path.join(TREE, "tools", "texts", "combin")
COMBIN_FILES = {"ru": os.path.join(TREE, "data", "Txt", "combin.txt"),
                "en": os.path.join(TREE, "data", "Txt", "combin-e.txt")}


class CombinationBase(unittest.TestCase):
    """The composed base of a point in a sign and a house: which sentences belong to which
    keys, and the shipped files read as the reader reads them."""

    @classmethod
    def setUpClass(cls):
        cls.base = textbase.load_base(COMBIN_SOURCES)
        cls.bank = {lang: {k: s.paragraphs[0]
                           for k, s in textbase.read_comb_bank(cls.base, lang).items()}
                    for lang in textbase.LANGUAGES}
        cls.sections = {}
        cls.first = {}  # the section find_section finds for each key, looked up once
        for lang, path in COMBIN_FILES.items():
            with open(path, "rb") as f:
                cls.sections[lang] = textbase.read_base_file(f.read())
            first = cls.first[lang] = {}
            for header, body in cls.sections[lang]:
                first.setdefault(textbase.PARSERS["comb"](header[1:]), (header, body))

    def test_keys_belong_to_their_combinations(self):
        cases = [
            # Mars in Aries in the 1st: fire, a cardinal sign on an angle, the course of a
            # cardinal sign in the 1st, fire in the houses of self, its own house
            ((5, 1, 1), ["5.fire.1", "5 cardinal angular", "5.cardinal.1", "5 fire self",
                         "5 natural"]),
            ((5, 1, 6), ["5.fire.6", "5 cardinal cadent", "5.cardinal.6", "5 fire home",
                         "5 joy"]),  # Mars rejoices in the 6th
            ((5, 10, 8), ["5.earth.8", "5 cardinal succedent", "5.cardinal.8", "5 earth others",
                          "5 natural"]),
            ((1, 7, 3), ["1.air.3", "1 cardinal cadent", "1.cardinal.3", "1 air self"]),
            ((1, 1, 9), ["1.fire.9", "1 cardinal cadent", "1.cardinal.9", "1 fire others",
                         "1 joy"]),
            ((1, 5, 5), ["1.fire.5", "1 fixed succedent", "1.fixed.5", "1 fire home",
                         "1 natural"]),
            ((7, 6, 12), ["7.earth.12", "7 mutable cadent", "7.mutable.12", "7 earth world",
                          "7 joy"]),
            ((7, 10, 11), ["7.earth.11", "7 cardinal succedent", "7.cardinal.11",
                           "7 earth world", "7 natural"]),
            ((3, 12, 1), ["3.water.1", "3 mutable angular", "3.mutable.1", "3 water self",
                          "3 joy"]),
            ((2, 2, 3), ["2.earth.3", "2 fixed cadent", "2.fixed.3", "2 earth self", "2 joy"]),
            # the Node has no house of its own
            ((11, 11, 10), ["11.air.10", "11 fixed angular", "11.fixed.10", "11 air world"]),
            ((16, 8, 12), ["16.water.12", "16 fixed cadent", "16.fixed.12", "16 water world"]),
        ]
        for key, expected in cases:
            with self.subTest(key):
                self.assertEqual(textbase.combination_keys(*key), expected)

    def test_two_points_of_one_chart_share_no_sentence(self):
        """Every sentence names its point in its key, so a report that tells two points in one
        sign and house repeats nothing; and the sign is told by element and modality together,
        so no two keys of a point share a body."""
        for lang in textbase.LANGUAGES:
            owner = {}
            for key, text in self.bank[lang].items():
                point = int(key.replace(".", " ").split()[0])
                self.assertNotIn(text, owner, (lang, key))
                owner[text] = point
            for p in textbase.POINTS:
                bodies = set()
                for s in textbase.SIGNS:
                    for h in textbase.HOUSES:
                        found = self.first[lang].get((p, s, h))
                        self.assertIsNotNone(found, (lang, p, s, h))
                        body = " ".join(found[1])
                        self.assertNotIn(body, bodies, (lang, p, s, h))
                        bodies.add(body)
                        want = [self.bank[lang][k] for k in textbase.combination_keys(p, s, h)]
                        self.assertEqual(body, " ".join(want), (lang, p, s, h))

    def test_titles_name_the_point_sign_and_house(self):
        cases = [("en", (5, 5, 10), "Mars in Leo in the 10th house"),
                 ("ru", (5, 5, 10), "Марс во Льве в X доме"),
                 ("en", (1, 7, 1), "Sun in Libra in the 1st house"),
                 ("ru", (2, 3, 12), "Луна в Близнецах в XII доме")]
        for lang, key, title in cases:
            with self.subTest(title):
                header, _ = textbase.find_section(self.sections[lang], "comb", key)
                self.assertEqual(header, "[%d.%d.%d] %s" % (key + (title,)))


def expect_faults(case, cases):
    """Each (old, new, tool, expected): on a fresh scratch base, the English bank's `old` made
    `new`, and `tool` fails naming `expected` (check_texts.py after a make that succeeds)."""
    for old, new, tool, expected in cases:
        with case.subTest(expected):
            case.tearDown()
            case.setUp()
            case.edit("en", old, new)
            if tool == "check_texts.py":
                case.assertEqual(case.run_tool("make_texts.py").returncode, 0)
            r = case.run_tool(tool)
            case.assertNotEqual(r.returncode, 0)
            case.assertIn(expected, r.stdout + r.stderr)


class ScratchBank(unittest.TestCase):
    """A composed base copied into a scratch folder (self.dir, self.texts, self.data), its
    English and Russian bank files in self.bank, made and checked there."""

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_tool(self, tool):
        return subprocess.run([sys.executable, os.path.join(TOOLS, tool), "--texts", self.texts,
                               "--data", self.data], capture_output=True, text=True)

    def edit(self, lang, old, new):
        with open(self.bank[lang], encoding="utf-8") as f:
            text = f.read()
        self.assertIn(old, text)
        with open(self.bank[lang], "w", encoding="utf-8") as f:
            f.write(text.replace(old, new, 1))


ASPECT_SOURCES = os.path.join(TREE, "tools", "texts", "aspect")
ASC_MC = "27-ascendant.txt"


class AspectBase(ScratchBank):
    """The composed aspect base: the keys the orbs allow, and a scratch base holding the shipped
    bank of the Ascendant and the MC only (every other first point pending)."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="aspects_")
        self.texts = os.path.join(self.dir, "texts")
        self.data = os.path.join(self.dir, "data")
        folder = os.path.join(self.texts, "aspect")
        for lang in textbase.LANGUAGES:
            os.makedirs(os.path.join(folder, lang))
            shutil.copy(os.path.join(ASPECT_SOURCES, lang, ASC_MC), os.path.join(folder, lang))
        with open(os.path.join(ASPECT_SOURCES, "base.json"), encoding="utf-8") as f:
            base = json.load(f)
        base["parts"][0]["pending"] = list(range(1, 17))
        with open(os.path.join(folder, "base.json"), "w", encoding="utf-8") as f:
            json.dump(base, f, ensure_ascii=False)
        self.bank = {lang: os.path.join(folder, lang, ASC_MC) for lang in textbase.LANGUAGES}

    def bank_text(self, lang, key):
        with open(self.bank[lang], encoding="utf-8") as f:
            lines = f.read().split("\n")
        i = lines.index("[%s]" % key)
        return lines[i + 1]

    def test_keys_are_the_aspects_the_orbs_allow(self):
        keys = set(textbase.aspect_keys())
        self.assertEqual(len(keys), 2100)
        cases = [((1, 1, 3), True), ((1, 2, 3), False),      # Mercury: only on the Sun
                 ((1, 5, 4), True), ((1, 6, 4), False),      # Venus: up to the semisquare
                 ((3, 7, 4), True), ((3, 8, 4), False),      # Mercury-Venus: up to 72 degrees
                 ((11, 14, 12), True), ((11, 1, 12), False),  # the Nodes: opposite only
                 ((2, 1, 3), True), ((16, 13, 36), True), ((27, 8, 36), True),
                 ((3, 1, 1), False), ((36, 8, 27), False)]   # the first point is the lower
        for key, present in cases:
            with self.subTest(key):
                self.assertEqual(key in keys, present)

    def test_every_key_text_parses_back_as_the_reader_reads_it(self):
        for p1, a, p2 in textbase.aspect_keys():
            text = textbase.aspect_key_text(p1, textbase.ASPECT_ANGLES[a - 1], p2)
            self.assertEqual(textbase.parse_asp_key(text + "]"), (p1, a, p2), text)
        self.assertEqual(textbase.aspect_key_text(27, 90, 36), "27.090.110")
        self.assertEqual(textbase.aspect_key_text(5, 0, 27), "5.000.101")

    def test_sections_are_composed_from_the_bank(self):
        r = self.run_tool("make_texts.py")
        self.assertEqual(r.returncode, 0, r.stderr)
        r = self.run_tool("check_texts.py")
        # one family paragraph serves five squares, oppositions ...: not a rewrite
        self.assertEqual(r.returncode, 0, r.stdout)
        for lang, out, title in (("en", "Txt/Tormac/aspect-e.txt", "Ascendant square Midheaven"),
                                 ("ru", "Txt/Tormac/aspect.txt",
                                  "Асцендент в квадрате к Середине неба")):
            with open(os.path.join(self.data, out), "rb") as f:
                sections = textbase.read_base_file(f.read())
            self.assertEqual(len(sections), 14)
            # a major aspect between two angles: its own paragraph, no aspect sentence
            header, body = textbase.find_section(sections, "aspect", (27, 8, 36))
            self.assertEqual(header, "[27.090.110] " + title)
            self.assertEqual(body, [self.bank_text(lang, "27.110 tense")])
            for a, kind in ((1, "fused"), (6, "sextile"), (10, "flowing"), (14, "opposition")):
                _, major = textbase.find_section(sections, "aspect", (27, a, 36))
                self.assertEqual(major, [self.bank_text(lang, "27.110 " + kind)], kind)
            # a minor one: the family's paragraph and the aspect's sentence
            _, semisquare = textbase.find_section(sections, "aspect", (27, 5, 36))
            self.assertEqual(semisquare, [self.bank_text(lang, "27.110 tense") + " " +
                                          self.bank_text(lang, "27 045")])
            _, quintile = textbase.find_section(sections, "aspect", (27, 7, 36))
            self.assertTrue(quintile[0].startswith(self.bank_text(lang, "27.110 flowing") + " "))

    def test_bank_faults_are_named(self):
        sentence = self.bank_text("en", "27 045")
        cases = [
            # a bank sentence copied into a paragraph is a repeat, names masked or not
            ("Privacy is hard to keep,", sentence + " Privacy is hard to keep,",
             "check_texts.py", "sentence also in"),
            ("The person and the role are one.", "Short.\n\n[27.110 fused]\n",
             "make_texts.py", "written twice"),
            ("[27.110 tense]", "[27.110 tensed]", "make_texts.py", "is neither"),
            ("[27.110 tense]", "[1.3 tense]\nNo.\n\n[27.110 tense]", "make_texts.py",
             "is no pair whose tense aspects can occur"),
        ]
        expect_faults(self, cases)

    def test_paragraph_outside_its_word_range(self):
        self.edit("ru", self.bank_text("ru", "27.110 fused"),
                  "Человек и роль слиты, и частную жизнь сохранить трудно.")
        self.assertEqual(self.run_tool("make_texts.py").returncode, 0)
        r = self.run_tool("check_texts.py")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("paragraph of 9 words, outside 30-80", r.stdout)


class ShippedAspectBase(unittest.TestCase):
    """The shipped aspect base: each major aspect of a pair is its own text, and no aspect
    sentence leaves its second point unnamed."""

    @classmethod
    def setUpClass(cls):
        cls.sections = {}
        for lang, name in (("ru", "aspect.txt"), ("en", "aspect-e.txt")):
            with open(os.path.join(TREE, "data", "Txt", "Tormac", name), "rb") as f:
                cls.sections[lang] = {textbase.parse_asp_key(h[1:]): " ".join(b)
                                      for h, b in textbase.read_base_file(f.read())}

    def test_major_aspects_of_the_planets_and_angles_differ(self):
        majors = textbase.PAIR_POINTS
        for lang, bodies in self.sections.items():
            told = 0
            for p1 in majors:
                for p2 in majors:
                    texts = [bodies[(p1, a, p2)] for a in (1, 6, 8, 10, 14)
                             if (p1, a, p2) in bodies]
                    self.assertEqual(len(set(texts)), len(texts), (lang, p1, p2))
                    told += len(texts)
            self.assertGreater(told, 300, lang)
            # the Sun sextile and trine the Moon share no sentence
            sextile, trine = bodies[(1, 6, 2)], bodies[(1, 10, 2)]
            self.assertFalse(set(sextile.split(". ")) & set(trine.split(". ")), lang)

    def test_the_second_point_is_named_not_left_as_a_contact(self):
        # the aspect sentences close a paragraph of any pair: none says "this contact"
        vague = {"en": ("this contact", "this meeting"), "ru": ("эту тему", "этой теме",
                                                               "эта тема", "этой темы")}
        base = textbase.load_base(ASPECT_SOURCES)
        for lang, bodies in self.sections.items():
            _, sentences = textbase.read_bank(base, lang)
            for key, sentence in sentences.items():
                for v in vague[lang]:
                    self.assertNotIn(v, sentence.paragraphs[0].lower(), (lang, key))
            for key, body in bodies.items():
                self.assertNotIn("%(", body, (lang, key))
        en = self.sections["en"]
        cases = [((1, 3, 2), "At a decile the Sun treats the Moon as"),
                 ((1, 3, 11), "At a decile the Sun treats the North Node as"),
                 ((5, 13, 27), "Mars and the Ascendant")]
        for key, text in cases:
            self.assertIn(text, en[key], key)


class NatalReportMeasure(unittest.TestCase):
    """The repeat measure of tools/texts/check_natal.py on a small report: a sentence of four
    words or more printed twice counts, headings and short phrases do not, and the star
    conjunctions and the degrees' texts are measured apart."""

    def test_repeats_of_a_report(self):
        sys.path.insert(0, os.path.join(TOOLS, "texts"))
        import check_natal
        lines = ["NATAL CHART", "Name", "Born", "City", "",
                 "I HOUSE", "* Sun in Leo in the 1st house",
                 "The will shines in public. Pride needs an audience.",
                 "SUN", "* Sun trine Moon", "Pride needs an audience. Yes, indeed.",
                 "* Conjunction: Regulus - Sun (orb 0°10'), ",
                 "A royal star of the first magnitude. A royal star of the first magnitude.",
                 "Degree 6 of Leo", "A lion rests in the shade of a rock.",
                 "Degree 6 of Leo", "A lion rests in the shade of a rock.",
                 "* Sun in Leo in the 1st house"]
        total, repeats = check_natal.report_repeats(lines)
        self.assertEqual(total, 3)  # "Yes, indeed." is short; headings do not count
        self.assertEqual(repeats, [("Pride needs an audience.", 2)])
        self.assertEqual(check_natal.report_repeats(lines, "stars")[1],
                         [("A royal star of the first magnitude.", 2)])
        self.assertEqual(check_natal.report_repeats(lines, "degrees")[1],
                         [("A lion rests in the shade of a rock.", 2)])

    def test_star_texts_equal_once_the_name_is_masked(self):
        sys.path.insert(0, os.path.join(TOOLS, "texts"))
        import check_natal
        text = "\r\n".join(["[]", "/ stars", "[1] Alpha",
                             "Alpha, 1 Ori, is a star of magnitude 2.1. Alpha burns red.",
                             "[2] Beta", "Beta, 2 Ori, is a star of magnitude 3.4. Beta burns red.",
                             "[3] Gamma", "Gamma, 3 Ori, is a star. Gamma burns white.", ""])
        self.assertEqual(check_natal.masked_equal_stars(text), [("Alpha", "Beta")])

    def test_star_facts_against_the_catalogue(self):
        """A text names its star's magnitude and colour as the catalogue's record of its key
        has them: the name record on a double's faint companion (Gacrux on HR 4764) shows."""
        sys.path.insert(0, os.path.join(TOOLS, "texts"))
        import check_natal
        records = {4763: dict(hr=4763, mag=1.63, spectrum="M3.5III"),
                   4764: dict(hr=4764, mag=6.42, spectrum="A3V"),
                   2040: dict(hr=2040, mag=3.12, spectrum="K2III"),
                   3207: dict(hr=3207, mag=1.78, spectrum="WC8+O9I"),
                   2061: dict(hr=2061, mag=0.50, spectrum="M1-2Ia-Iab")}
        cases = [
            ("en", "[4763] Gacrux\r\nGacrux, Gamma Crucis, is a red giant of magnitude 1.6.", []),
            ("en", "[4764] Gacrux\r\nGacrux, Gamma Crucis, is a red giant of magnitude 1.6.",
             ["says magnitude 1.6", "calls it red"]),
            ("en", "[4763] Gacrux\r\nGacrux, Gamma Crucis, is a white star of magnitude zero.",
             ["says magnitude zero", "calls it white"]),
            ("en", "[4763] Gacrux\r\nGacrux is an inconspicuous sixth-magnitude star.",
             ["says sixth-magnitude"]),
            # the designation names no colour; a Wolf-Rayet star is blue
            ("ru", "[2040] Вазн\r\nВазн — бета Голубя, оранжевый гигант 3,1 величины.", []),
            ("ru", "[3207] Регор\r\nРегор — гамма-2 Паруса, голубая звезда 1,8 величины.", []),
            ("ru", "[3207] Регор\r\nРегор — гамма-2 Паруса, красная звезда 1,8 величины.",
             ["calls it красн"]),
            # a range of magnitudes holds the catalogue's
            ("ru", "[2061] Бетельгейзе\r\nБетельгейзе — красный сверхгигант. Ее блеск меняется "
                   "от нулевой до второй величины.", []),
            ("ru", "[2061] Бетельгейзе\r\nБетельгейзе — красный сверхгигант третьей величины.",
             ["says третьей величины"]),
        ]
        for lang, text, expected in cases:
            with self.subTest(text=text):
                found = check_natal.star_fact_problems("[]\r\n\r\n" + text + "\r\n", lang,
                                                       records)
                self.assertEqual(len(found), len(expected), found)
                for (_title, problem), want in zip(found, expected):
                    self.assertIn(want, problem)


class StarBankVariants(unittest.TestCase):
    """The composed star sections take a shared bank paragraph's variants in turn along the
    zodiac, and two stars of one constellation in one sign never read alike."""

    def star(self, hr, lon, lat=5.0, const="Tau", mag=3.5, spectrum="K0III"):
        return dict(key=str(hr), stars=[dict(hr=hr, lon=lon, lat=lat, const=const, mag=mag,
                                             spectrum=spectrum)])

    def test_neighbours_take_different_variants(self):
        banks = {k: None for k in ["const Tau", "lat 1", "lat 1 2", "mag 3", "mag 3 2",
                                   "colour K", "colour K 2"]}
        # listed out of order: the turn follows the longitude, not the list
        entries = [self.star(3, 52.0), self.star(1, 50.0), self.star(2, 51.0),
                   self.star(4, 200.0, const="Leo")]
        choices = textbase.star_bank_choices(entries, banks)
        self.assertEqual([choices[k]["mag 3"] % 2 for k in "123"], [0, 1, 0])
        self.assertEqual(choices["4"]["mag 3"] % 2, 1)
        # the three Taurus stars of one sign differ in their latitude's or colour's wording
        # (the constellation has one, which a report tells once)
        signatures = {(choices[k]["lat 1"] % 2, choices[k]["colour K"] % 2) for k in "123"}
        self.assertEqual(len(signatures), 3)

    def test_shared_sentences_stand_apart_from_the_objects_own(self):
        """A composed section keeps every bank text a sentence of its own and the
        constellation's paragraph on a line of its own, so that a report can leave out what it
        has told; a Messier object's own paragraph follows its first sentence."""
        para = lambda text: textbase.Section("k", "", [text], "here")  # noqa: E731
        banks = {"mag 3": para("Such a star acts subtly."), "colour K": para("Orange heat."),
                 "lat 1": para("Near the planets' road."),
                 "const Tau": textbase.Section("const Tau", "Tauri; Taurus",
                                              ["The Bull's nature."], "here"),
                 "about M 1": para("Its own words.")}
        base = {"templates": {"en": {"star": "{name} ({designation}) shines at magnitude {mag}.",
                                     "place": "Place: {deg}°{min}' {sign}, {lat}° {side}.",
                                     "messier": "{code}, of magnitude {mag}, is {kind} in "
                                                "{const_nom}.",
                                     "place_object": "Its place is {deg}°{min}' {sign}."}},
                "kinds": {"en": {"remnant": "a supernova remnant"}}}
        star = dict(key="1", title={"en": "Alpha"},
                    stars=[dict(hr=1, lon=50.5, lat=5.0, const="Tau", mag=3.5,
                                spectrum="K0III", bayer=1, sup=0, flam=0)])
        self.assertEqual(textbase.compose_star(base, "en", star, banks), [
            "Alpha (Alpha Tauri) shines at magnitude 3.5. Such a star acts subtly. Orange heat.",
            "Place: 20°30' Taurus, 5.0° north. Near the planets' road.", "The Bull's nature."])
        m1 = dict(key="M 1", title={"en": ""},
                  messier=dict(code="M 1", name={"en": ""}, const="Tau", mag=8.4,
                               kind="remnant", lon=84.1, lat=-1.3))
        self.assertEqual(textbase.compose_star(base, "en", m1, banks), [
            "M 1, of magnitude 8.4, is a supernova remnant in Taurus. Its own words.",
            "The Bull's nature.", "Its place is 24°05' Gemini."])
        del banks["about M 1"]
        with self.assertRaises(textbase.SourceError):
            textbase.compose_star(base, "en", m1, banks)

    def test_a_variant_is_taken_modulo_the_variants_written(self):
        para = lambda text: textbase.Section("k", "", [text], "here")  # noqa: E731
        banks = {"mag 3": para("one"), "mag 3 2": para("two"), "mag 3 4": para("orphan")}
        self.assertEqual([textbase._bank(banks, "mag 3", {"mag 3": n}) for n in range(4)],
                         ["one", "two", "one", "two"])
        with self.assertRaises(textbase.SourceError):
            textbase._bank(banks, "mag 4")


RETURN_SOURCES = os.path.join(TOOLS, "texts")


class ReturnBases(unittest.TestCase):
    """The return bases: their keys, and a scratch copy of the shipped bank with the lunar and
    the solar house bases drawing on it."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="returns_")
        self.texts = os.path.join(self.dir, "texts")
        self.data = os.path.join(self.dir, "data")
        for name in ("returns", "lunar-hhr", "solar-hhr"):
            shutil.copytree(os.path.join(RETURN_SOURCES, name), os.path.join(self.texts, name))

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_tool(self, tool):
        return subprocess.run([sys.executable, os.path.join(TOOLS, tool), "--texts", self.texts,
                               "--data", self.data], capture_output=True, text=True)

    def bank(self, lang):
        return textbase.read_return_bank(os.path.join(self.texts, "returns"), lang)

    def edit_bank(self, lang, old, new):
        folder = os.path.join(self.texts, "returns", lang)
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            if old in text:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text.replace(old, new, 1))
                return
        self.fail("no %r in the %s bank" % (old, lang))

    def test_keys_of_the_readers(self):
        rules = textbase.KEY_RULES
        self.assertEqual(len(rules["return-cusp-house"][1]), 144)
        # the natal aspects without the Ascendant-MC pair: the reader walks first points 1..16
        self.assertEqual(len(rules["return-aspect"][1]), 2086)
        self.assertEqual(len(rules["return-radix"][1]), 3584)
        own, radix = set(rules["return-aspect"][1]), set(rules["return-radix"][1])
        cases = [((2, 1, 2), radix, True),      # the return's Moon on the natal Moon
                 ((10, 8, 1), radix, True),     # the return's Sun square natal Pluto
                 ((1, 8, 3), radix, True),      # any angle between the charts' Sun and Mercury
                 ((1, 8, 3), own, False), ((1, 1, 3), own, True),
                 ((16, 14, 36), own, True), ((27, 8, 36), own, False), ((2, 1, 27), radix, False)]
        for key, keys, present in cases:
            with self.subTest(key):
                self.assertEqual(key in keys, present)
        for rule in ("return-cusp-house", "return-aspect", "return-radix"):
            parse = textbase.PARSERS[rules[rule][0]]
            for key in rules[rule][1]:
                self.assertEqual(parse(textbase.return_key_text(rule, key) + "]"), key)

    def test_sections_are_composed_from_the_shared_bank(self):
        r = self.run_tool("make_texts.py")
        self.assertEqual(r.returncode, 0, r.stderr)
        r = self.run_tool("check_texts.py")
        self.assertEqual(r.returncode, 0, r.stdout)
        for lang, titles in (("ru", ("Куспид V дома Лунара в II доме радикса",
                                     "Куспид V дома Соляра в II доме радикса")),
                             ("en", ("Lunar 5th cusp in the natal 2nd house",
                                     "Solar 5th cusp in the natal 2nd house"))):
            bank = self.bank(lang)
            bodies = []
            # the month's cusp sentence and the year's, and two variants of the natal field
            parts = {"lunar": ("5 lunar house", "5.2 cusp", "2 field"),
                     "solar": ("5 solar house", "5.2 solar cusp", "2 field 2")}
            for kind, out, title in zip(("lunar", "solar"), ("Lunar/LHHR", "Solar/SHHR"), titles):
                name = out + ("-e" if lang == "en" else "") + ".txt"
                with open(os.path.join(self.data, "Txt", name), "rb") as f:
                    sections = textbase.read_base_file(f.read())
                self.assertEqual(len(sections), 144)
                header, body = textbase.find_section(sections, "point", (105, 2))
                self.assertEqual(header, "[105.2] " + title)
                self.assertEqual(body, [" ".join(bank[k].paragraphs[0] for k in parts[kind])])
                bodies.append(body)
            # the month and the year each have their frame
            self.assertNotEqual(bodies[0], bodies[1])

    def test_lunar_and_solar_sections_of_one_key_share_no_sentence(self):
        """The shipped house bases: a return cusp in a natal house and a return point in a
        return house tell the month and the year each in sentences of their own."""
        for lunar, solar in (("lunar-hhr", "solar-hhr"), ("lunar-ph", "solar-ph")):
            for lang in textbase.LANGUAGES:
                with self.subTest(lunar, lang=lang):
                    told = {}
                    for name in (lunar, solar):
                        base = textbase.load_base(os.path.join(RETURN_SOURCES, name))
                        told[name] = {s.key: set(check_pairs.SENTENCE_END.split(s.paragraphs[0]))
                                      for s in textbase.compose_returns(base, lang)}
                    self.assertEqual(set(told[lunar]), set(told[solar]))
                    shared = [k for k in told[lunar] if told[lunar][k] & told[solar][k]]
                    self.assertEqual(shared, [])

    def test_point_in_house_sections_name_their_point_and_house(self):
        """All three sentences of a return point in a return house speak of that key: the
        point's sentence names the house, the house's sentence the point."""
        cases = [("lunar-ph", "ru", "5.10", "X дом", "Марс"),
                 ("lunar-ph", "en", "5.10", "10th", "Mars"),
                 ("lunar-ph", "en", "2.1", "1st", "Moon"),
                 ("solar-ph", "ru", "13.12", "XII дом", "Чёрная Луна"),
                 ("solar-ph", "en", "11.4", "4th", "North Node")]
        for name, lang, key, house, point in cases:
            with self.subTest(name, lang=lang, key=key):
                base = textbase.load_base(os.path.join(RETURN_SOURCES, name))
                body = {s.key: s for s in textbase.compose_returns(base, lang)}[key].paragraphs[0]
                sentences = check_pairs.SENTENCE_END.split(body)
                self.assertIn(house, sentences[0])
                self.assertTrue(any(point in s for s in sentences[2:]), body)
                self.assertNotIn("{", body)
        # a house variant that forgets its point stops the generator
        self.edit_bank("en", "[5 lunar house 2]\nHere {p} turns", "[5 lunar house 2]\nHere it turns")
        shutil.copytree(os.path.join(RETURN_SOURCES, "lunar-ph"), os.path.join(self.texts, "lunar-ph"))
        r = self.run_tool("make_texts.py")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("names its house", r.stdout + r.stderr)

    def test_sun_mercury_and_venus_in_one_house_tell_it_differently(self):
        """Mercury and Venus are never far from the Sun, so the three often share a return house:
        their sections of one house take three different sentences of it."""
        for lang in textbase.LANGUAGES:
            bank = textbase.read_return_bank(os.path.join(RETURN_SOURCES, "returns"), lang)
            for kind in textbase.RETURN_KINDS:
                for h in textbase.HOUSES:
                    with self.subTest(lang=lang, kind=kind, house=h):
                        told = {textbase.return_parts("point-house", kind, (p, h), bank)[2]
                                for p in (1, 3, 4)}
                        self.assertEqual(len(told), 3)

    def test_aspect_sections_tell_the_frame_of_their_kind(self):
        """The shipped aspect bases: the month and the year frame the same pair differently;
        a return point to a natal point is the return point's frame, the pair and the aspect;
        the square's sentence is one of its variants, another in the section of a neighbour."""
        for lang in textbase.LANGUAGES:
            bank = textbase.read_return_bank(os.path.join(RETURN_SOURCES, "returns"), lang)
            bodies = {}
            for name in ("lunar-pa", "solar-pa", "lunar-par"):
                base = textbase.load_base(os.path.join(RETURN_SOURCES, name))
                sections = {s.key: s for s in textbase.compose_returns(base, lang)}
                rule = base["parts"][0]["rule"]
                self.assertEqual(len(sections), len(textbase.KEY_RULES[rule][1]), name)
                bodies[name] = sections["5.090.7"].paragraphs[0]
                bodies[name + " neighbour"] = sections["5.090.8"].paragraphs[0]
            text = lambda k: bank[k].paragraphs[0]
            variants = lambda key: [text(k) for k in bank
                                    if k == key or re.fullmatch(re.escape(key) + r" \d+", k)]
            squares = variants("090 aspect")
            self.assertGreater(len(squares), 1)
            for name, frame, pair in (("lunar-pa", "5 lunar tense", "5.7 pair"),
                                      ("solar-pa", "5 solar tense", "5.7 pair"),
                                      ("lunar-par", "7 lunar tense", "5.7 radix")):
                body = bodies[name]
                first = [v for v in variants(frame) if body.startswith(v + " ")]
                self.assertTrue(first, name)
                rest = body[len(first[0]) + 1:]
                self.assertTrue(rest.startswith(text(pair) + " "), name)
                square = rest[len(text(pair)) + 1:]
                self.assertIn(square, squares, name)
                self.assertNotIn(square, bodies[name + " neighbour"], name)

    def test_a_keys_own_sentence_stands_in_for_the_shared_one_in_that_section_alone(self):
        """An own sentence replaces the pool's in its key's section and nowhere else: the pair
        under its family, the pair's sentence for that very aspect, a point's own sentence of its
        house; a key for no section is refused."""
        own = "This sentence belongs to one section only."
        cases = [("return-aspect", "lunar", (5, 8, 7), "5.7 lunar tense", 0, (5, 8, 8)),
                 ("return-aspect", "solar", (1, 10, 36), "1.110 solar flowing", 0, (1, 10, 27)),
                 ("return-aspect", "lunar", (5, 8, 7), "5.090.7 lunar way", 2, (5, 8, 8)),
                 ("return-radix", "lunar", (1, 8, 5), "1.5 radix tense", 0, (2, 8, 5)),
                 ("return-radix", "lunar", (1, 8, 5), "1.090.5 radix way", 2, (1, 14, 5)),
                 ("point-house", "solar", (5, 10), "5.10 solar house", 2, (5, 11))]
        for rule, kind, key, own_key, place, other in cases:
            with self.subTest(own_key):
                self.assertIn(own_key, textbase.return_bank_keys())
                bank = dict(self.bank("en"))
                before = textbase.return_parts(rule, kind, key, bank)
                bank[own_key] = textbase.Section(own_key, "", [own], "test")
                after = textbase.return_parts(rule, kind, key, bank)
                self.assertEqual(after[place], own_key)
                self.assertEqual([k for i, k in enumerate(after) if i != place],
                                 [k for i, k in enumerate(before) if i != place])
                self.assertNotIn(own_key, textbase.return_parts(rule, kind, other, bank))
                # the lunar own sentence of a return aspect is not the solar one's
                if rule == "return-aspect":
                    other_kind = "solar" if kind == "lunar" else "lunar"
                    self.assertNotIn(own_key, textbase.return_parts(rule, other_kind, key, bank))
        for key in ("5.5 lunar tense", "1.090.1 solar way", "17.1 radix tense", "5.13 lunar house"):
            self.assertNotIn(key, textbase.return_bank_keys())

    def test_a_pairs_family_sentence_stands_under_that_family_only(self):
        """[5.7 pair tense] and [1.5 radix pair tense] take the place of the pair's sentence for
        every aspect in the tense sections of that pair, in the lunar and the solar return
        alike; the flowing and fused sections and other pairs keep theirs."""
        told = "This pair's sentence belongs to the tense aspects."
        cases = [("return-aspect", "5.7 pair", "5.7 pair tense", 5, 7),
                 ("return-radix", "1.5 radix", "1.5 radix pair tense", 1, 5)]
        for rule, plain, own_key, p1, p2 in cases:
            with self.subTest(own_key):
                self.assertIn(own_key, textbase.return_bank_keys())
                bank = {k: v for k, v in self.bank("en").items()
                        if not k.startswith(plain + " ")}
                bank[own_key] = textbase.Section(own_key, "", [told], "test")
                kinds = ("lunar", "solar") if rule == "return-aspect" else ("lunar",)
                for kind in kinds:
                    for a, angle in enumerate(textbase.ASPECT_ANGLES, 1):
                        parts = textbase.return_parts(rule, kind, (p1, a, p2), bank)
                        tense = textbase.FAMILY_OF_ANGLE[angle] == "tense"
                        self.assertEqual(parts[1], own_key if tense else plain, (kind, angle))
                    other = textbase.return_parts(rule, kind, (p1, 8, p2 + 1), bank)
                    self.assertNotIn(own_key, other)
        for key in ("5.5 pair tense", "1.5 radix pair sextile", "17.1 radix pair tense"):
            self.assertNotIn(key, textbase.return_bank_keys())

    def test_bank_faults_are_named(self):
        cases = [("[5.2 cusp]", "[13.2 cusp]", "make_texts.py", "is no sentence of the return banks"),
                 ("[5.2 cusp]", "[5.3 cusp]", "make_texts.py", "written twice"),
                 ("[5.2 cusp]", "[5.2 cusp]\nOne more.\n", "make_texts.py", "must be one paragraph"),
                 ("[5.2 cusp]", "", "check_texts.py", "no section for key [105.2]")]
        for old, new, tool, expected in cases:
            with self.subTest(expected):
                self.tearDown()
                self.setUp()
                if not new:  # the whole entry goes
                    old = "%s\n%s\n" % (old, self.bank("en")[old[1:-1]].paragraphs[0])
                self.edit_bank("en", old, new)
                if tool == "check_texts.py":
                    self.assertEqual(self.run_tool("make_texts.py").returncode, 0)
                r = self.run_tool(tool)
                self.assertNotEqual(r.returncode, 0)
                self.assertIn(expected, r.stdout + r.stderr)


SYNASTRY_SOURCES = os.path.join(TREE, "tools", "texts", "brandor")


class SynastryBase(ScratchBank):
    """The composed synastry aspect base [her point.angle.his point]: a scratch base holding the
    shipped sentences of her and his points, the aspects' sentences and the pairs of her Venus
    only (her other points pending)."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="synastry_")
        self.texts = os.path.join(self.dir, "texts")
        self.data = os.path.join(self.dir, "data")
        folder = os.path.join(self.texts, "brandor")
        self.bank = {}
        for lang in textbase.LANGUAGES:
            os.makedirs(os.path.join(folder, lang))
            src = os.path.join(SYNASTRY_SOURCES, lang)
            for name in sorted(os.listdir(src)):
                if name.endswith(".txt") and "-pairs-" not in name and "-whole" not in name:
                    shutil.copy(os.path.join(src, name), os.path.join(folder, lang))
            lines = []
            for name in sorted(os.listdir(src)):
                if "-pairs-" in name:
                    with open(os.path.join(src, name), encoding="utf-8") as f:
                        text = f.read().split("\n")
                    for i, line in enumerate(text):
                        if line.startswith("[4.") and re.search(
                                r" pair(?: (?:fused|flowing|tense))?\]$", line):
                            lines += [line, text[i + 1], ""]
            self.bank[lang] = os.path.join(folder, lang, "10-venus.txt")
            with open(self.bank[lang], "w", encoding="utf-8") as f:
                f.write("\n".join(lines))
        with open(os.path.join(SYNASTRY_SOURCES, "base.json"), encoding="utf-8") as f:
            base = json.load(f)
        base["parts"][0]["pending"] = [p for p in range(1, 17) if p != 4]
        with open(os.path.join(folder, "base.json"), "w", encoding="utf-8") as f:
            json.dump(base, f, ensure_ascii=False)
        self.folder = folder

    def sentence(self, lang, key):
        for s in textbase.read_sources(textbase.load_base(self.folder), lang):
            if s.key == key:
                return s.paragraphs[0]
        raise KeyError(key)

    def test_keys_pair_every_point_of_hers_with_every_point_of_his(self):
        keys = textbase.KEY_RULES["synastry-aspect"][1]
        self.assertEqual(len(keys), 16 * 14 * 16)
        self.assertEqual(len(set(keys)), len(keys))
        # across two charts nothing bounds Mercury or Venus by the Sun, and the Nodes of one
        # chart may stand anywhere from the other's
        for key in [(1, 2, 3), (1, 14, 4), (11, 1, 12), (12, 8, 11), (5, 10, 5), (16, 14, 16)]:
            self.assertIn(key, keys)
            text = "%d.%03d.%d" % (key[0], textbase.ASPECT_ANGLES[key[1] - 1], key[2])
            self.assertEqual(textbase.parse_asp_key(text + "] title"), key)

    def test_sections_are_pair_hers_his_and_the_aspects_sentence(self):
        r = self.run_tool("make_texts.py")
        self.assertEqual(r.returncode, 0, r.stderr)
        r = self.run_tool("check_texts.py")
        self.assertEqual(r.returncode, 0, r.stdout)
        self.assertIn("3360 sections of synastry-aspect not written yet", r.stdout)
        cases = [("en", "Txt/Brandor-e.txt", (4, 10, 5), "Her Venus trine his Mars", "flowing",
                  "120"),
                 ("en", "Txt/Brandor-e.txt", (4, 14, 13), "Her Venus opposite his Black Moon",
                  "tense", "180"),
                 ("ru", "Txt/Brandor.txt", (4, 10, 5), "Её Венера в трине к его Марсу",
                  "flowing", "120"),
                 ("ru", "Txt/Brandor.txt", (4, 1, 2), "Её Венера в соединении с его Луной",
                  "fused", "000"),
                 ("ru", "Txt/Brandor.txt", (4, 8, 16), "Её Венера в квадрате к его Хирону",
                  "tense", "090")]
        for lang, out, key, title, family, angle in cases:
            with self.subTest(title):
                with open(os.path.join(self.data, out), "rb") as f:
                    sections = textbase.read_base_file(f.read())
                self.assertEqual(len(sections), 16 * 14)
                header, body = textbase.find_section(sections, "aspect", key)
                self.assertEqual(header, "[4.%s.%d] %s" % (angle, key[2], title))
                # the pair's sentence (its family's where one is written), then one variant
                # each of hers, his and the aspect's
                text = body[0]
                pair = (self.variants(lang, "4.%d pair %s" % (key[2], family))
                        or self.variants(lang, "4.%d pair" % key[2]))[0]
                self.assertTrue(text.startswith(pair + " "), text)
                text = text[len(pair) + 1:]
                # the inner planets' pairs tell the family in full in place of hers and his
                full = "4.%d %s" % (key[2], family)
                middle = [full] if self.variants(lang, full) else \
                    ["her 4 " + family, "his %d %s" % (key[2], family)]
                extra = ["her 4 " + family] if len(middle) == 1 else []
                for bank_key in middle + extra + [angle + " way"]:
                    found = [v for v in self.variants(lang, bank_key) if text.startswith(v)]
                    # a pair told in full takes her sentence only when it falls short
                    if bank_key.startswith("her") and len(middle) == 1 and not found:
                        continue
                    self.assertTrue(found, (bank_key, text))
                    text = text[len(found[0]) + 1:]
                self.assertEqual(text, "")

    def variants(self, lang, key):
        out = []
        for s in textbase.read_sources(textbase.load_base(self.folder), lang):
            if s.key == key or re.fullmatch(re.escape(key) + r" \d+", s.key):
                out.append(s.paragraphs[0])
        return out

    def test_neighbours_take_other_variants(self):
        # Her Venus with his Sun and his Moon under a trine, his Mars with her Sun and her Moon
        # under a square: the sentence with variants differs between the two sections.
        base = textbase.load_base(self.folder)
        bank = textbase.read_syn_bank(base, "en")
        extra = dict(bank)
        for key in [("her", 4, "flowing", 2), ("his", 5, "tense", 2), ("way", 120, 2)]:
            extra[key] = textbase.Section("x", "", ["Variant %s." % (key,)], "here")
        for (w1, a, m1), (w2, _, m2), i in [((4, 120, 8), (4, 120, 9), 1),
                                            ((1, 90, 8), (2, 90, 8), 2),
                                            ((4, 120, 8), (4, 120, 9), 3)]:
            k1 = textbase.synastry_sentence_keys(extra, w1, a, m1)
            k2 = textbase.synastry_sentence_keys(extra, w2, a, m2)
            self.assertNotEqual(k1[i], k2[i])
        # a pair's own sentence for the family stands in place of the one for every aspect
        for family in textbase.FAMILIES:
            extra.pop(("pair", 4, 5, family, 1), None)
        extra[("pair", 4, 5, "tense", 1)] = textbase.Section("x", "", ["Tense."], "here")
        self.assertEqual(textbase.synastry_sentence_keys(extra, 4, 90, 5)[0],
                         ("pair", 4, 5, "tense", 1))
        self.assertEqual(textbase.synastry_sentence_keys(extra, 4, 120, 5)[0],
                         ("pair", 4, 5, None, 1))

    def test_a_pairs_own_aspect_sentence_stands_in_its_section_only(self):
        own = {"en": "With this trine her grace and his drive keep one tempo in written tests.",
               "ru": "При этом трине её изящество и его напор держат один темп в проверках."}
        for lang in textbase.LANGUAGES:
            with open(os.path.join(self.folder, lang, "17-own.txt"), "w", encoding="utf-8") as f:
                f.write("[4.120.5 way]\n%s\n" % own[lang])
        r = self.run_tool("make_texts.py")
        self.assertEqual(r.returncode, 0, r.stderr)
        for lang, out in [("en", "Txt/Brandor-e.txt"), ("ru", "Txt/Brandor.txt")]:
            with open(os.path.join(self.data, out), "rb") as f:
                sections = textbase.read_base_file(f.read())
            for key, holds in [((4, 10, 5), True), ((4, 6, 5), False), ((4, 10, 6), False)]:
                with self.subTest(lang=lang, key=key):
                    _, body = textbase.find_section(sections, "aspect", key)
                    self.assertEqual(body[0].endswith(" " + own[lang]), holds, body[0])
                    # the pool's sentence stays in the others, and in its place in this one
                    pool = [v for v in self.variants(lang, textbase.ASPECT_ANGLES[key[1] - 1]
                                                     .__format__("03d") + " way")]
                    self.assertNotEqual(any(body[0].endswith(" " + v) for v in pool), holds)

    def test_a_section_written_whole_stands_in_for_the_composed_one(self):
        whole = {"en": "Her grace and his drive flow together in a written test paragraph. " * 6,
                 "ru": "Её изящество и его напор текут вместе в написанном абзаце для проверки. "
                       * 6}
        for lang in textbase.LANGUAGES:
            with open(os.path.join(self.folder, lang, "20-whole.txt"), "w",
                      encoding="utf-8") as f:
                f.write("[4.120.5]\n%s\n" % whole[lang].strip())
        r = self.run_tool("make_texts.py")
        self.assertEqual(r.returncode, 0, r.stderr)
        for lang, out, title in [("en", "Txt/Brandor-e.txt", "Her Venus trine his Mars"),
                                 ("ru", "Txt/Brandor.txt", "Её Венера в трине к его Марсу")]:
            with open(os.path.join(self.data, out), "rb") as f:
                sections = textbase.read_base_file(f.read())
            self.assertEqual(len(sections), 16 * 14)
            header, body = textbase.find_section(sections, "aspect", (4, 10, 5))
            self.assertEqual((header, body[0]), ("[4.120.5] " + title, whole[lang].strip()))
            # the other aspects of the pair stay composed
            _, body = textbase.find_section(sections, "aspect", (4, 6, 5))
            pair = (self.variants(lang, "4.5 pair flowing") or self.variants(lang, "4.5 pair"))
            self.assertTrue(body[0].startswith(pair[0]), body[0])
        # written whole, a section is read against its key as any other
        with open(os.path.join(self.folder, "en", "20-whole.txt"), "w", encoding="utf-8") as f:
            f.write("[4.060.5]\n%s\n" % (whole["en"] + "Their trine is easy.").strip())
        self.run_tool("make_texts.py")
        r = self.run_tool("check_texts.py")
        self.assertIn("names the aspect of 120 degrees under that of 60", r.stdout)

    def test_bank_faults_are_named(self):
        pair = self.sentence("en", "4.5 pair")
        cases = [
            ("[4.5 pair]", "[4.5 pair]\nTwice.\n\n[4.5 pair]", "make_texts.py",
             "written twice"),
            ("[4.5 pair]", "[4.17 pair]", "make_texts.py", "is none of"),
            ("[4.5 pair]", "[her 4 warm]\nNo.\n\n[4.5 pair]", "make_texts.py", "is none of"),
            # a section written whole under a key no reader looks up
            ("[4.5 pair]", "[4.100.5]\nNo.\n\n[4.5 pair]", "make_texts.py", "is none of"),
            # a pair's own aspect sentence for an aspect the default page has not
            ("[4.5 pair]", "[4.100.5 way]\nNo.\n\n[4.5 pair]", "make_texts.py", "is none of"),
            # a pair's sentence missing: the conjunction's section, which has no sentence of a
            # family, is missing
            ("[4.5 pair]\n" + pair, "", "check_texts.py", "no section for key [4.1.5]"),
            # a pair's sentence copied into another: a repeat, names masked
            ("[4.6 pair]\n", "[4.6 pair]\n" + pair.replace("Mars", "Jupiter") + " ",
             "check_texts.py", "sentence also in"),
        ]
        expect_faults(self, cases)


DEGREE_RU_OUT = os.path.join("Txt", "Mini", "degrees.txt")
DEGREE_EN_OUT = os.path.join("Txt", "Mini", "degrees-e.txt")


def made_up_words(letters, count, start):
    """`count` different words of two syllables from `letters` (consonants, then vowels), from
    number `start` on: no two entries share a word, so none repeats another."""
    cons, vows = letters
    out = []
    n = start
    while len(out) < count:
        a, b, c, d = (n // len(vows)) % len(cons), n % len(vows), (n // 7) % len(cons), \
            (n // 3) % len(vows)
        out.append(cons[a] + vows[b] + cons[c] + vows[d] + cons[(a + c) % len(cons)])
        n += 1
    return out


class DegreeBase(unittest.TestCase):
    """A degree-text base: the first sign written, the others pending."""

    def setUp(self):
        self.s = Scratch()
        folder = os.path.join(self.s.texts, "degrees")
        for lang, letters in (("ru", ("бвгджзклмнпрстфхц", "аеиоуыя")),
                              ("en", ("bcdfghjklmnprstvz", "aeiouy"))):
            os.makedirs(os.path.join(folder, lang))
            lines = []
            for g in range(1, 31):
                words = made_up_words(letters, 9, 9 * g + (500 if lang == "en" else 0))
                lines += ["[1.%d]" % g, " ".join(words).capitalize() + ".", ""]
            with open(os.path.join(folder, lang, "01.txt"), "w", encoding="utf-8") as f:
                f.write("\n".join(lines))
        base = {"file": "Txt/Mini/degrees.txt", "format": "degrees",
                "comment": {"ru": "Проверочные градусы", "en": "Test degrees"},
                "groups": {"ru": ["Знак %s" % "абвгдежзиклм"[i] for i in range(12)],
                           "en": ["Sign %s" % "abcdefghijkl"[i] for i in range(12)]},
                "parts": [{"rule": "sign-degree", "min_chars": 20, "words": [5, 20],
                           "pending": list(range(2, 13))}]}
        with open(os.path.join(folder, "base.json"), "w", encoding="utf-8") as f:
            json.dump(base, f, ensure_ascii=False)
        self.folder = folder

    def tearDown(self):
        self.s.close()

    def test_layout_is_the_readers_and_the_check_passes(self):
        self.assertEqual(self.s.make().returncode, 0)
        lines = self.s.read_out(DEGREE_EN_OUT).decode("cp1251").split("\r\n")
        self.assertEqual(lines[:3], ["/ Test degrees", "", "[ 1] Sign a"])
        self.assertTrue(lines[3].startswith("   1 "))
        self.assertTrue(lines[32].startswith("  30 "))
        titles, entries, strays = textbase.read_degree_file(self.s.read_out(DEGREE_RU_OUT))
        self.assertEqual(titles, {1: "Знак а"})
        self.assertEqual(sorted(entries), [(1, g) for g in range(1, 31)])
        self.assertEqual(strays, [])
        code, out = self.s.check()
        self.assertEqual(code, 0, out)
        self.assertIn("330 degrees not written yet", out)

    def test_a_slash_in_a_text_is_refused(self):
        path = os.path.join(self.folder, "en", "01.txt")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace("[1.7]\n", "[1.7]\nOne/two ", 1))
        r = self.s.make()
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("[1.7] holds \"/\"", r.stderr)

    def test_a_missing_degree_and_a_lost_line_are_named(self):
        self.s.make()
        data = self.s.read_out(DEGREE_RU_OUT).decode("cp1251").split("\r\n")
        # degree 12 gone, a line the reader would pass over before the first sign
        data = [l for l in data if not l.startswith("  12 ")]
        data.insert(1, "  stray text")
        self.s.write_out(DEGREE_RU_OUT, "\r\n".join(data).encode("cp1251"))
        code, out = self.s.check()
        self.assertEqual(code, 1, out)
        self.assertIn("[ 1] 12: no entry", out)
        self.assertIn("an entry line outside a sign", out)
        self.assertIn("differs from its sources", out)


TRANSIT_BASES = ["transit-business", "transit-health", "transit-love"]


class TransitBases(unittest.TestCase):
    """The composed transit bases as shipped: each section [k.angle.q] holds the sentence of its
    pair (q, k) and that pair's sentence stands in no other section; the transiting and the
    radix point's sentences follow the aspect's family and nothing else."""

    @classmethod
    def setUpClass(cls):
        cls.cases, cls.hand = [], []
        for name in TRANSIT_BASES:
            base = textbase.load_base(os.path.join(TREE, "tools", "texts", name))
            for lang in textbase.LANGUAGES:
                bank = {k: [v.paragraphs[0] for v in variants]
                        for k, variants in textbase.read_transit_bank(base, lang).items()}
                with open(os.path.join(TREE, "data", textbase.output_name(base, lang)),
                          "rb") as f:
                    sections = textbase.read_base_file(f.read())
                bodies = {}
                for header, body in sections:
                    bodies[textbase.parse_asp_key(header[1:])] = " ".join(body)
                # the sections written whole stand apart from the composed ones
                hand = textbase.read_transit_hand(base, lang)
                cls.hand.append((name, lang, hand, dict(bodies)))
                for k, angle, q in hand:
                    del bodies[k, textbase.ASPECT_ANGLES.index(angle) + 1, q]
                cls.cases.append((name, lang, bank, bodies))

    def test_every_key_is_the_radix_point_an_angle_and_the_transiting_point(self):
        keys = textbase.KEY_RULES["transit-aspect"][1]
        self.assertEqual(len(keys), 16 * 14 * 16)
        cases = [("1.120.5]", (1, 10, 5)), ("16.000.16]", (16, 1, 16)),
                 ("11.180.12]", (11, 14, 12)), ("2.040.3]", (2, 4, 3))]
        for text, key in cases:
            with self.subTest(text):
                self.assertEqual(textbase.parse_asp_key(text), key)
                self.assertIn(key, keys)

    def test_a_pair_sentence_is_in_its_own_aspects_only(self):
        """The pair's sentence stands in each of its fourteen aspects that has no sentence of
        its own family or angle, and nowhere else."""
        for name, lang, bank, bodies in self.cases:
            for q in textbase.POINTS:
                for k in textbase.POINTS:
                    want = []
                    for a, angle in enumerate(textbase.ASPECT_ANGLES, 1):
                        family = textbase.FAMILY_OF_ANGLE[angle]
                        key = next(key for key in ("%d.%d pair %03d" % (q, k, angle),
                                                   "%d.%d pair %s" % (q, k, family),
                                                   "%d.%d pair" % (q, k)) if key in bank)
                        want.append((key, (k, a, q)))
                    for key in {key for key, _ in want}:
                        sentence = bank[key][0]
                        holding = sorted(kk for kk, body in bodies.items() if sentence in body)
                        self.assertEqual(holding, [kk for w, kk in want
                                                   if w == key and kk in bodies],
                                         (name, lang, key))

    def test_a_section_written_whole_stands_in_for_its_key(self):
        """The hand-written section is the base's section of its key, word for word, and none
        of the bank's sentences enters it; each block has its own."""
        banks = {(name, lang): bank for name, lang, bank, _ in self.cases}
        keys = {}
        for name, lang, hand, bodies in self.hand:
            self.assertTrue(hand, (name, lang))
            sentences = {t for variants in banks[name, lang].values() for t in variants}
            for (k, angle, q), sec in hand.items():
                body = " ".join(bodies[k, textbase.ASPECT_ANGLES.index(angle) + 1, q].split())
                self.assertEqual(body, " ".join(sec.paragraphs[0].split()), sec.where)
                self.assertFalse([t for t in sentences if t in body], sec.where)
                keys.setdefault((lang, k, angle, q), set()).add(body)
        # the three blocks of a key written whole tell three different texts
        for key, bodies in keys.items():
            self.assertEqual(len(bodies), 3, key)

    def test_family_sentences_change_with_the_family_only(self):
        for name, lang, bank, bodies in self.cases:
            for role in ("transit", "radix"):
                for p in textbase.POINTS:
                    three = {f: bank["%d %s %s" % (p, role, f)] for f in textbase.FAMILIES}
                    every = [t for variants in three.values() for t in variants]
                    self.assertEqual(len(set(every)), len(every), (name, lang, role, p))
                    for (k, a, q), body in bodies.items():
                        if (q if role == "transit" else k) != p:
                            continue
                        family = textbase.FAMILY_OF_ANGLE[textbase.ASPECT_ANGLES[a - 1]]
                        found = [f for f, ts in three.items() if any(t in body for t in ts)]
                        self.assertEqual(found, [family], (name, lang, role, k, a, q))

    @staticmethod
    def scratch():
        """A scratch folder with a copy of the business base and the timing sentences: (the
        folder, its texts folder)."""
        root = tempfile.mkdtemp(prefix="transit_")
        texts = os.path.join(root, "texts")
        for name in ("transit-business", "transit-timing"):
            shutil.copytree(os.path.join(TREE, "tools", "texts", name), os.path.join(texts, name))
        return root, texts

    def test_bank_faults_are_named(self):
        """A scratch copy of the business base and the timing sentences, spoilt one way each."""
        cases = [
            # a key outside the banks stops the base
            ("transit-business", "en", "[1 transit fused]", "[17 transit fused]",
             "make_texts.py", "is no sentence of the transit banks"),
            ("transit-business", "ru", "[3.3 pair]", "[3.3 pair]\nЕщё.\n\n[3.3 pair]",
             "make_texts.py", "written twice"),
            # a section written whole under a key the report never reads, or under another
            # key's title
            ("transit-business", "en", "[1.000.1]\n", "[1.000.17]\n", "make_texts.py",
             "is no transit the report reads"),
            ("transit-business", "en", "[1.060.1]\n",
             "[1.060.1] Transiting Sun trine natal Sun\n", "make_texts.py", "is titled"),
            # a timing sentence not written: the sections of that speed and angle are missing
            ("transit-timing", "en", "[weeks 150]", "[weeks 155]", "make_texts.py",
             "is no sentence of the timing bank"),
        ]
        for folder, lang, old, new, tool, expected in cases:
            with self.subTest(expected):
                root, texts = self.scratch()
                try:
                    src = os.path.join(texts, folder, lang)
                    for name in sorted(os.listdir(src)):
                        path = os.path.join(src, name)
                        with open(path, encoding="utf-8") as f:
                            text = f.read()
                        if old in text:
                            break
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text.replace(old, new, 1))
                    r = subprocess.run([sys.executable, os.path.join(TOOLS, tool), "--texts",
                                        texts, "--data", os.path.join(root, "data")],
                                       capture_output=True, text=True)
                    self.assertNotEqual(r.returncode, 0)
                    self.assertIn(expected, r.stdout + r.stderr)
                finally:
                    shutil.rmtree(root)

    def test_a_missing_timing_sentence_leaves_its_keys_unwritten(self):
        root, texts = self.scratch()
        try:
            # the square of the Moon with all its variants, in whichever file they stand
            folder = os.path.join(texts, "transit-timing", "en")
            for name in os.listdir(folder):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    sections = re.split(r"(?m)^(?=\[)", f.read())
                with open(path, "w", encoding="utf-8") as f:
                    f.write("".join(x for x in sections if not x.startswith("[hours 090")))
            where = ["--texts", texts, "--data", os.path.join(root, "data")]
            subprocess.run([sys.executable, os.path.join(TOOLS, "make_texts.py")] + where,
                           capture_output=True, check=True)
            r = subprocess.run([sys.executable, os.path.join(TOOLS, "check_texts.py")] + where,
                               capture_output=True, text=True)
            self.assertEqual(r.returncode, 1)
            # the Moon's squares to each radix point but those written whole, in English only
            base = textbase.load_base(os.path.join(texts, "transit-business"))
            hand = textbase.read_transit_hand(base, "en")
            missing = [l for l in r.stdout.splitlines() if "no section for key" in l]
            written = [k for k in textbase.POINTS if (k, 90, 2) in hand]
            self.assertTrue(written)
            self.assertEqual(len(missing), 16 - len(written), r.stdout[-2000:])
            self.assertTrue(all("B_trans-e.txt" in l and ".8.2]" in l for l in missing))
        finally:
            shutil.rmtree(root)

    def test_timing_variants_of_one_speed_and_angle_never_meet(self):
        # Given enough variants (two groups of three per pair), two pairs of one speed class
        # never share a timing sentence in one theme, and the three themes of one key never
        # share one at any count. The Sun and Mercury (ranks 0 and 1) with two radix points a
        # rank apart once shared a sum of ranks and so a variant, whatever the count.
        for speed in textbase.SPEEDS:
            movers = [q for q, v in textbase.SPEED_OF_POINT.items() if v == speed]
            pairs = [(q, k) for q in movers for k in textbase.POINTS]
            enough = 6 * len(pairs)
            for theme in range(3):
                chosen = [textbase.timing_variant(k, q, theme, enough) for q, k in pairs]
                self.assertEqual(len(set(chosen)), len(chosen), (speed, theme))
            for count in (3, 4, 7, 12, enough):
                for q, k in pairs:
                    themes = {textbase.timing_variant(k, q, t, count) for t in range(3)}
                    self.assertEqual(len(themes), 3, (speed, count, q, k))

    def test_the_bases_differ_in_every_body(self):
        for lang in textbase.LANGUAGES:
            seen = {}
            for name, l, _, bodies in self.cases:
                if l != lang:
                    continue
                for key, body in bodies.items():
                    self.assertNotIn(body, seen, (name, lang, key, seen.get(body)))
                    seen[body] = name


sys.path.insert(0, os.path.join(TOOLS, "texts"))
import check_transits  # noqa: E402


class TransitContradictions(unittest.TestCase):
    """What check_transits finds in a section against its own key (radix point, angle,
    transiting point), and what it lets pass."""

    def test_cases(self):
        cases = [
            # theme, lang, key, body, what is found ("" for nothing)
            ("transit-love", "en", (1, 90, 5), "In opposition the partners pull apart.",
             "names another aspect"),
            ("transit-love", "en", (1, 180, 5), "In opposition the partners pull apart.", ""),
            ("transit-love", "ru", (2, 90, 1), "Квадратура тянет. В оппозиции партнёры спорят.",
             "names another aspect"),
            ("transit-love", "ru", (2, 108, 1), "Полуторный квинтиль даёт чувство меры.", ""),
            ("transit-love", "en", (2, 120, 4), "Venus sits on the point itself.",
             "a conjunction's wording"),
            ("transit-love", "en", (2, 0, 4), "Venus sits on the point itself.", ""),
            ("transit-business", "en", (3, 0, 13),
             "The Black Moon comes back by retrograde passes.", "retrograde motion"),
            ("transit-business", "ru", (3, 0, 14), "Белая Луна после остановки.",
             "retrograde motion"),
            ("transit-business", "en", (3, 0, 7), "Saturn comes back by retrograde passes.", ""),
            ("transit-health", "en", (1, 90, 2),
             "Postpone the decisive conversation until evening.", "advice of another theme"),
            ("transit-business", "en", (1, 90, 2),
             "Postpone the decisive conversation until evening.", ""),
            ("transit-health", "en", (7, 90, 7),
             "Saturn's return at thirty, forty-four and fifty-nine.", "ages"),
            ("transit-health", "en", (7, 90, 7), "Saturn squares near 7, 22, 36 and 51.", ""),
            ("transit-love", "ru", (7, 180, 7),
             "Около четырнадцати и сорока четырёх лет.", ""),
            ("transit-love", "ru", (7, 180, 7), "Около тридцати лет.", "ages"),
            ("transit-love", "en", (11, 0, 11), "A step of the nineteen-year rhythm.", ""),
            ("transit-love", "en", (1, 120, 3), "A hard aspect between them.",
             "the other family's tone"),
        ]
        for theme, lang, key, body, found in cases:
            with self.subTest(body=body, key=key):
                problems = check_transits.section_problems(theme, lang, key, body)
                if found:
                    self.assertTrue(any(p.startswith(found) for p in problems), problems)
                else:
                    self.assertEqual(problems, [])

    def test_ages_of_the_cycles(self):
        for period, angle, fits, misses in [(29.46, 90, [7, 22, 36, 51], [30, 44, 59]),
                                            (29.46, 0, [29, 30, 59], [44, 22]),
                                            (29.46, 180, [15, 44, 74], [30, 59]),
                                            (84.0, 90, [21, 63], [42]),
                                            (18.6, 0, [19, 37, 56], [28])]:
            for age in fits:
                self.assertTrue(check_transits.age_fits(age, period, angle), (period, angle, age))
            for age in misses:
                self.assertFalse(check_transits.age_fits(age, period, angle),
                                 (period, angle, age))


class TransitWholeBase(unittest.TestCase):
    """The count, over the whole of the three transit bases, of the sections one report could
    hold together that tell one sentence."""

    def test_which_sections_one_report_can_hold(self):
        cases = [
            ((1, 90, 5, 0), (2, 90, 5, 0), True),     # one body to two natal points
            ((1, 90, 5, 0), (1, 90, 13, 0), True),    # two bodies of one speed to one point
            ((1, 90, 5, 0), (1, 90, 5, 2), True),     # the blocks of one key
            ((1, 90, 5, 0), (1, 90, 5, 0), False),    # one section
            ((1, 90, 5, 0), (1, 120, 5, 1), False),   # one pair holds one angle at a moment
            ((11, 60, 5, 0), (12, 60, 5, 0), False),  # the Nodes: sextile one, trine the other
            ((11, 90, 5, 0), (12, 90, 5, 1), True),   # ... but square both
            ((3, 150, 11, 0), (3, 150, 12, 0), False),
            ((3, 90, 11, 0), (3, 90, 12, 0), True),
        ]
        for a, b, want in cases:
            self.assertEqual(check_transits.can_meet(a, b), want, (a, b))
            self.assertEqual(check_transits.can_meet(b, a), want, (b, a))

    def test_a_sentence_two_whole_sections_share_is_counted(self):
        root = tempfile.mkdtemp(prefix="transit_")
        try:
            texts = os.path.join(root, "texts")
            for name in check_transits.THEMES + ("transit-timing",):
                shutil.copytree(os.path.join(TREE, "tools", "texts", name),
                                os.path.join(texts, name))
            self.assertNotIn("whole", check_transits.whole_base_repeats(texts, "en"))
            # the Sun's and the Moon's sextile to the natal Mars open alike in the love block
            path = os.path.join(texts, "transit-love", "en",
                                "22-hand-sun-moon-to-mercury-venus-mars.txt")
            with open(path, encoding="utf-8") as f:
                text = f.read()
            first = re.search(r"\[5\.060\.1\]\n([^.]*\.)", text).group(1)
            text = re.sub(r"(\[5\.060\.2\]\n)[^.]*\.", lambda m: m.group(1) + first, text)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            self.assertEqual(check_transits.whole_base_repeats(texts, "en").get("whole"), 1)
        finally:
            shutil.rmtree(root)


class PairSectionChecks(unittest.TestCase):
    """tools/texts/check_pairs.py: a synastry or return section read against its key, and the
    repeats of a report counted. The shipped sections of every synastry and return base go
    through the same check in tools/check_texts.py (the test text_bases)."""

    SYN = {"parts": [{"rule": "synastry-aspect"}]}
    LUNAR = {"parts": [{"rule": "return-radix"}], "kind": "lunar"}
    SOLAR = {"parts": [{"rule": "point-house"}], "kind": "solar"}

    def problems(self, base, lang, key, body):
        return check_pairs.check_section(base, lang, textbase.Section(key, "", [body], "here"))

    def test_contradictions_found_and_sound_texts_passed(self):
        cases = [
            (self.SYN, "en", "1.030.11", "Her Sun falls on his North Node: she leads.", "conjunction wording"),
            (self.SYN, "en", "1.000.11", "Her Sun falls on his North Node: she leads.", None),
            (self.SYN, "ru", "10.150.12", "Её Плутон на его Южном узле поднимает долги.", "conjunction wording"),
            (self.SYN, "ru", "10.000.12", "Её Плутон на его Южном узле поднимает долги.", None),
            (self.SYN, "ru", "1.090.2", "Квадрат трудный. В оппозиции партнёры несут груз.", "180"),
            (self.SYN, "en", "1.090.2", "A square is hard; face it squarely.", None),
            (self.SYN, "ru", "1.108.2", "Полуторный квинтиль даёт тонкость.", None),
            (self.SYN, "ru", "1.072.2", "Полуторный квинтиль даёт тонкость.", "108"),
            (self.SYN, "ru", "5.120.5", "Они сталкиваются лоб в лоб.", "a clash"),
            (self.SYN, "en", "5.090.5", "They get on like old friends.", "ease"),
            (self.SYN, "en", "2.090.13", "A retrograde pass brings it back.", "retrograde"),
            (self.SYN, "en", "5.090.7", "A retrograde pass brings it back.", None),
            (self.LUNAR, "en", "5.090.7", "Plans for the whole year change.", "speaks of"),
            (self.LUNAR, "en", "5.090.7", "What was built over years is tested.", None),
            (self.LUNAR, "ru", "5.090.7", "В этом году многое изменится.", "speaks of"),
            (self.SOLAR, "en", "5.10", "These weeks are busy.", "speaks of"),
            (self.SOLAR, "ru", "5.10", "Итог года виден за двенадцать месяцев.", None),
            (self.SOLAR, "ru", "5.10", "В этом месяце много дел.", "speaks of"),
        ]
        for base, lang, key, body, want in cases:
            with self.subTest(key=key, body=body):
                found = self.problems(base, lang, key, body)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in p for p in found), found)

    def test_repeats_counted_within_a_report_only(self):
        sections = {("A", "en"): {"1": "One two three four. Five six seven eight.",
                                  "2": "Nine ten eleven twelve. One two three four.",
                                  "3": "Short one. Short one."}}
        reports = {"first": [("A", "1"), ("A", "2"), ("A", "3")], "second": [("A", "1")]}
        shares = check_pairs.repeat_shares(sections, "en", reports)
        self.assertEqual(shares["first"][:2], (1, 4))  # three-word sentences are not counted
        self.assertEqual(shares["second"][:2], (0, 2))

    def test_report_headings_give_their_keys(self):
        titles = {"Txt/Lunar/LHHR.txt": {"Lunar 1st cusp in the natal 6th house": "101.6"},
                  "Txt/Lunar/LPA.txt": {"Lunar return: Sun trine Moon": "1.120.2"},
                  "Txt/Lunar/LPAR.txt": {"Lunar Moon conjunction natal Moon": "2.000.2"}}
        lines = ["Computer's Interpretation of Lunar", "* Lunar 1st cusp in the natal 6th house",
                 "text", "* Lunar return: Sun trine Moon", "* Lunar Moon conjunction natal Moon",
                 "* LUNAR-RETURN NORTH NODE IN THE 3RD HOUSE OF THE RETURN",
                 "* SOLAR-RETURN SUN IN THE 12TH HOUSE OF THE RETURN",
                 "* LUNAR-RETURN SUN IN THE 13TH HOUSE OF THE RETURN", "* Something else"]
        self.assertEqual(check_pairs.report_keys(lines, titles, "lunar"),
                         [("Txt/Lunar/LHHR.txt", "101.6"), ("Txt/Lunar/LPA.txt", "1.120.2"),
                          ("Txt/Lunar/LPAR.txt", "2.000.2"), ("Txt/Lunar/LPH.txt", "11.3"),
                          ("Txt/Solar/SPH.txt", "1.12")])


class EasyAndHardAngles(unittest.TestCase):
    """The check that no pair tells one sentence under an easy and a hard angle."""

    SHARED = "The two meet in one sentence told everywhere."

    def sections(self, told):
        """Sections "p1.angle.p2" whose bodies are the given sentences."""
        return [textbase.Section(key, "", [" ".join(sentences)], "test")
                for key, sentences in told.items()]

    def test_a_sentence_under_both_families_of_one_pair_is_found(self):
        own = lambda n: "Only this section says thing number %d." % n
        cases = [
            ("trine and square", {"5.120.7": [self.SHARED, own(1)],
                                  "5.090.7": [own(2), self.SHARED]}, {(5, 7): ({120}, {90})}),
            ("quintile and quincunx", {"4.072.10": [self.SHARED], "4.150.10": [self.SHARED]},
             {(4, 10): ({72}, {150})}),
            ("sextile, trine, opposition", {"1.060.2": [self.SHARED], "1.120.2": [self.SHARED],
                                            "1.180.2": [self.SHARED]}, {(1, 2): ({60, 120}, {180})}),
            ("the conjunction is neither", {"1.000.2": [self.SHARED], "1.090.2": [self.SHARED]},
             {}),
            ("one family only", {"1.060.2": [self.SHARED], "1.120.2": [self.SHARED]}, {}),
            ("two pairs", {"1.120.2": [self.SHARED], "1.090.3": [self.SHARED]}, {}),
            ("the order of the points counts", {"2.120.1": [self.SHARED],
                                                "1.090.2": [self.SHARED]}, {}),
            ("fragments are not sentences", {"1.120.2": ["Go slow.", own(3)],
                                             "1.090.2": ["Go slow.", own(4)]}, {}),
        ]
        for name, told, expected in cases:
            with self.subTest(name):
                found = check_angles.shared_sentences(self.sections(told))
                self.assertEqual({pair: list(v.values())[0] for pair, v in found.items()},
                                 expected)
                for v in found.values():
                    self.assertEqual(list(v), [check_angles.sentence_key(self.SHARED)])

    def test_shipped_pair_bases_are_found_and_the_enforced_ones_hold(self):
        names = dict(check_angles.pair_bases(os.path.join(TREE, "tools", "texts")))
        self.assertTrue({"aspect", "brandor", "lunar-pa", "solar-pa", "lunar-par",
                         "transit-business", "transit-health", "transit-love"} <= set(names))
        self.assertTrue(check_angles.ENFORCED <= set(names))
        problems, notes = [], []
        check_angles.check(os.path.join(TREE, "tools", "texts"),
                           lambda where, what: problems.append((where, what)), notes.append)
        self.assertEqual(problems, [])
        self.assertEqual(len(notes), 1)
        for name in names:
            for lang in textbase.LANGUAGES:
                self.assertIn("%s/%s " % (name, lang), notes[0])


import check_headings  # noqa: E402


class AspectHeadings(unittest.TestCase):
    def test_each_angle_has_one_wording(self):
        cases = [
            ("en", 180, "Transiting Mars opposite natal Sun", []),
            ("en", 180, "Lunar return: Sun opposition Moon", ["does not say", "opposition"]),
            ("en", 0, "Her Sun conjunct his Moon", []),
            ("en", 0, "Lunar Moon conjunction natal Moon", ["does not say", "conjunction"]),
            ("en", 90, "Sun semisquare Moon", ["does not say"]),
            ("en", 45, "Sun semisquare Moon", []),
            ("en", 60, "Sun semisextile Moon", ["does not say"]),
            ("en", 120, "Sun trine Moon", []),
            ("en", 120, "Sun trine Moon (square)", ["'square' (90 degrees)"]),
            ("ru", 120, "Луна в трине к Асценденту в Лунаре", []),
            ("ru", 120, "Луна трин Асцендент в Лунаре", ["does not say", "трин"]),
            ("ru", 0, "Транзитный Марс в соединении с Солнцем радикса", []),
            ("ru", 0, "Солнце Лунара соединение Солнце радикса", ["does not say"]),
            ("ru", 90, "Её Сатурн в полуквадрате к его Солнцу", ["does not say"]),
            ("ru", 45, "Её Сатурн в полуквадрате к его Солнцу", []),
            ("ru", 150, "Луна Соляра в квинконсе к Солнцу радикса", []),
            ("ru", 180, "Луна в оппозиции с Солнцем", ["does not say", "в оппозиции с"]),
        ]
        for lang, angle, title, wants in cases:
            with self.subTest(title=title, angle=angle):
                found = check_headings.heading_problems(title, angle, lang)
                if not wants:
                    self.assertEqual(found, [])
                for want in wants:
                    self.assertTrue(any(want in p for p in found), found)

    def test_every_report_kind_is_read(self):
        """The check (run on the shipped files by check_texts.py) reads the natal, transit,
        synastry and return aspect bases in both languages."""
        files = {name for _b, _l, name in check_headings.aspect_bases(os.path.join(TOOLS, "texts"))}
        for name in ("Txt/Tormac/aspect.txt", "Txt/Transit/B_trans-e.txt", "Txt/Brandor.txt",
                     "Txt/Lunar/LPA-e.txt", "Txt/Lunar/LPAR.txt", "Txt/Solar/SPA.txt"):
            self.assertIn(name, files)


if __name__ == "__main__":
    unittest.main()
