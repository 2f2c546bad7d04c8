"""Checks of the synastry and return bases that read a section against its own key (called by
tools/check_texts.py for every base composed "synastry" or "return"):

  - an aspect section names no aspect but its own ("opposition" under a square, "trine" under
    a sextile), and one of another angle than the conjunction opens with no wording that puts
    one point on the other ("Her Sun falls on his North Node");
  - a tense section speaks of no ease, a flowing one of no head-on clash;
  - a section of points that never turn back (the Sun, the Moon, the mean Nodes and Black Moon,
    the White Moon) says nothing of a retrograde motion;
  - a lunar return speaks of its month and not of a year, a solar return of its year and not of
    a month;
and, over the reports of real charts (tests/fixtures/interp/pair_report_keys.txt: the keys each
report of the program reads, in order), the share of a report's sentences of four words or more
that repeat one already read in it.
"""

import os
import re
from collections import Counter

try:
    import textbase
except ImportError:  # run as a script from tools/texts
    import sys as _sys
    _sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    import textbase

# Aspect names by angle, as word stems (lower case, "ё" read as "е"). A stem matches at the
# start of a word; "квинтил" after "полуторн" is the 108 degrees.
ASPECT_STEMS = {
    "ru": {0: ["соединени"], 30: ["полусекстил"], 36: ["полуквинтил", "дециль"],
           40: ["нонагон", "новил"], 45: ["полуквадрат", "семиквадрат"], 60: ["секстил"],
           72: ["квинтил"], 90: ["квадрат"], 108: ["полуторн"], 120: ["трин", "тригон"],
           135: ["сесквиквадрат"], 144: ["биквинтил"], 150: ["квинконс"], 180: ["оппозиц"]},
    "en": {0: ["conjunction", "conjunct"], 30: ["semisextile", "semi-sextile"],
           36: ["decile", "semiquintile"], 40: ["novile", "nonagon"],
           45: ["semisquare", "semi-square"], 60: ["sextile"], 72: ["quintile"],
           90: ["square"], 108: ["tredecile", "sesquiquintile"], 120: ["trine"],
           135: ["sesquiquadrate", "sesquisquare"], 144: ["biquintile"],
           150: ["quincunx", "inconjunct"], 180: ["opposition"]},
}
# Words that put one point on the other: true only of the conjunction.
POINT_RU = (r"(?:Солнц|Лун|Меркури|Венер|Марс|Юпитер|Сатурн|Уран|Нептун|Плутон|Северн|Южн|"
            r"Чёрн|Черн|Бел|Прозерпин|Хирон|узл|Асцендент|куспид)")
POINT_EN = (r"(?:Sun|Moon|Mercury|Venus|Mars|Jupiter|Saturn|Uranus|Neptune|Pluto|North|South|"
            r"Black|White|Proserpine|Chiron|Node|node|Ascendant|Midheaven|cusp)")
ON_TOP = {
    "ru": re.compile(r"(?<![А-Яа-яЁё])(?:на|поверх) (?:его |её |ее |ваш\w* |натальн\w* |"
                     r"радикс\w* )+" + POINT_RU + r"|(?:сливает\w*|совпада\w*|ложит\w*) "
                     r"(?:с|на) (?:его |её |ее |натальн\w* )+" + POINT_RU),
    "en": re.compile(r"\b(?:falls? on|sits? on|lands? on|lies on|stands? on|on top of|rests? on|"
                     r"merges? with|fused with|on) (?:his |her |your |the |natal |radix )+"
                     + POINT_EN),
}
# A clash for the flowing aspects, ease for the tense ones.
FLOWING_WRONG = {
    "ru": re.compile(r"лоб в лоб|лобов\w* столкновен|в штыки", re.IGNORECASE),
    "en": re.compile(r"head-on|head to head|at loggerheads|collision course", re.IGNORECASE),
}
TENSE_WRONG = {
    "ru": re.compile(r"без (?:малейш\w+ )?усилий|сама собой идёт|легко, как старых друзей",
                     re.IGNORECASE),
    "en": re.compile(r"\beffortless|like old friends", re.IGNORECASE),
}
RETROGRADE = {"ru": re.compile(r"ретроград|попятн", re.IGNORECASE),
              "en": re.compile(r"retrograd", re.IGNORECASE)}
NEVER_BACK = {1, 2, 11, 12, 13, 14}  # Sun, Moon, mean Nodes, mean Black Moon, White Moon
# The span a return speaks of, and the one it must not.
SPAN_WRONG = {
    ("lunar", "ru"): re.compile(r"(?<![А-Яа-яЁё])(?:(?:этот|этого|этом|этому|весь|всего|"
                                r"текущ\w*|наступающ\w*|грядущ\w*) год\w*|в этом году|"
                                r"за год(?![А-Яа-яЁё]))", re.IGNORECASE),
    ("lunar", "en"): re.compile(r"\b(?:(?:this|the|coming|whole) year\b|year's\b)",
                                re.IGNORECASE),
    ("solar", "ru"): re.compile(r"(?<![А-Яа-яЁё])(?:(?:этот|этого|этом|этому|весь|всего|"
                                r"текущ\w*|ближайш\w*) месяц\w*|в этом месяце|"
                                r"за месяц(?![А-Яа-яЁё])|эти недели|ближайшие недели)",
                                re.IGNORECASE),
    ("solar", "en"): re.compile(r"\b(?:(?:this|the|coming|whole) month\b|month's\b|"
                                r"these weeks\b|the coming weeks\b)", re.IGNORECASE),
}
WORD = re.compile(r"[\w'’-]+", re.UNICODE)
SENTENCE_END = re.compile(r"(?<=[.!?…])\s+")
# The share (per cent) of a report's sentences that may repeat one already read in it, by the
# report's kind: none; a later edit that brings a repeat back is a problem.
MAX_REPEAT_SHARE = {"synastry": 0, "lunar": 0, "solar": 0}
REPORT_KEYS = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "tests", "fixtures", "interp", "pair_report_keys.txt")


# Russian names by stem (their cases), English ones as words ("squarely" is none): each
# angle's stems as one tuple for startswith, or its words and their plurals as one set.
ASPECT_MATCH = {
    lang: [(angle, tuple(stems) if lang == "ru" else {w for s in stems for w in (s, s + "s")})
           for angle, stems in table.items()]
    for lang, table in ASPECT_STEMS.items()}


def aspects_named(text, lang):
    """The angles whose names the text uses."""
    out = set()
    ws = [w.lower().replace("ё", "е") for w in WORD.findall(text)]
    for i, w in enumerate(ws):
        for angle, names in ASPECT_MATCH[lang]:
            if w.startswith(names) if lang == "ru" else w in names:
                if angle == 72 and i and ws[i - 1].startswith("полуторн"):
                    angle = 108
                out.add(angle)
                break
    return out


def section_angle_points(base, key):
    """The aspect angle of a section's key and its two points, or None for a house section."""
    rule = base["parts"][0]["rule"]
    if rule in ("return-cusp-house", "point-house"):
        return None
    parts = key.split(".")
    return int(parts[1]), int(parts[0]), int(parts[2])


def check_section(base, lang, sec):
    """The contradictions of one composed section with its key: a list of texts."""
    out = []
    body = " ".join(sec.paragraphs)
    kind = base.get("kind")
    if kind and SPAN_WRONG[(kind, lang)].search(body):
        out.append("a %s return speaks of %r" % (kind, SPAN_WRONG[(kind, lang)].search(body)
                                                 .group(0)))
    ap = section_angle_points(base, sec.key)
    if ap is None:
        return out
    angle, p1, p2 = ap
    wrong = aspects_named(body, lang) - {angle}
    if wrong:
        out.append("names the aspect of %s degrees under that of %d"
                   % (", ".join(str(a) for a in sorted(wrong)), angle))
    if angle != 0:
        m = ON_TOP[lang].search(body)
        if m:
            out.append("conjunction wording %r under the aspect of %d degrees"
                       % (m.group(0), angle))
    family = textbase.FAMILY_OF_ANGLE[angle]
    if family == "flowing" and FLOWING_WRONG[lang].search(body):
        out.append("a clash %r under a flowing aspect" % FLOWING_WRONG[lang].search(body).group(0))
    if family == "tense" and TENSE_WRONG[lang].search(body):
        out.append("ease %r under a tense aspect" % TENSE_WRONG[lang].search(body).group(0))
    if p1 in NEVER_BACK and p2 in NEVER_BACK and RETROGRADE[lang].search(body):
        out.append("a retrograde motion of points that have none")
    return out


def sentence_key(sentence):
    """A sentence as a reader compares it: its words, lower case; None under four words."""
    ws = [w.lower() for w in WORD.findall(sentence) if w.strip("'’-")]
    return " ".join(ws) if len(ws) >= 4 else None


def read_report_keys(path=REPORT_KEYS):
    """{report: [(base file, key), ...]} from the fixture: "report <name>" lines, then one
    "<base file> <key>" line per section the program read, in order."""
    reports, cur = {}, None
    if not os.path.exists(path):
        return reports
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("report "):
                cur = reports.setdefault(line.split(None, 1)[1], [])
            elif cur is not None:
                base, key = line.split()
                cur.append((base, key))
    return reports


def repeat_shares(sections_of, lang, reports):
    """{report: (repeated sentences, sentences, the most repeated one)} over the reports of
    the fixture, the sections taken from `sections_of[(base file, lang)]` ({key: body})."""
    out = {}
    for name, keys in reports.items():
        seen = Counter()
        for base, key in keys:
            body = sections_of.get((base, lang), {}).get(key)
            if body is None:
                continue
            for s in SENTENCE_END.split(body):
                k = sentence_key(s)
                if k:
                    seen[k] += 1
        total = sum(seen.values())
        repeated = sum(n - 1 for n in seen.values())
        top = seen.most_common(1)[0] if seen else ("", 0)
        out[name] = (repeated, total, top)
    return out


# ---------------------------------------------------------------- the fixture of report keys
# The keys are read back from the English reports the program wrote (the report test writes
# them into the folder QOR_PAIR_REPORTS names): a heading is a section's title, or for a
# return point in a return house the program's own "LUNAR-RETURN SUN IN THE 3RD HOUSE OF THE
# RETURN".
PROGRAM_NAMES = ["SUN", "MOON", "MERCURY", "VENUS", "MARS", "JUPITER", "SATURN", "URANUS",
                 "NEPTUNE", "PLUTO", "NORTH NODE", "SOUTH NODE", "LILITH", "SELENA", "PROSERPINE",
                 "CHIRON"]
POINT_IN_HOUSE = re.compile(
    r"^\* (LUNAR|SOLAR)-RETURN (.+) IN THE (1[0-2]|[1-9])(?:ST|ND|RD|TH) HOUSE OF THE RETURN$")
REPORT_BASES = {"synastry": ["Txt/Brandor.txt"],
                "lunar": ["Txt/Lunar/LHHR.txt", "Txt/Lunar/LPA.txt", "Txt/Lunar/LPAR.txt"],
                "solar": ["Txt/Solar/SHHR.txt", "Txt/Solar/SPA.txt"]}


def report_keys(lines, titles, kind):
    """[(base file, key)] of a report's English lines; `titles` {base file: {title: key}}."""
    out = []
    for line in lines:
        if not line.startswith("* "):
            continue
        m = POINT_IN_HOUSE.match(line)
        if m and m.group(2) in PROGRAM_NAMES:
            base = "Txt/%s/%s.txt" % (m.group(1).title(), "LPH" if m.group(1) == "LUNAR" else "SPH")
            out.append((base, "%d.%d" % (PROGRAM_NAMES.index(m.group(2)) + 1, int(m.group(3)))))
            continue
        for base in REPORT_BASES[kind]:
            key = titles.get(base, {}).get(line[2:].strip())
            if key:
                out.append((base, key))
                break
    return out


def main(argv):
    """check_pairs.py REPORTS_FOLDER: writes the fixture of report keys from the English
    reports there (NAME-synastry-en.txt, NAME-lunar-en.txt, NAME-solar-en.txt)."""
    import sys
    folder = argv[0]
    data = os.path.join(os.path.dirname(REPORT_KEYS), "..", "..", "..", "data")
    titles = {}
    for bases in REPORT_BASES.values():
        for base in bases:
            with open(os.path.join(data, base.replace(".txt", "-e.txt")), "rb") as f:
                titles[base] = {h[h.index("]") + 1:].strip(): h[1:h.index("]")]
                                for h, _ in textbase.read_base_file(f.read())}
    lines = ["# The sections the synastry, lunar and solar return reports of six charts read, in",
             "# order: made by tools/texts/check_pairs.py from the reports the report test of",
             "# tests/app/pair_report_texts_test.cpp writes with QOR_PAIR_REPORTS set."]
    for name in sorted(os.listdir(folder)):
        m = re.match(r"^(.+)-(synastry|lunar|solar)-en\.txt$", name)
        if not m:
            continue
        with open(os.path.join(folder, name), encoding="cp1251") as f:
            keys = report_keys(f.read().splitlines(), titles, m.group(2))
        lines.append("report %s-%s" % (m.group(1), m.group(2)))
        lines += ["%s %s" % k for k in keys]
    with open(REPORT_KEYS, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %s" % os.path.normpath(REPORT_KEYS), file=sys.stderr)
    return 0


if __name__ == "__main__":
    import sys
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    sys.exit(main(sys.argv[1:]))
