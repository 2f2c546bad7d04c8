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
