"""The headings of the aspect sections, for tools/check_texts.py.

The transit, synastry and return reports print a section's title as its heading, and the
section editor shows the natal aspect base's titles: a reader moving from one report to another
meets each angle under one wording in each language ("Transiting Mars opposite natal Sun",
"Lunar return: Moon opposite Ascendant"; «в оппозиции к Солнцу радикса», «Луна в оппозиции к
Асценденту в Лунаре»). Every title of an aspect section names its own angle in the words of
WORDINGS and no other angle's.
"""

import os
import re

import textbase

# The words of each angle in a heading, as the bases' "names" give them.
WORDINGS = {
    "en": {0: "conjunct", 30: "semisextile", 36: "decile", 40: "novile", 45: "semisquare",
           60: "sextile", 72: "quintile", 90: "square", 108: "tredecile", 120: "trine",
           135: "sesquiquadrate", 144: "biquintile", 150: "quincunx", 180: "opposite"},
    "ru": {0: "в соединении с", 30: "в полусекстиле к", 36: "в полуквинтиле к",
           40: "в нонагоне к", 45: "в полуквадрате к", 60: "в секстиле к", 72: "в квинтиле к",
           90: "в квадрате к", 108: "в полуторном квинтиле к", 120: "в трине к",
           135: "в сесквиквадрате к", 144: "в биквинтиле к", 150: "в квинконсе к",
           180: "в оппозиции к"},
}
# Other wordings of the angles a heading might use: each is one angle's, and none may stand in
# a heading ("Sun trine Moon" in one report and "Sun in trine to the Moon" in another).
OTHER_WORDS = {
    "en": {"conjunction": 0, "opposition": 180, "in trine": 120, "in square": 90,
           "in sextile": 60},
    "ru": {"соединение": 0, "полусекстиль": 30, "секстиль": 60, "квадрат": 90, "трин": 120,
           "квинконс": 150, "оппозиция": 180, "в оппозиции с": 180, "в трине с": 120,
           "в квадрате с": 90, "в секстиле с": 60},
}
# The composed bases whose sections are aspects, and their key rules.
ASPECT_RULES = ("aspect-pair", "transit-aspect", "synastry-aspect", "return-aspect",
                "return-radix")
ASPECT_KEY = re.compile(r"^\[\s*(\d+)\.(\d{3})\.(\d+)\]\s*(.*)$")


def _phrase(words, _lang=None):
    # a whole phrase: not the end of a longer word ("square" in "semisquare", «квадрате к» in
    # «полуквадрате к»)
    return re.compile(r"(?<![\w-])" + re.escape(words) + r"(?![\w-])", re.IGNORECASE)


PATTERNS = {lang: [(angle, _phrase(w, lang)) for angle, w in WORDINGS[lang].items()]
            + [(angle, _phrase(w, lang)) for w, angle in OTHER_WORDS[lang].items()]
            for lang in WORDINGS}


def heading_problems(title, angle, lang):
    """What is wrong with the heading `title` of an aspect section of `angle` degrees: its own
    wording missing, or another wording (of this angle or another) in it."""
    out = []
    own = WORDINGS[lang][angle]
    if not _phrase(own, lang).search(title):
        out.append("does not say %r" % own)
    rest = _phrase(own, lang).sub(" ", title)
    for other, pattern in PATTERNS[lang]:
        m = pattern.search(rest)
        if m:
            out.append("says %r (%d degrees) beside %r" % (m.group(0), other, own))
            break
    return out


def aspect_bases(texts):
    """(base, language, path of its made file) of every base whose sections are aspects."""
    for folder in textbase.base_folders(texts):
        base = textbase.load_base(folder)
        if base.get("format") == "stars":
            continue
        if not any(p["rule"] in ASPECT_RULES for p in base.get("parts", [])):
            continue
        for lang in textbase.LANGUAGES:
            yield base, lang, textbase.output_name(base, lang)


def check(texts, data, problem):
    """Every aspect section's title in the made files of `data`, as problem(where, what)."""
    for base, lang, name in aspect_bases(texts):
        path = os.path.join(data, name)
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            lines = f.read().decode("cp1251").split("\r\n")
        for line in lines:
            m = ASPECT_KEY.match(line)
            if not m:
                continue
            angle = int(m.group(2))
            if angle not in WORDINGS[lang]:
                continue
            for what in heading_problems(m.group(4), angle, lang):
                problem("%s [%s.%s.%s]" % (name, m.group(1), m.group(2), m.group(3)),
                        "heading %r %s" % (m.group(4), what))
