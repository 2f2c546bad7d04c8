#!/usr/bin/python3
"""Writes two fixtures computed by libswe from its files of JPL's ephemerides (Debian packages
libswe-dev and swe-standard-data):

- tests/fixtures/swe_pluto.txt: Pluto's geometric heliocentric place, ecliptic and equinox
  J2000, every 1000 days over 1600..2400 and a few dates of its own;
- tests/fixtures/swe_topo_moon.txt: the Moon's apparent place, true equinox of date, seen from
  the Earth's centre and from observers at sea level on the WGS84 ellipsoid, at several
  latitudes and moments.

Run: /usr/bin/python3 tools/make_swe_pluto_moon.py [fixtures folder]
(deterministic; needs a C compiler and the two packages: apt-get install libswe-dev
swe-standard-data)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from swe_oracle import run_swe, swe_version  # noqa: E402

FIXTURES = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "tests", "fixtures")

PROGRAM = r"""
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <swephexp.h>
static int calc(double jd, int body, int flags, int ut, double* xx) {
    char err[256];
    int rc = ut ? swe_calc_ut(jd, body, flags, xx, err) : swe_calc(jd, body, flags, xx, err);
    if (rc < 0 || (rc & SEFLG_SWIEPH) == 0) {
        fprintf(stderr, "%d %.4f: %s\n", body, jd, err);
        exit(1);
    }
    return rc;
}
int main(int argc, char** argv) {
    swe_set_ephe_path(argv[1]);
    for (int i = 2; i < argc; ++i) {
        double xx[6], yy[6];
        if (strcmp(argv[i], "P") == 0) {
            /* P jdTT: geometric heliocentric Pluto, ecliptic and equinox J2000 */
            double jd = atof(argv[++i]);
            calc(jd, SE_PLUTO, SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_J2000 | SEFLG_NONUT |
                 SEFLG_TRUEPOS, 0, xx);
            printf("P %.4f %.9f %.9f %.9f\n", jd, xx[0], xx[1], xx[2]);
        } else {
            /* M jdUT latDeg lonDeg: apparent Moon, true equinox of date, from the Earth's
               centre and from the observer: ecliptic longitude and latitude, right
               ascension and declination */
            double jd = atof(argv[++i]);
            double lat = atof(argv[++i]);
            double lon = atof(argv[++i]);
            printf("M %.8f %.4f %.4f", jd, lat, lon);
            for (int topo = 0; topo <= 1; ++topo) {
                int flags = SEFLG_SWIEPH | (topo ? SEFLG_TOPOCTR : 0);
                swe_set_topo(lon, lat, 0);
                calc(jd, SE_MOON, flags, 1, xx);
                calc(jd, SE_MOON, flags | SEFLG_EQUATORIAL, 1, yy);
                printf(" %.9f %.9f %.9f %.9f", xx[0], xx[1], yy[0], yy[1]);
            }
            printf("\n");
        }
    }
    swe_close();
    return 0;
}
"""

# Julian days of TT: 1 January 1600 to the end of 2400, every 1000 days, and the two ends.
PLUTO_DATES = [2305447.5 + 1000 * k for k in range(293)] + [2598006.5]

# Observers (latitude, longitude in degrees) and moments (Julian days of UT); each observer
# sees the Moon at several hour angles.
OBSERVERS = [(0.0, 0.0), (23.4, -82.4), (45.0, 30.0), (-33.9, 151.2), (55.75, 37.62),
             (-54.8, -68.3), (68.97, 33.08), (-77.8, 166.7)]
MOMENTS = [2433282.5 + 3652.3 * k + 0.29 * k * k for k in range(9)]


def main():
    args = []
    for jd in PLUTO_DATES:
        args += ["P", "%.4f" % jd]
    for n, (lat, lon) in enumerate(OBSERVERS):
        for m, jd in enumerate(MOMENTS):
            for h in range(3):
                t = jd + 0.137 * n + 0.31 * h + 0.05 * m
                t = 0.5 + round((t - 0.5) * 86400) / 86400  # a whole second of UT
                args += ["M", "%.8f" % t, str(lat), str(lon)]
    out = run_swe(PROGRAM, args).split("\n")
    head = "# made by tools/make_swe_pluto_moon.py from libswe %s (swe-standard-data)" % \
        swe_version()
    pluto = [head,
             "# P jdTT lonDeg latDeg rAU: geometric heliocentric Pluto, ecliptic and equinox J2000"]
    moon = [head,
            "# M jdUT latDeg lonDeg, then from the Earth's centre and from the observer at sea",
            "# level (WGS84): lonDeg latDeg raDeg decDeg, apparent, true equinox of date"]
    for row in out:
        if row.startswith("P "):
            pluto.append(row)
        elif row.startswith("M "):
            moon.append(row)
    os.makedirs(FIXTURES, exist_ok=True)
    for name, lines in (("swe_pluto.txt", pluto), ("swe_topo_moon.txt", moon)):
        path = os.path.join(FIXTURES, name)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        print("wrote %d rows to %s" % (len(lines) - 2, os.path.normpath(path)))


if __name__ == "__main__":
    main()
