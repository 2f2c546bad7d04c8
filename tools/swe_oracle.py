"""The libswe oracle of the fixture generators: compiles a small C program against libswe
(Debian packages libswe-dev and swe-standard-data) and runs it; the package's version for
the fixture's first line."""
import os
import subprocess
import tempfile

EPHE = "/usr/share/libswe/ephe"


def run_swe(program, args):
    """Compiles `program` (C source) with -lswe and runs it with the ephemeris folder and
    `args`; its standard output."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "swe.c")
        exe = os.path.join(tmp, "swe")
        with open(src, "w") as f:
            f.write(program)
        subprocess.run(["cc", "-O1", "-o", exe, src, "-lswe", "-lm"], check=True)
        return subprocess.run([exe, EPHE] + list(args), check=True, capture_output=True,
                              text=True).stdout


BODY_PROGRAM = r"""
#include <stdio.h>
#include <stdlib.h>
#include <swephexp.h>
int main(int argc, char** argv) {
    swe_set_ephe_path(argv[1]);
    for (int i = 2; i + 1 < argc; i += 2) {
        int body = atoi(argv[i]);
        double jd = atof(argv[i + 1]), xx[6];
        char err[256];
        int flags = SEFLG_SWIEPH | %(flags)s;
        int rc = swe_calc_ut(jd, body, flags, xx, err);
        if (rc < 0 || (rc & SEFLG_SWIEPH) == 0) {
            fprintf(stderr, "%%d %%.%(digits)df: %%s\n", body, jd, err);
            return 1;
        }
        printf("%%d %%.%(digits)df %%.9f %%.9f\n", body, jd, xx[0], xx[1]);
    }
    swe_close();
    return 0;
}
"""


def body_places(pairs, flags="0", digits=4):
    """The places libswe gives from its ephemeris files (the asteroids from seas_18.se1) of
    each (body number, Julian day of UT) pair with the flags (C expression) given: lines of
    body, Julian day (with `digits` decimals) and the first two coordinates."""
    args = []
    for body, jd in pairs:
        args += [str(body), "%.*f" % (digits, jd)]
    return run_swe(BODY_PROGRAM % {"flags": flags, "digits": digits}, args)


def swe_version():
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libswe-dev"],
                             capture_output=True, text=True).stdout
        return out.strip() or "?"
    except OSError:
        return "?"


def fixture_path(argv, name):
    """The fixture `name` in the folder named on the command line, else tests/fixtures."""
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) > 1 else os.path.join(here, "..", "tests", "fixtures")
    return os.path.join(folder, name)


def write_fixture(path, lines, rows):
    """Writes the lines (LF) and says how many rows of data they hold."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %d rows to %s" % (rows, os.path.normpath(path)))
