"""Clashes inside the composed sections of every composed base (natal aspects and combinations,
transits, synastry, lunar and solar returns), which tools/check_texts.py runs on every pass.

A composed section is put together from sentences written for wider keys, so two of them can
say opposite things of one key, or a sentence can speak of a speed the key's bodies do not
have. Read over every composed section of every base, in both languages:

- opposed qualities in one section: the mind, the pace or the temper called slow and quick,
  heavy and light, cautious and rash, steady and changeable, reserved and outgoing in one text
  ("Thinking is slow and thorough ... The mind is light and quick");
- time words against the bodies' speed: the hours, the day and quick errands told of a key
  whose bodies are all slow (a lunar return's Saturn sextile Pluto, transiting Jupiter), months
  and years told of a transit of the Moon, which passes in hours;
- a body with itself compared with itself: "the slower one sets the tempo" under transiting
  Jupiter conjunct natal Jupiter, her Venus with his Venus.

A base named in ENFORCED fails the check on a clash; the others are listed as notes until their
texts are mended. Run alone, it prints every clash: tools/texts/check_clashes.py [base ...]
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import textbase  # noqa: E402

# The bases whose clashes are problems; a base leaves the notes for this list once it is clean.
ENFORCED = {"aspect", "brandor", "combin", "lunar-hhr", "lunar-pa", "lunar-par", "lunar-ph",
            "solar-hhr", "solar-pa", "solar-ph", "transit-business", "transit-health",
            "transit-love"}

SLOW = {"months", "years", "nodes"}

# ---------------------------------------------------------------- opposed qualities
# Each quality is a set of words (English: whole words; Russian: stems) said of a subject of
# one kind; a section that says a quality and its opposite of the same kind of subject clashes.
# A quality counts only where it is the subject's predicate or attribute ("thinking is slow",
# "a quick mind", "Мысль медленна", "быстрый ум"), not wherever the word stands.
SUBJECTS = {
    "en": {
        "mind": r"mind|minds|thinking|thought|thoughts|thinker|intellect|wit|reasoning|"
                r"judgement|judgment|speech|learning|learner|reactions?|perception",
        "pace": r"pace|tempo|rhythm|step|progress|life|nature|temperament|character",
        "temper": r"temper|mood|moods|feelings|emotions|heart|love|passions?|affections?|"
                  r"attachments?",
    },
    "ru": {
        "mind": r"ум|ума|мысль|мысли|мышление|разум|рассудок|речь|суждени[ея]|реакци[яи]|"
                r"восприятие|интеллект",
        "pace": r"темп|ритм|шаг|натура|характер|нрав|темперамент",
        "temper": r"настроение|настроения|чувства|эмоции|сердце|любовь|страсти|увлечения|"
                  r"привязанност[ьи]",
    },
}
QUALITIES = {
    "en": [
        ("slow", r"slow|unhurried|plodding|sluggish|ponderous",
         "quick", r"quick|fast|swift|rapid|nimble|agile|lively|brisk"),
        ("heavy", r"heavy|weighty|ponderous",
         "light", r"light|airy|weightless|buoyant"),
        ("cautious", r"cautious|careful|wary|prudent",
         "rash", r"rash|reckless|impulsive|hasty|headlong"),
        ("steady", r"steady|stable|constant|unchanging|even",
         "changeable", r"changeable|fickle|erratic|volatile|restless|mercurial"),
        ("reserved", r"reserved|guarded|withdrawn|closed|reticent",
         "outgoing", r"outgoing|open|expansive|effusive|demonstrative"),
        ("cool", r"cool|cold|detached|aloof",
         "warm", r"warm|hot|ardent|fiery|passionate"),
    ],
    "ru": [
        ("медленный", r"медлен|неторопл|неспеш|тяжеловес|замедлен",
         "быстрый", r"быстр|скор|стремительн|проворн|подвижн|живо[йем]|жив[аы]?\b"),
        ("тяжёлый", r"тяжёл|тяжел|тяжек",
         "лёгкий", r"лёгк|лёгок|легк|невесом"),
        ("осторожный", r"осторожн|осмотрительн|благоразумн",
         "опрометчивый", r"опрометчив|безрассудн|импульсивн|поспешн|порывист"),
        ("ровный", r"ровн|устойчив|постоянн|неизменн",
         "переменчивый", r"переменчив|непостоянн|изменчив|неустойчив|беспокойн"),
        ("сдержанный", r"сдержанн|замкнут|скрытн|закрыт",
         "открытый", r"открыт|общительн|экспансивн|порывист"),
        ("холодный", r"холодн|прохладн|отстранённ",
         "тёплый", r"тёпл|тепл|горяч|пылк|страстн"),
    ],
}
ADJECTIVE_LINKS = {
    # what may stand between a subject and its quality: "thinking is slow", "the mind works
    # slow and sure", "pace stays quick"
    "en": r"(?:is|are|was|stays|remains|runs|works|moves|becomes|grows|turns|feels|seems)"
          r"(?: \w+ly)?(?: (?:and|but) \w+)?",
    "ru": r"(?:\w+ )?",
}


def _quality_rx(lang, subject, words):
    """The places where a quality of `words` is said of a subject: as its predicate or as an
    attribute standing before it."""
    subj = SUBJECTS[lang][subject]
    if lang == "en":
        adj = r"(?:%s)" % words
        return re.compile(
            r"\b(?:%s) %s (?:\w+ and )?%s\b|\b%s(?: and \w+)?,? (?:\w+ )?(?:%s)\b"
            % (subj, ADJECTIVE_LINKS["en"], adj, adj, subj), re.IGNORECASE)
    adj = r"(?:%s)\w*" % words
    # Russian: a short or full adjective right after the subject or one word on ("Мысль
    # медленна", "Ум лёгок и быстр", "ум при этом быстр"), or before it ("быстрый ум")
    return re.compile(
        r"(?<!\w)(?:%s)(?!\w),? (?:(?!(?:и|а|но|или)\b)\w+ ){0,2}?(?:\w+ и )?%s|"
        r"(?<!\w)%s(?: и \w+)? (?:%s)(?!\w)"
        % (subj, adj, adj, subj), re.IGNORECASE)


def _bare_rx(lang, words):
    return re.compile(r"\b(?:%s)\b" % words if lang == "en" else r"(?<!\w)(?:%s)" % words,
                      re.IGNORECASE)


# Per language, per pair of opposed qualities: the bare words of each (a quick first look) and
# the places where each is said of a subject of each kind.
OPPOSED = {
    lang: [(name_a, _bare_rx(lang, a), name_b, _bare_rx(lang, b),
            [(subject, _quality_rx(lang, subject, a), _quality_rx(lang, subject, b))
             for subject in SUBJECTS[lang]])
           for name_a, a, name_b, b in QUALITIES[lang]]
    for lang in SUBJECTS
}

# ---------------------------------------------------------------- time against speed
# The hours, the day and quick errands: a fast body's time.
FAST_TIME = {
    "en": re.compile(r"\b(these hours|this hour|within hours|for hours|in a few hours|"
                     r"by evening|this evening|tonight|this morning|a day or two|within a day|"
                     r"quick calls?|short trips?|quick errands?|brief errands?|"
                     r"quick messages?)\b", re.IGNORECASE),
    "ru": re.compile(r"(эти часы|этот час|за считанные часы|через несколько часов|за час|"
                     r"к вечеру|этим вечером|этим утром|день-два|в течение дня|"
                     r"быстры\w* звонк\w*|коротки\w* поездк\w*|"
                     r"быстры\w* поручени\w*|мелки\w* поручени\w*)", re.IGNORECASE),
}
# Months and years: a slow body's time, never the Moon's.
SLOW_TIME = {
    "en": re.compile(r"\b(for months|for years|these months|this year|over the years|"
                     r"months on end|for weeks|these weeks|the coming months|a season)\b",
                     re.IGNORECASE),
    "ru": re.compile(r"(месяцами|годами|эти месяцы|в этом году|этот год|неделями|эти недели|"
                     r"ближайшие месяцы|на сезон|целый сезон)", re.IGNORECASE),
}

# ---------------------------------------------------------------- a body with itself
SPEED_COMPARED = {
    "en": re.compile(r"\b(the (slower|faster|quicker|swifter) (one|body|planet|point|of the two)|"
                     r"(slower|faster) (one|body|planet) sets|two rhythms|two tempos|"
                     r"two speeds)\b", re.IGNORECASE),
    "ru": re.compile(r"(темп задаёт более (медленн|быстр)\w*|более (медленн|быстр)\w* "
                     r"(из двух|задаёт)|(медленн|быстр)\w* из двух|два ритма|двух ритмов|"
                     r"двух темпов|две скорости)", re.IGNORECASE),
}


def section_bodies(base, key):
    """(moving points whose speed the section's time words must fit, whether its two points
    are one body, whether it is a pair section), from the base's kind and the key."""
    nums = [int(v) for v in key.split(".")]
    kind = base.get("compose")
    rule = base["parts"][0]["rule"]
    if kind == "transit":
        k, _, q = nums
        return (q,), k == q, True
    if kind in ("aspect", "synastry") or rule == "return-aspect":
        p1, _, p2 = nums
        return (p1, p2), p1 == p2, True
    if rule == "return-radix":
        k, _, q = nums
        return (q,), k == q, True
    return (), False, False


def speed(point):
    # the Ascendant and the MC (27, 36, 101, 110) turn with the day: fast
    return textbase.SPEED_OF_POINT.get(point, "hours")


def clashes(base, lang, key, body):
    """What in one composed section clashes with itself or with its key."""
    out = []
    for name_a, bare_a, name_b, bare_b, subjects in OPPOSED[lang]:
        if not (bare_a.search(body) and bare_b.search(body)):
            continue
        for subject, rx_a, rx_b in subjects:
            a, b = rx_a.search(body), rx_b.search(body)
            if a and b and a.start() != b.start():
                out.append("opposed qualities of the %s: %r (%s) and %r (%s)"
                           % (subject, a.group(0), name_a, b.group(0), name_b))
    bodies, same, pair = section_bodies(base, key)
    # a synastry or a natal aspect tells of two people or one life, not of a stretch of time
    if pair and bodies and base.get("compose") in ("transit", "return"):
        speeds = {speed(p) for p in bodies}
        m = FAST_TIME[lang].search(body)
        if m and speeds <= SLOW:
            out.append("a fast body's time (%r) for slow bodies" % m.group(0))
        m = SLOW_TIME[lang].search(body)
        if m and base.get("compose") == "transit" and speeds == {"hours"}:
            out.append("a slow body's time (%r) for a transit of the Moon" % m.group(0))
    if same:
        m = SPEED_COMPARED[lang].search(body)
        if m:
            out.append("a body compared with itself (%r)" % m.group(0))
    return out


def composed_bases(texts):
    """[(name, base)] of every composed base under `texts`."""
    out = []
    for folder in textbase.base_folders(texts):
        base = textbase.load_base(folder)
        if base.get("compose"):
            out.append((os.path.basename(os.path.normpath(folder)), base))
    return out


def find(texts, names=None):
    """{base name: [(lang, key, title, what)]} over every composed section."""
    found = {}
    for name, base in composed_bases(texts):
        if names and name not in names:
            continue
        got = found.setdefault(name, [])
        for lang in textbase.LANGUAGES:
            for sec in textbase.base_sections(base, lang):
                for what in clashes(base, lang, sec.key, sec.paragraphs[0]):
                    got.append((lang, sec.key, sec.title, what))
    return found


def check(texts, problem, note):
    """Runs the check; a clash in an ENFORCED base is a problem, in another a note (counted,
    with its first clash)."""
    try:
        found = find(texts)
    except textbase.SourceError as e:
        problem("check_clashes", str(e))
        return
    for name, got in sorted(found.items()):
        if name in ENFORCED:
            for lang, key, _, what in got:
                problem("%s/%s [%s]" % (name, lang, key), what)
        elif got:
            lang, key, _, what = got[0]
            note("%s: %d clash(es) in its sections, not yet enforced; first [%s] (%s): %s"
                 % (name, len(got), key, lang, what))


def main(argv):
    texts = os.path.dirname(os.path.abspath(__file__))
    found = find(texts, set(argv) or None)
    total = 0
    for name, got in sorted(found.items()):
        for lang, key, title, what in got:
            print("%s/%s [%s] %s: %s" % (name, lang, key, title, what))
        total += len(got)
    for name, got in sorted(found.items()):
        print("%s: %d clash(es)%s" % (name, len(got), " (enforced)" if name in ENFORCED else ""))
    return 1 if any(found.get(n) for n in ENFORCED) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
