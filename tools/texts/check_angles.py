#!/usr/bin/env python3
"""Each angle says what it does: over every composed base of aspects between two points (the
natal aspects, the transits, the synastry, the returns' own aspects and their aspects to the
radix), the sections are composed as the generator composes them, and a sentence told of one
pair under an easy angle (the flowing family: the sextile, the trine and the minor aspects the
bases group with them) and under a hard one (the tense family: the square, the opposition and
theirs) is a fault: the easy angle receives the hard prediction, or the other way round. The
pair's theme may be shared; what the angle brings is written for its family. The conjunction
is neither.

A base named in ENFORCED is a problem on any such sentence; the others are counted in a note
until their pairs are written. Run alone, the script prints the count of every base and the
pairs with the most shared sentences:

  tools/texts/check_angles.py [--texts DIR] [--base NAME] [--list]
"""

import argparse
import os
import re
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import textbase  # noqa: E402

# The bases whose pairs are written for each family; every other composed pair base is counted.
ENFORCED = {"aspect", "brandor", "lunar-pa", "lunar-par", "solar-pa", "transit-business",
            "transit-health", "transit-love"}

SENTENCE_END = re.compile(r"(?<=[.!?…])\s+")
WORD = re.compile(r"[\w'’-]+")


def pair_bases(texts):
    """[(folder name, base)] of the composed bases whose sections are aspects of two points."""
    out = []
    for folder in textbase.base_folders(texts):
        base = textbase.load_base(folder)
        compose = base.get("compose")
        if compose in ("aspect", "transit", "synastry") or (
                compose == "return" and base["parts"][0]["rule"] in ("return-aspect",
                                                                     "return-radix")):
            out.append((os.path.basename(os.path.normpath(folder)), base))
    return out


def sentence_key(sentence):
    """A sentence as a reader compares it: its words in lower case; None for a fragment of
    fewer than four words (a heading's tail, an abbreviation's piece)."""
    ws = [w.lower() for w in WORD.findall(sentence) if w.strip("'’-")]
    return " ".join(ws) if len(ws) >= 4 else None


def shared_sentences(sections):
    """{(p1, p2): {sentence: (easy angles, hard angles)}} of the sentences a pair tells under an
    angle of each family; `sections` the composed sections, keyed "p1.angle.p2"."""
    told = defaultdict(lambda: defaultdict(lambda: (set(), set())))
    for sec in sections:
        p1, angle, p2 = (int(v) for v in sec.key.split("."))
        family = textbase.FAMILY_OF_ANGLE[angle]
        if family == "fused":
            continue
        for s in SENTENCE_END.split(" ".join(sec.paragraphs)):
            k = sentence_key(s)
            if k:
                told[p1, p2][k][family == "tense"].add(angle)
    out = {}
    for pair, sentences in told.items():
        both = {k: v for k, v in sentences.items() if v[0] and v[1]}
        if both:
            out[pair] = both
    return out


def count_base(base, lang):
    """The shared sentences of one base and language: {(p1, p2): {sentence: (easy, hard)}}."""
    return shared_sentences(textbase.base_sections(base, lang))


def check(texts, problem, note):
    """Runs the check over the shipped bases; `problem(where, what)` and `note(text)` report."""
    try:
        bases = pair_bases(texts)
    except (OSError, ValueError, KeyError, textbase.SourceError) as e:
        problem(texts, str(e))
        return
    counts = []
    for name, base in bases:
        for lang in textbase.LANGUAGES:
            try:
                found = count_base(base, lang)
            except textbase.SourceError as e:
                problem(name, str(e))
                continue
            n = sum(len(v) for v in found.values())
            counts.append("%s/%s %d" % (name, lang, n))
            if name not in ENFORCED:
                continue
            for (p1, p2), sentences in sorted(found.items()):
                for k, (easy, hard) in sorted(sentences.items()):
                    problem("%s/%s pair %d.%d" % (name, lang, p1, p2),
                            "told under the easy %s and the hard %s: %r" % (
                                "/".join(str(a) for a in sorted(easy)),
                                "/".join(str(a) for a in sorted(hard)), k[:80]))
    note("sentences a pair tells under an easy and a hard angle: " + ", ".join(counts))


def main(argv):
    tree = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser(description="Sentences a pair tells under an easy and a hard "
                                             "angle, by base.")
    ap.add_argument("--texts", default=os.path.join(tree, "tools", "texts"))
    ap.add_argument("--base", action="append", help="only this base (folder name)")
    ap.add_argument("--list", action="store_true", help="print every shared sentence")
    args = ap.parse_args(argv)
    total = 0
    for name, base in pair_bases(args.texts):
        if args.base and name not in args.base:
            continue
        for lang in textbase.LANGUAGES:
            found = count_base(base, lang)
            n = sum(len(v) for v in found.values())
            total += n
            print("%-18s %s %5d sentences in %d pairs%s" % (
                name, lang, n, len(found), "  (enforced)" if name in ENFORCED else ""))
            if args.list:
                for (p1, p2), sentences in sorted(found.items()):
                    for k, (easy, hard) in sorted(sentences.items()):
                        print("    %d.%d %s | %s: %s" % (
                            p1, p2, "/".join(str(a) for a in sorted(easy)),
                            "/".join(str(a) for a in sorted(hard)), k))
    print("total %d" % total)
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
