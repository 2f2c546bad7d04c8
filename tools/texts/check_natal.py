"""Measures of the natal report as a reader meets it, for tools/check_texts.py.

- The repeat share of generated natal reports: the program writes its natal report of three
  charts in both languages (the test NatalReportTextsTest of test_app, given the folder in
  QOR_NATAL_REPORTS); every sentence of four words or more that a report prints a second time
  is a problem, but for the report's own fixed formulas (headings, the chart's data lines).
  The star conjunctions are measured apart (a sentence of a star's text may repeat one of the
  report's other texts, which neither part counts) and held to zero too; the degrees' texts
  are only noted, since the report rightly prints one for each point in a degree.
- Masked-equal star texts: two sections of the star base whose bodies are equal once the
  star's own name is masked say nothing of their star.
"""

import os
import re
import subprocess
import tempfile
from collections import Counter, defaultdict

MIN_WORDS = 4
WORD = re.compile(r"[\w'’-]+", re.UNICODE)
SENTENCE_END = re.compile(r"(?<=[.!?…])\s+")
# The section heading of a star or deep-sky conjunction in either language.
STAR_HEADING = ("* Соединение: ", "* Conjunction: ")
# The heading of a degree's text: two points in one degree print it twice, as they should.
DEGREE_HEADING = re.compile(r"^(Degree \d+ of |\d+-й градус знака )")


def part_of(heading):
    """Which part of the report a section belongs to: "stars", "degrees" or "texts"."""
    if heading.startswith(STAR_HEADING):
        return "stars"
    if DEGREE_HEADING.match(heading):
        return "degrees"
    return "texts"


def report_sections(lines):
    """The report's text as (heading, [paragraph]) pairs: a heading is a "* " line, a line in
    capitals (a point, a house) or one of the four data lines that open the report; the
    paragraphs are the lines between headings."""
    out = []
    heading, paras = "", []
    for i, line in enumerate(lines):
        text = line.strip()
        if not text:
            continue
        letters = [c for c in text if c.isalpha()]
        is_heading = (i < 4 or text.startswith("* ") or DEGREE_HEADING.match(text)
                      or (letters and all(c.isupper() for c in letters)))
        if is_heading:
            if paras:
                out.append((heading, paras))
            heading, paras = text, []
        else:
            paras.append(text)
    if paras:
        out.append((heading, paras))
    return out


def sentences_of(paragraph):
    for s in SENTENCE_END.split(paragraph):
        words = [w.lower().replace("ё", "е") for w in WORD.findall(s) if w.strip("'’-")]
        if len(words) >= MIN_WORDS:
            yield " ".join(words), s


def report_repeats(lines, part="texts"):
    """(sentences, repeats): the number of sentences of four words or more in one part of the
    report (its texts, the star conjunctions or the degrees' texts), and [(sentence, count)] of
    those printed more than once."""
    seen = Counter()
    first = {}
    total = 0
    for heading, paras in report_sections(lines):
        if part_of(heading) != part:
            continue
        for p in paras:
            for key, s in sentences_of(p):
                total += 1
                seen[key] += 1
                first.setdefault(key, s)
    return total, [(first[k], n) for k, n in seen.items() if n > 1]


def make_reports(test_app, folder):
    """Runs the report test of test_app, which writes the six reports into `folder`; its
    output when it fails, else None."""
    env = dict(os.environ, QOR_NATAL_REPORTS=folder, QT_QPA_PLATFORM="offscreen")
    r = subprocess.run([test_app, "--gtest_filter=NatalReportTextsTest.*"], env=env,
                       capture_output=True, text=True, errors="replace")
    if r.returncode != 0:
        return (r.stdout + r.stderr)[-3000:]
    return None


def check_reports(checker, test_app):
    """The natal reports' repeats as problems of `checker` (its problem() and notes)."""
    with tempfile.TemporaryDirectory() as folder:
        failed = make_reports(test_app, folder)
        if failed is not None:
            checker.problem(test_app, "the natal report test failed:\n" + failed)
            return
        names = sorted(n for n in os.listdir(folder) if n.endswith(".txt"))
        if len(names) != 6:
            checker.problem(folder, "expected six natal reports, found %d" % len(names))
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                lines = f.read().decode("cp1251").split("\r\n")
            total, repeats = report_repeats(lines)
            again = sum(n - 1 for _, n in repeats)
            checker.notes.append("natal report %s: %d sentences, %d repeated (%.1f%%)"
                                 % (name, total, again, 100.0 * again / max(total, 1)))
            for s, n in repeats:
                checker.problem("natal report " + name, "sentence printed %d times: %r"
                                % (n, s[:100]))
            for part in ("stars", "degrees"):
                p_total, p_repeats = report_repeats(lines, part)
                if p_total:
                    checker.notes.append("natal report %s, %s: %d sentences, %d repeated"
                                         % (name, part, p_total,
                                            sum(n - 1 for _, n in p_repeats)))
                if part == "stars":
                    for s, n in p_repeats:
                        checker.problem("natal report " + name, "star sentence printed %d "
                                        "times: %r" % (n, s[:100]))


def star_sections(text):
    """[(title, body)] of a star base's text."""
    out = []
    title, body = None, []
    for line in text.split("\r\n"):
        if line.startswith("["):
            if title is not None:
                out.append((title, " ".join(body)))
            title, body = line[line.find("]") + 1:].strip(), []
        elif title is not None and line and not line.startswith("/"):
            body.append(line)
    if title is not None:
        out.append((title, " ".join(body)))
    return out


def masked_equal_stars(text):
    """[(title, title)] of star sections whose bodies are equal once each star's own name (its
    title's words), its naming first sentence and the catalogue's figures (magnitude, place) are
    masked."""
    seen = {}
    pairs = []
    for title, body in star_sections(text):
        if not title or not body:
            continue
        # the first sentence names the star (name, designation, magnitude)
        masked = SENTENCE_END.split(body, 1)[-1]
        for name in sorted(set(re.split(r"[,;()]\s*", title)), key=len, reverse=True):
            if name.strip():
                masked = masked.replace(name.strip(), "#")
        masked = " ".join(re.sub(r"\d+([.,]\d+)?", "#", masked).split())
        if masked in seen:
            pairs.append((seen[masked], title))
        else:
            seen[masked] = title
    return pairs


def check_star_masks(checker, data):
    """Star texts equal once the star's name and figures are masked, as problems."""
    for name in ("Txt/stars.txt", "Txt/stars-e.txt"):
        path = os.path.join(data, name)
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            pairs = masked_equal_stars(f.read().decode("cp1251"))
        for a, b in pairs:
            checker.problem(path, "%r and %r are equal once the star's name is masked" % (a, b))



# The colour words a star's naming sentences may use and the spectral classes each fits, most
# specific first; a star's colour is that of its catalogue class give or take a neighbour.
STAR_COLOURS = {
    "en": [("blue-white", "OBA"), ("bluish-white", "OBA"), ("yellowish-white", "AFG"),
           ("yellow-white", "AFG"), ("orange-yellow", "GK"), ("orange-red", "KM"),
           ("blue", "OB"), ("white", "BAF"), ("yellow", "FGK"), ("orange", "GK"),
           ("red", "KMCNS")],
    "ru": [("бело-голуб", "OBA"), ("голубовато-бел", "OBA"), ("желтовато-бел", "AFG"),
           ("желто-бел", "AFG"), ("оранжево-желт", "GK"), ("оранжево-красн", "KM"),
           ("голуб", "OB"), ("бел", "BAF"), ("желт", "FGK"), ("оранжев", "GK"),
           ("красн", "KMCNS")],
}
ORDINALS = {
    "en": ["zero", "first", "second", "third", "fourth", "fifth", "sixth"],
    "ru": ["нулев", "перв", "втор", "трет", "четверт", "пят", "шест"],
}
STAR_MAGNITUDE = {
    "en": re.compile(r"\bmagnitude (minus |-)?(\d+(?:\.\d+)?|zero)\b"),
    "ru": re.compile(r"(минус |-)?(\d+(?:,\d+)?|нулевой) величины"),
}
STAR_ORDINAL = {
    "en": re.compile(r"()\b(zero|first|second|third|fourth|fifth|sixth)[- ]magnitude\b"),
    "ru": re.compile(r"(?:\bот (нулев|перв|втор|трет|четверт|пят|шест)\w* до )?"
                     r"\b(нулев|перв|втор|трет|четверт|пят|шест)\w* величины"),
}

# A Bayer or Flamsteed designation up to its comma or dash.
DESIGNATION = re.compile(r"\b(?:альфа|бета|гамма|дельта|эпсилон|дзета|эта|тета|йота|каппа|"
                         r"лямбда|мю|ню|кси|омикрон|пи|ро|сигма|тау|ипсилон|фи|хи|пси|омега|"
                         r"\d+)(?:-\d)? [^,.;—]*")


def star_fact_problems(text, lang, records):
    """[(title, problem)] of the star sections of a base's `text` whose naming sentences (the
    first two) give a magnitude or a colour the catalogue's record of the key does not have.
    `records` maps an HR number to its yale.mdb record (textbase.read_named_stars)."""
    out = []
    key = None
    for line in text.split("\r\n"):
        if line.startswith("["):
            key = line[1:line.find("]")].strip()
            title, first = line[line.find("]") + 1:].strip(), True
            continue
        if key is None or not first or not line or line.startswith("/"):
            continue
        first = False
        stars = [records[int(k)] for k in key.split(",") if k.strip().isdigit()
                 and int(k) in records]
        if not stars:
            continue
        head = " ".join(SENTENCE_END.split(line)[:2])
        low = head.lower().replace("ё", "е")
        mags = [s["mag"] for s in stars]
        m = STAR_MAGNITUDE[lang].search(low)
        if m:
            value = 0.0 if m.group(2) in ("zero", "нулевой") else float(m.group(2).replace(",", "."))
            value = -value if m.group(1) else value
            near = 0.55 if m.group(2) in ("zero", "нулевой") else 0.15
            if all(abs(value - mag) > near for mag in mags):
                out.append((title, "says %s, the catalogue %s"
                            % (m.group(0), ", ".join("%.2f" % x for x in mags))))
        else:
            o = STAR_ORDINAL[lang].search(low)
            if o:
                n = ORDINALS[lang].index(o.group(2))
                low_n = ORDINALS[lang].index(o.group(1)) if o.group(1) else n
                # "a third-magnitude star" spans 2.5..3.5 and, by the old count, 3.0..4.0
                if all(not (low_n - 0.6 <= mag < n + 1.0) for mag in mags):
                    out.append((title, "says %s, the catalogue %s"
                                % (o.group(0), ", ".join("%.2f" % x for x in mags))))
        word = re.compile(r"\b(" + "|".join(re.escape(w) for w, _ in STAR_COLOURS[lang]) + ")")
        # the designation names no colour ("бета Голубя")
        c = word.search(DESIGNATION.sub("", low))
        if c:
            fits = dict(STAR_COLOURS[lang])[c.group(1)]
            classes = [{"W": "O"}.get(s["spectrum"][:1].upper(), s["spectrum"][:1].upper() or "?")
                       for s in stars]
            if all(k not in fits for k in classes):
                out.append((title, "calls it %s, the catalogue's class is %s"
                            % (c.group(1), ", ".join(s["spectrum"] for s in stars))))
    return out


def check_star_facts(checker, data, named_stars):
    """Every named star's magnitude and colour in its text against the catalogue's records
    (`named_stars`, textbase.read_named_stars)."""
    records = {s["hr"]: s for s in named_stars}
    for name, lang in (("Txt/stars.txt", "ru"), ("Txt/stars-e.txt", "en")):
        path = os.path.join(data, name)
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            text = f.read().decode("cp1251")
        for title, problem in star_fact_problems(text, lang, records):
            checker.problem(path, "%s %s" % (title, problem))
