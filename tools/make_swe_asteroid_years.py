#!/usr/bin/python3
"""Writes tests/fixtures/swe_asteroid_years.txt: the apparent geocentric ecliptic longitude and
latitude (true equinox of date) of Ceres, Pallas, Juno, Vesta and Chiron computed by libswe
from its numerically integrated asteroid file seas_18.se1 (Debian packages libswe-dev and
swe-standard-data), far from the epoch of the catalogue's elements: on 1 January of 1800, 1850,
1900, 1950, 2000, 2050, 2100, 2150 and 2399, and at 60 moments drawn at random (a fixed seed)
from 1900..2100.

Run: /usr/bin/python3 tools/make_swe_asteroid_years.py [fixtures folder]
(deterministic; needs a C compiler and the two packages: apt-get install libswe-dev
swe-standard-data)
"""
import random
import sys

from swe_oracle import body_places, fixture_path, swe_version, write_fixture

OUT = fixture_path(sys.argv, "swe_asteroid_years.txt")
# catalogue name -> libswe body number
BODIES = [("1 Ceres", 17), ("2 Pallas", 18), ("3 Juno", 19), ("4 Vesta", 20),
          ("2060 Chiron", 15)]

def jd_of_year(year):
    """Julian day of 1 January 0h UT of a Gregorian year."""
    a = (14 - 1) // 12
    y = year + 4800 - a
    m = 1 + 12 * a - 3
    return (1 + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045) - 0.5


def main():
    moments = [jd_of_year(y) for y in (1800, 1850, 1900, 1950, 2000, 2050, 2100, 2150, 2399)]
    rng = random.Random(86)
    first, last = jd_of_year(1900), jd_of_year(2100)
    moments += [round(rng.uniform(first, last), 5) for _ in range(60)]
    out = body_places([(body, jd) for _, body in BODIES for jd in moments], "0", 5)
    number = {body: name for name, body in BODIES}
    lines = ["# made by tools/make_swe_asteroid_years.py from libswe %s (swe-standard-data)" %
             swe_version(),
             "# apparent geocentric ecliptic place of the true equinox of date",
             "# name|jdUT|lonDeg|latDeg"]
    for row in out.split("\n"):
        if not row:
            continue
        body, jd, lon, lat = row.split()
        lines.append("%s|%s|%s|%s" % (number[int(body)], jd, lon, lat))
    write_fixture(OUT, lines, len(lines) - 3)


if __name__ == "__main__":
    main()
