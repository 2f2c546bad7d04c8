#!/usr/bin/python3
"""Writes tests/fixtures/asteroid_orbit_reference.txt: the heliocentric places (ecliptic and
equinox of J2000, AU) of a sample of the catalogue's asteroids (every 40th record of
data/asteroid.csv, and every one that comes inside 1.3 AU of the Sun) on 1 January of 1950,
1975, 2000, 2025 and 2050 and at two moments drawn at random between, from an integration made
here independently of the program: the heliocentric equations of motion with the indirect
terms, integrated by scipy's adaptive DOP853 (relative tolerance 1e-12) under the Sun and the
eight planets, whose geometric places libswe gives from its JPL-based planet file
(swe-standard-data); the elements are the catalogue's. The masses are the IAU 2009 system's,
as in the program: what the test compares is the program's integration (its method, frames,
step and interpolation) against another one of the same physics on another planet theory.

Run: /usr/bin/python3 tools/make_asteroid_orbit_reference.py [fixtures folder]
(deterministic; needs a C compiler, libswe-dev, swe-standard-data, python3-numpy and
python3-scipy)
"""
import math
import os
import random
import sys

import numpy as np
from scipy.integrate import solve_ivp
from scipy.interpolate import CubicSpline

from swe_oracle import fixture_path, run_swe, swe_version, write_fixture

OUT = fixture_path(sys.argv, "asteroid_orbit_reference.txt")
HERE = os.path.dirname(os.path.abspath(__file__))
CATALOGUE = os.path.join(HERE, "..", "data", "asteroid.csv")

K2 = 0.01720209895 ** 2
# Mercury .. Neptune (the Earth with the Moon, each planet with its satellites)
RATIOS = [6023600.0, 408523.71, 328900.56, 3098708.0, 1047.3486, 3497.898, 22902.98, 19412.24]
GM = [K2 / r for r in RATIOS]
# libswe's numbers of Mercury .. Neptune, the Earth as the Earth-Moon barycentre
SWE_BODIES = [2, 3, 14, 4, 5, 6, 7, 8]
FIRST, LAST = 2433282.5 - 40, 2469807.5 + 40  # 1950 .. 2050 with a margin, TT
YEARS = [2433282.5, 2442413.5, 2451544.5, 2460676.5, 2469807.5]  # 1 January 1950..2050, 0h TT

PROGRAM = r"""
#include <stdio.h>
#include <stdlib.h>
#include <swephexp.h>
int main(int argc, char** argv) {
    swe_set_ephe_path(argv[1]);
    double first = atof(argv[2]), last = atof(argv[3]);
    int bodies[8] = {2, 3, 14, 4, 5, 6, 7, 8};
    int flags = SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_J2000 | SEFLG_NONUT |
                SEFLG_XYZ | SEFLG_NOABERR | SEFLG_NOGDEFL;
    for (double jd = first; jd <= last + 0.1; jd += 1.0) {
        printf("%.1f", jd);
        for (int k = 0; k < 8; ++k) {
            double xx[6];
            char err[256];
            int body = bodies[k];
            if (body == 14) {
                /* the Earth-Moon barycentre: the Earth seen from the Sun, moved by the Moon */
                double moon[6];
                int rc = swe_calc(jd, SE_EARTH, flags, xx, err);
                int rm = swe_calc(jd, SE_MOON, flags & ~SEFLG_HELCTR, moon, err);
                if (rc < 0 || rm < 0) { fprintf(stderr, "%s\n", err); return 1; }
                double f = 1.0 / (1.0 + 81.30056);
                for (int c = 0; c < 3; ++c) xx[c] += f * moon[c];
            } else {
                int rc = swe_calc(jd, body, flags, xx, err);
                if (rc < 0) { fprintf(stderr, "%s\n", err); return 1; }
            }
            printf(" %.12f %.12f %.12f", xx[0], xx[1], xx[2]);
        }
        printf("\n");
    }
    swe_close();
    return 0;
}
"""


def planet_splines():
    out = run_swe(PROGRAM, ["%.1f" % FIRST, "%.1f" % LAST])
    rows = np.array([[float(x) for x in line.split()] for line in out.split("\n") if line])
    return CubicSpline(rows[:, 0], rows[:, 1:].reshape(len(rows), 8, 3), axis=0)


def eccentric_anomaly(M, e):
    E = M if e < 0.8 else math.pi
    for _ in range(100):
        d = (E - e * math.sin(E) - M) / (1 - e * math.cos(E))
        E -= d
        if abs(d) < 1e-15:
            break
    return E


def state_of(el):
    """Heliocentric place and velocity of the elements at their epoch."""
    M, w, node, inc, e, a = el
    n = math.sqrt(K2 / a ** 3)
    E = eccentric_anomaly(math.remainder(M, 2 * math.pi), e)
    b = a * math.sqrt(1 - e * e)
    x, y = a * (math.cos(E) - e), b * math.sin(E)
    dE = n / (1 - e * math.cos(E))
    vx, vy = -a * math.sin(E) * dE, b * math.cos(E) * dE
    cw, sw, cn, sn, ci, si = (math.cos(w), math.sin(w), math.cos(node), math.sin(node),
                              math.cos(inc), math.sin(inc))

    def turn(u, v):
        xw, yw = cw * u - sw * v, sw * u + cw * v
        return [cn * xw - sn * ci * yw, sn * xw + cn * ci * yw, si * yw]

    return turn(x, y) + turn(vx, vy)


def main():
    planets = planet_splines()
    gm = np.array(GM)

    def rhs(t, y):
        r = y[:3]
        p = planets(t)
        d = p - r
        dn = np.linalg.norm(d, axis=1) ** 3
        pn = np.linalg.norm(p, axis=1) ** 3
        acc = -K2 * r / np.linalg.norm(r) ** 3
        acc = acc + (gm[:, None] * (d / dn[:, None] - p / pn[:, None])).sum(axis=0)
        return np.concatenate([y[3:], acc])

    records = []
    with open(CATALOGUE, encoding="cp1251") as f:
        next(f)
        for i, line in enumerate(f):
            fields = line.strip().split(",")
            if len(fields) < 10:
                continue
            name = fields[0]
            M, w, node, inc = (math.radians(float(v)) for v in fields[3:7])
            e, a = float(fields[7]), float(fields[8])
            epoch = float(fields[9]) + 2400000.5
            if i % 40 == 0 or a * (1 - e) < 1.3:
                records.append((name, (M, w, node, inc, e, a), epoch))
    rng = random.Random(86)
    lines = ["# made by tools/make_asteroid_orbit_reference.py: scipy DOP853 under libswe %s "
             "planets (swe-standard-data)" % swe_version(),
             "# heliocentric place, ecliptic and equinox of J2000, AU",
             "# name|jdTT|x|y|z"]
    for name, el, epoch in records:
        moments = YEARS + [round(rng.uniform(YEARS[0], YEARS[-1]), 4) for _ in range(2)]
        y0 = state_of(el)
        for side in (sorted(m for m in moments if m < epoch)[::-1],
                     sorted(m for m in moments if m >= epoch)):
            if not side:
                continue
            sol = solve_ivp(rhs, (epoch, side[-1]), y0, method="DOP853", t_eval=side,
                            rtol=1e-12, atol=1e-14)
            if not sol.success:
                raise SystemExit("%s: %s" % (name, sol.message))
            for k, t in enumerate(sol.t):
                x, y, z = sol.y[:3, k]
                lines.append("%s|%.4f|%.12f|%.12f|%.12f" % (name, t, x, y, z))
        print(name, file=sys.stderr)
    write_fixture(OUT, lines, len(lines) - 3)


if __name__ == "__main__":
    main()
