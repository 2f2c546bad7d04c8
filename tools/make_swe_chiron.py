#!/usr/bin/python3
"""Writes tests/fixtures/swe_chiron.txt: Chiron's apparent geocentric ecliptic longitude and
latitude (true equinox of date) computed by libswe from its numerically integrated asteroid
files (Debian packages libswe-dev and swe-standard-data), at moments spread over 1900..2100:
every 200 days or so at changing hours (the table's months and the days between them), every
10 days around the 1945 and 1996 perihelia, and the moment of a chart of 12.04.1961.

Run: /usr/bin/python3 tools/make_swe_chiron.py [fixtures folder]
(deterministic; needs a C compiler and the two packages: apt-get install libswe-dev
swe-standard-data)
"""
import os
import sys

from swe_oracle import fixture_path, run_swe, swe_version, write_fixture

OUT = fixture_path(sys.argv, "swe_chiron.txt")
CHIRON = 15

PROGRAM = r"""
#include <stdio.h>
#include <stdlib.h>
#include <swephexp.h>
int main(int argc, char** argv) {
    swe_set_ephe_path(argv[1]);
    for (int i = 2; i < argc; ++i) {
        double jd = atof(argv[i]), xx[6];
        char err[256];
        int rc = swe_calc_ut(jd, %d, SEFLG_SWIEPH, xx, err);
        if (rc < 0 || (rc & SEFLG_SWIEPH) == 0) {
            fprintf(stderr, "%%.5f: %%s\n", jd, err);
            return 1;
        }
        printf("%%.5f %%.9f %%.9f\n", jd, xx[0], xx[1]);
    }
    swe_close();
    return 0;
}
""" % CHIRON


def moments():
    jd1900, jd2100 = 2415020.5, 2488069.5
    out = []
    k = 0
    jd = jd1900 + 3.3
    while jd < jd2100:
        out.append(jd + (k * 7 % 24) / 24.0)
        jd += 203.17
        k += 1
    for centre in (2431400.0, 2450120.0):  # the perihelia of 1945 and 1996
        out += [centre - 200 + 10 * i + 0.25 for i in range(41)]
    out.append(2437401.5 + 6 / 24.0 + 7 / 1440.0)  # 12.04.1961 06:07 UT
    return sorted(out)


def main():
    out = run_swe(PROGRAM, ["%.5f" % jd for jd in moments()])
    lines = ["# made by tools/make_swe_chiron.py from libswe %s (swe-standard-data)" %
             swe_version(),
             "# Chiron, apparent geocentric ecliptic place of the true equinox of date",
             "# jdUT lonDeg latDeg"]
    lines += [row for row in out.split("\n") if row]
    write_fixture(OUT, lines, len(lines) - 3)


if __name__ == "__main__":
    main()
