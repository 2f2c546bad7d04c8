"""Checks of the composed transit bases that tools/check_texts.py runs on every pass.

- Contradictions, over every section of each transit base: an aspect named in a section of
  another aspect (a square that speaks of an opposition, a trine called a conjunction); a
  conjunction's wording ("stands on the point") under another angle; stations and retrograde
  passes told of a point that never turns back (the Sun, the Moon, the Nodes, the Black and
  the White Moon); in the health block, advice that belongs to business or love; the ages of a
  body's own cycle that do not fit the aspect (Saturn's squares near 7, 22, 36, 51, its
  oppositions near 15, 44, its returns near 29-30, 59).
- Repeats, over the transit reports of tests/fixtures/interp/transit_report_keys.txt (the keys
  the program's own report reads for six births, checked by tests/app): the three blocks of a
  report are put together from the made bases as the program does. A sentence of four words or
  more that the three blocks tell of one key twice is a problem; so is a share of sentences
  that repeat one already read anywhere in the report above MAX_REPEAT_SHARE, which only goes
  down as the banks grow. The headings and the rule lines are the report's fixed formulas
  and are not compared.
- Over the whole base, the pairs of sections one report can hold that tell one sentence,
  counted by the sentence's place in the section: a problem among the sections written whole,
  a note for the composed ones (what other charts may still meet).
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import textbase  # noqa: E402

THEMES = ("transit-business", "transit-health", "transit-love")
KEYS_FIXTURE = os.path.join("tests", "fixtures", "interp", "transit_report_keys.txt")
MIN_REPEAT_WORDS = 4
# The highest share (per cent) of a language's transit report sentences that may repeat one
# already read in the same report. The aim is none: lower it as the banks grow, never raise it.
MAX_REPEAT_SHARE = 0.0
SENTENCE_END = re.compile(r"(?<=[.!?…])\s+")

# Each aspect's own words; a section may name only its own aspect.
ASPECT_WORDS = {
    "en": {0: r"conjunction|conjunct", 30: r"semisextile", 36: r"decile", 40: r"novile",
           45: r"semisquare", 60: r"sextile", 72: r"quintile", 90: r"square",
           108: r"tredecile", 120: r"trine", 135: r"sesquiquadrate", 144: r"biquintile",
           150: r"quincunx", 180: r"opposition|opposes|opposing"},
    "ru": {0: r"соединени\w*", 30: r"полусекстил\w*", 36: r"полуквинтил\w*",
           40: r"нонагон\w*", 45: r"полуквадрат\w*", 60: r"секстил\w*",
           72: r"квинтил\w*", 90: r"квадрат\w*", 108: r"полуторн\w* квинтил\w*",
           120: r"трин\w*", 135: r"сесквиквадрат\w*", 144: r"биквинтил\w*",
           150: r"квинконс\w*", 180: r"оппозици\w*"},
}
# Wording that belongs to the conjunction alone.
CONJUNCTION_ONLY = {
    "en": re.compile(r"\b(stands on the point|sits on the point|on the point itself|falls on "
                     r"your)\b", re.IGNORECASE),
    "ru": re.compile(r"(стоит (прямо )?на (натальной )?точке|на самой точке)", re.IGNORECASE),
}
RETROGRADE = {
    "en": re.compile(r"\b(retrograde|station|stations|turns back|turn back)\b", re.IGNORECASE),
    "ru": re.compile(r"(ретроград|остановк|попятн|повернёт назад|поворачива\w* назад)",
                     re.IGNORECASE),
}
# Advice of the other two themes that has no place in the health block.
NOT_HEALTH = {
    "en": re.compile(r"\b(contract|negotiat\w*|client|deal|salary|business|flirt\w*|romance|"
                     r"date|lover|decisive conversation)\b", re.IGNORECASE),
    "ru": re.compile(r"(контракт|переговор|клиент|сделк|зарплат|бизнес|флирт|свидани|"
                     r"решающий разговор)", re.IGNORECASE),
}
FAMILY_TONE = {
    "en": {"flowing": re.compile(r"\b(hard|tense|challenging) aspect", re.IGNORECASE),
           "tense": re.compile(r"\b(easy|harmonious|soft|flowing) aspect", re.IGNORECASE)},
    "ru": {"flowing": re.compile(r"напряжённ\w* аспект", re.IGNORECASE),
           "tense": re.compile(r"гармоничн\w* аспект", re.IGNORECASE)},
}
# The bodies whose aspects to their own place come at ages of a cycle: years per turn.
CYCLES = {6: 11.86, 7: 29.46, 8: 84.0, 11: 18.6, 12: 18.6, 16: 50.7}
AGE_WORDS = {
    "en": {"seven": 7, "fourteen": 14, "fifteen": 15, "twenty-one": 21, "twenty-two": 22,
           "twenty-nine": 29, "thirty": 30, "thirty-six": 36, "thirty-seven": 37,
           "forty-two": 42, "forty-four": 44, "forty-five": 45, "fifty": 50, "fifty-one": 51,
           "fifty-two": 52, "fifty-nine": 59, "fifty-six": 56, "eighteen": 18, "nineteen": 19, "sixty": 60, "sixty-three": 63},
    "ru": {"семи": 7, "четырнадцати": 14, "пятнадцати": 15, "двадцати одного": 21,
           "двадцати двух": 22, "двадцати девяти": 29, "тридцати": 30, "тридцати шести": 36,
           "сорока двух": 42, "тридцати семи": 37, "пятидесяти шести": 56, "восемнадцати": 18,
           "девятнадцати": 19, "двадцати девяти": 29, "шестидесяти пяти": 65, "сорока четырёх": 44, "пятидесяти": 50,
           "пятидесяти одного": 51, "пятидесяти девяти": 59, "шестидесяти трёх": 63},
}


def age_fits(age, period, angle):
    """True when an aspect of `angle` degrees of a body to its own place (one turn per
    `period` years) falls within a year of `age`."""
    n = 0
    while n * period <= age + period:
        for phase in {angle / 360.0, 1 - angle / 360.0}:
            t = (n + phase) * period
            if t > 0 and abs(age - t) <= 1.2:
                return True
        n += 1
    return False


def ages_in(body, lang):
    found = set(int(n) for n in re.findall(r"\b(\d{1,2})\b", body))
    text = re.sub(r"[\w-]+-year\b", " ", body.lower())  # a period ("nineteen-year"), no age
    # longest words first, so that "thirty-six" is not read as "thirty"
    for word, age in sorted(AGE_WORDS[lang].items(), key=lambda w: -len(w[0])):
        if re.search(r"(?<!\w)" + re.escape(word) + r"(?!\w)", text):
            found.add(age)
            text = text.replace(word, " ")
    return found


def section_problems(theme, lang, key, body):
    """What in one section contradicts its own key (k, angle, q)."""
    k, angle, q = key
    out = []
    for other, words in ASPECT_WORDS[lang].items():
        if other == angle or (angle == 108 and other == 72):
            continue
        rx = re.compile(r"(?<!\w)(%s)(?!\w)" % words, re.IGNORECASE)
        m = rx.search(body)
        if m and not (lang == "ru" and other == 72 and angle == 108):
            out.append("names another aspect (%r)" % m.group(0))
    if angle != 0 and CONJUNCTION_ONLY[lang].search(body):
        out.append("a conjunction's wording under %d degrees" % angle)
    if q not in textbase.RETROGRADE_POINTS:
        m = RETROGRADE[lang].search(body)
        if m:
            out.append("retrograde motion (%r) for a point that never turns back" % m.group(0))
    if theme == "transit-health":
        m = NOT_HEALTH[lang].search(body)
        if m:
            out.append("advice of another theme in the health block (%r)" % m.group(0))
    tone = FAMILY_TONE[lang].get(textbase.FAMILY_OF_ANGLE[angle])
    if tone and tone.search(body):
        out.append("the other family's tone (%r)" % tone.search(body).group(0))
    if k == q and k in CYCLES:
        wrong = sorted(a for a in ages_in(body, lang) if not age_fits(a, CYCLES[k], angle))
        if wrong:
            out.append("ages %s are no %d-degree aspect of the body's own cycle"
                       % (wrong, angle))
    return out


def read_fixture(tree):
    """{chart: [(k, angle, q), ...]} in the report's order."""
    charts = {}
    path = os.path.join(tree, KEYS_FIXTURE)
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) > 1 and parts[0] == "keys":
                charts[parts[1]] = [tuple(int(v) for v in k.split(".")) for k in parts[2:]]
    return charts


NODES = (11, 12)


def can_meet(a, b):
    """True when one transit report can hold the sections a and b, each (k, angle, q, theme):
    a report shows the sky of one moment, so it holds each pair of points under one angle, and
    the two Nodes stand opposite, so one body meets both (or both meet one point) under one
    angle only in the square."""
    (k1, g1, q1, t1), (k2, g2, q2, t2) = a, b
    if (k1, q1) == (k2, q2):
        return g1 == g2 and t1 != t2
    if g1 == g2 != 90 and ((q1 == q2 and {k1, k2} == set(NODES)) or
                          (k1 == k2 and {q1, q2} == set(NODES))):
        return False
    return True


def whole_base_repeats(texts, lang):
    """{place: count}: the pairs of sections of the three bases that one report can hold and
    that tell one sentence of four words or more, by the sentence's place in the section."""
    told = {}
    for number, theme in enumerate(THEMES):
        base = textbase.load_base(os.path.join(texts, theme))
        bank = textbase.read_transit_bank(base, lang)
        timing = textbase.read_timing_bank(base, lang)
        hand = textbase.read_transit_hand(base, lang)
        for k, a, q in textbase.KEY_RULES["transit-aspect"][1]:
            angle = textbase.ASPECT_ANGLES[a - 1]
            if (k, angle, q) in hand:
                parts = [("whole", hand[k, angle, q])]
            else:
                got = textbase.transit_sentences(base, bank, timing, k, angle, q)
                parts = zip(("transiting", "radix", "pair", "timing"), got or [])
            for place, sec in parts:
                for s in sentences(sec.paragraphs[0]):
                    if len(s.split()) >= MIN_REPEAT_WORDS:
                        told.setdefault(s, []).append((place, (k, angle, q, number)))
    out = {}
    for holders in told.values():
        for i, (place, a) in enumerate(holders):
            out[place] = out.get(place, 0) + sum(can_meet(a, b) for _, b in holders[i + 1:])
    return {place: n for place, n in out.items() if n}


def sentences(body):
    return [s.strip() for s in SENTENCE_END.split(body) if s.strip()]


def check(texts, tree, problem, note):
    """Runs the checks; `problem(where, what)` and `note(text)` report."""
    bases = {}
    for theme in THEMES:
        folder = os.path.join(texts, theme)
        if not os.path.isdir(folder):
            return
        base = textbase.load_base(folder)
        for lang in textbase.LANGUAGES:
            try:
                sections = textbase.compose_transits(base, lang)
            except textbase.SourceError as e:
                problem(theme, str(e))
                return
            bases[theme, lang] = {tuple(int(v) for v in s.key.split(".")): s.paragraphs[0]
                                  for s in sections}
    for (theme, lang), sections in bases.items():
        for key, body in sorted(sections.items()):
            for what in section_problems(theme, lang, key, body):
                problem("%s/%s [%d.%03d.%d]" % (theme, lang, *key), what)
    try:
        charts = read_fixture(tree)
    except OSError as e:
        problem(KEYS_FIXTURE, str(e))
        return
    for lang in textbase.LANGUAGES:
        told = repeated = 0
        for chart, keys in sorted(charts.items()):
            seen = set()
            for key in keys:
                own = set()
                for theme in THEMES:
                    body = bases[theme, lang].get(key)
                    if body is None:
                        problem("%s %s" % (chart, lang), "no section [%d.%03d.%d] in %s"
                                % (*key, theme))
                        continue
                    for s in sentences(body):
                        if len(s.split()) < MIN_REPEAT_WORDS:
                            continue
                        told += 1
                        repeated += s in seen
                        seen.add(s)
                        if s in own:
                            problem("transit report %s (%s) [%d.%03d.%d] %s" % (
                                chart, lang, *key, theme), "the blocks tell one key in the "
                                "same sentence: %r" % s[:70])
                        own.add(s)
        if told:
            share = 100.0 * repeated / told
            note("transit reports (%s): %d of %d sentences repeat one already read (%.1f %%)"
                 % (lang, repeated, told, share))
            if share > MAX_REPEAT_SHARE:
                problem("transit reports (%s)" % lang, "%.1f %% of the sentences repeat one "
                        "already read, above the ceiling of %.1f %%" % (share, MAX_REPEAT_SHARE))
    for lang in textbase.LANGUAGES:
        found = whole_base_repeats(texts, lang)
        if found.get("whole"):
            problem("transit bases (%s)" % lang, "%d pairs of sections written whole that one "
                    "report could hold tell one sentence" % found["whole"])
        note("transit bases (%s): pairs of sections one report could hold that tell one "
             "sentence: %s" % (lang, ", ".join("%s %d" % kv for kv in sorted(found.items()))
                                     or "none"))
