#!/usr/bin/python3
"""Writes tests/fixtures/swe_asteroids.txt: apparent geocentric right ascension and
declination (true equinox of date) of the main asteroids and Chiron, computed by libswe from
its numerically integrated asteroid files (Debian packages libswe-dev and swe-standard-data),
at dates around the epoch of the osculating elements in data/asteroid.csv. The catalogue's
lines of these asteroids go into the fixture too, so that the test needs nothing else.

Run: /usr/bin/python3 tools/make_swe_asteroids.py [fixtures folder]
(deterministic; needs a C compiler and the two packages: apt-get install libswe-dev
swe-standard-data)
"""
import os
import sys

from swe_oracle import body_places, fixture_path, swe_version, write_fixture

OUT = fixture_path(sys.argv, "swe_asteroids.txt")
HERE = os.path.dirname(os.path.abspath(__file__))
CATALOGUE = os.path.join(HERE, "..", "data", "asteroid.csv")
# catalogue name -> libswe body number
BODIES = [("1 Ceres", 17), ("2 Pallas", 18), ("3 Juno", 19), ("4 Vesta", 20),
          ("2060 Chiron", 15)]
# days from the elements' epoch
OFFSETS = [-60, -20, 0, 20, 60]

def main():
    rows = {}
    with open(CATALOGUE, encoding="cp1251") as f:
        for line in f:
            name = line.split(",")[0]
            if name in dict(BODIES) and name not in rows:
                rows[name] = line.strip()
    epoch = float(rows["1 Ceres"].split(",")[9]) + 2400000.5
    out = body_places([(body, epoch + d) for _, body in BODIES for d in OFFSETS],
                      "SEFLG_EQUATORIAL", 4)
    number = {body: name for name, body in BODIES}
    lines = ["# made by tools/make_swe_asteroids.py from libswe %s (swe-standard-data)" %
             swe_version(),
             "# E <the catalogue line>: elements of the asteroids below",
             "# name|jdUT|raDeg|decDeg (apparent, geocentric, true equinox of date)"]
    for name, _ in BODIES:
        lines.append("E " + rows[name])
    for row in out.split("\n"):
        if not row:
            continue
        body, jd, ra, dec = row.split()
        lines.append("%s|%s|%s|%s" % (number[int(body)], jd, ra, dec))
    write_fixture(OUT, lines, len(lines) - 3 - len(BODIES))


if __name__ == "__main__":
    main()
