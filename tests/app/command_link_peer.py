#!/usr/bin/python3
"""A peer program on the command link: starts the real program headless with a temporary
home, drives it through msg\\receive.tmp and msg\\send.tmp the way another program would,
checks the answers, and stops it.

Run: command_link_peer.py <path of the qor executable>

The peer appends whole lines to receive.tmp (one write each), and takes send.tmp away by
renaming it before reading, so no answer the program appends meanwhile is lost.
"""
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import ephem

DJD = 2415020.0  # ephem dates count days from 1899 Dec 31 12:00 UT


class Peer:
    def __init__(self, exe, home=None, ready=b"Ready"):
        """Starts the program in `home` (a new folder when none) and waits for `ready` in
        its start log."""
        self.home = home or tempfile.mkdtemp(prefix="qor-peer-")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        # a start in a folder used before: only this start's log lines count
        try:
            os.remove(os.path.join(self.home, "qorstart.log"))
        except OSError:
            pass
        self.log = open(os.path.join(self.home, "..", os.path.basename(self.home) + ".out"), "a")
        self.proc = subprocess.Popen([exe, "--home", self.home, "/r"], env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        self.msg = os.path.join(self.home, "msg")
        self.buffer = []
        self.wait_ready(ready)

    def wait_ready(self, ready, timeout=60):
        log = os.path.join(self.home, "qorstart.log")
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.proc.poll() is not None:
                raise SystemExit("the program ended during its start (status %d)"
                                 % self.proc.returncode)
            try:
                with open(log, "rb") as f:
                    if ready in f.read():
                        return
            except OSError:
                pass
            time.sleep(0.1)
        raise SystemExit("the program did not start within %d s" % timeout)

    def send(self, *lines):
        data = b"".join(l.encode("cp1251") + b"\r\n" for l in lines)
        with open(os.path.join(self.msg, "receive.tmp"), "ab") as f:
            f.write(data)

    def take_answers(self):
        """Every answer line so far (the file is taken away)."""
        src = os.path.join(self.msg, "send.tmp")
        taken = os.path.join(self.msg, "send.peer")
        try:
            os.rename(src, taken)
        except FileNotFoundError:
            return []
        with open(taken, "rb") as f:
            text = f.read().decode("cp1251")
        os.remove(taken)
        return text.replace("\r\n", "\n").split("\n")[:-1]

    def answers(self, count, timeout=20):
        """Waits for `count` more answer lines and returns them."""
        end = time.monotonic() + timeout
        while len(self.buffer) < count and time.monotonic() < end:
            self.buffer += self.take_answers()
            if len(self.buffer) < count:
                time.sleep(0.05)
        got, self.buffer = self.buffer[:count], self.buffer[count:]
        if len(got) < count:
            raise AssertionError("expected %d answer lines, got %d: %r" % (count, len(got), got))
        return got

    def settle(self, seconds=1.2):
        """Lets two ticks pass and returns what was answered meanwhile."""
        time.sleep(seconds)
        self.buffer += self.take_answers()
        got, self.buffer = self.buffer, []
        return got

    def stop(self):
        self.send("Message;Form1;Close")
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("the program did not close on request")
        finally:
            self.log.close()

    def cleanup(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.home, ignore_errors=True)
        try:
            os.remove(self.log.name)
        except OSError:
            pass


def parse_long(lines, head, count):
    assert lines[0] == head, lines
    out = {}
    for l in lines[1:1 + count]:
        out[int(l[:2])] = float(l[2:])
    return out


def get_long(peer):
    peer.send("GetLong")
    # "PLong:", the points the wheel shows, "HLong:", twelve cusps, and the empty line that
    # ends the answer.
    lines = peer.answers(1)
    while lines[-1] != "HLong:":
        lines += peer.answers(1)
    count = len(lines) - 2
    lines += peer.answers(12 + 1)
    planets = parse_long(lines, "PLong:", count)
    cusps = parse_long(lines[count + 1:], "HLong:", 12)
    assert lines[-1] == "", lines[-1]
    return planets, cusps


def apparent_longitude(body_cls, jd_ut, lat, lon):
    """Apparent ecliptic longitude of date seen from the place (the chart applies the
    observer's parallax), in degrees."""
    d = ephem.Date(jd_ut - DJD)
    obs = ephem.Observer()
    obs.lat, obs.lon = str(lat), str(lon)
    obs.elevation, obs.pressure = 0, 0
    obs.date, obs.epoch = d, d
    b = body_cls()
    b.compute(obs)
    return math.degrees(float(ephem.Ecliptic(ephem.Equatorial(b.ra, b.dec, epoch=d),
                                              epoch=d).lon))


def check(cond, what):
    if not cond:
        raise AssertionError(what)
    print("ok  ", what)


def main():
    exe = sys.argv[1]
    peer = Peer(exe)
    try:
        # A birth chart: 15 June 1990, 14:30 at Moscow (zone +3): 11:30 UT.
        peer.send("SetData;Peer|Test;M;15.06.1990;14:30:00;+03:00;55°45'N; 37°37'E;"
                  "Москва;Россия")
        planets, cusps = get_long(peer)
        check(sorted(planets)[:10] == list(range(1, 11)) and sorted(cusps) == list(range(1, 13)),
              "GetLong lists the wheel's points from 1 and cusps 1..12")
        jd = 2448057.5 + 11.5 / 24
        bodies = [ephem.Sun, ephem.Moon, ephem.Mercury, ephem.Venus, ephem.Mars, ephem.Jupiter,
                  ephem.Saturn, ephem.Uranus, ephem.Neptune, ephem.Pluto]
        # Tolerances: the answer has 4 decimals of a degree (0.18"); the series agree with
        # libastro within 2" for the planets, about 12" for Pluto and 30" for the Moon (its
        # short theory), as the chart's own checks against the same oracle show.
        for i, cls in enumerate(bodies, start=1):
            ref = apparent_longitude(cls, jd, 55 + 45 / 60, 37 + 37 / 60)
            diff = abs((planets[i] - ref + 180) % 360 - 180) * 3600
            tol = 30 if i == 2 else 12 if i == 10 else 3
            check(diff < tol, "point %d %.4f against ephem %.4f: %.1f\" < %d\""
                  % (i, planets[i], ref, diff, tol))
        check(all(0 <= c < 360 for c in cusps.values()), "cusps in 0..360")
        # The program starts as a clock; a chart set through the link must stay put.
        time.sleep(1.5)
        held, cusps_held = get_long(peer)
        check(held == planets and cusps_held == cusps, "the clock does not take the chart back")

        # A malformed command is answered with an error and changes nothing.
        peer.send("Bogus;1;2")
        got = peer.answers(1)
        check(got[0].startswith("Error;"), "an unknown verb answers " + got[0])
        peer.send("SetData;Bad;M;31.02.1990;14:30:00;+03:00;55°45'N; 37°37'E;X;Y")
        got = peer.answers(1)
        check(got[0].startswith("Error;SetData"), "a date that does not exist answers " + got[0])
        again, cusps_again = get_long(peer)
        check(again == planets and cusps_again == cusps, "the refused data changed nothing")

        # Controls are set and read through the link.
        peer.send("Message;Form1,SkyEdit;0.5;0.25;90", "GetFrom;Form1,SkyEdit")
        got = peer.answers(1)
        check(got == ["0.5;0.25;90"], "Message then GetFrom of an edit: %r" % got)
        peer.send("GetFrom;NoForm,NoEdit")
        got = peer.answers(1)
        check(got == [""], "GetFrom of a missing target answers an empty line")

        # "Wait" answers "EventOK" when the awaited menu item is used.
        peer.send("Wait;x,Nvoid", "Message;Form1,Nvoid;")
        got = peer.answers(1)
        check(got == ["EventOK"], "Wait for a menu item: %r" % got)
        peer.send("GetFrom;Form1,Prefer")
        peer.answers(1)

        # A thousand commands in a row (500 settings each read back), appended in pieces
        # while the program polls: every answer comes, in order.
        n = 0
        for chunk in range(20):
            lines = []
            for k in range(25):
                lines += ["Message;Form1,SkyEdit;v%d" % (n + k), "GetFrom;Form1,SkyEdit"]
            peer.send(*lines)
            n += 25
            time.sleep(0.03 * (chunk % 4))
        got = peer.answers(500, timeout=60)
        check(got == ["v%d" % k for k in range(500)] and not peer.settle(),
              "1,000 commands appended in pieces: 500 answers in order, none lost, none extra")
        peer.stop()
        check(peer.proc.returncode == 0, "the program closed on request with status 0")

        # Restarts in the same folder: a command appended the moment the start log says
        # "QOR start OK" is answered, every time.
        home = peer.home
        for run in range(1, 4):
            peer = Peer(exe, home=home, ready=b"QOR start OK")
            start = time.monotonic()
            planets_again, cusps_again = get_long(peer)
            check(1 in planets_again and len(cusps_again) == 12 and
                  time.monotonic() - start < 10,
                  "restart %d: the first command after \"QOR start OK\" is answered" % run)
            peer.stop()
            check(peer.proc.returncode == 0, "restart %d: closed with status 0" % run)

        # One program per folder: a second start in the folder of a running one says which
        # process holds it and ends at once with status 1, its start log left to the first.
        peer = Peer(exe, home=home)
        log = os.path.join(home, "qorstart.log")
        with open(log, "rb") as f:
            first_log = f.read()
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        second = subprocess.run([exe, "--home", home, "/e"], env=env, capture_output=True,
                                timeout=60)
        said = second.stderr.decode("utf-8", "replace")
        check(second.returncode == 1 and "in use" in said and
              "process %d" % peer.proc.pid in said,
              "a second start in the folder ends with status 1 naming the first: %r" % said)
        with open(log, "rb") as f:
            now = f.read()
            check(now.startswith(first_log) and now.count(b"\r\nStart ") == 1,
                  "the second start leaves the first's start log alone")
        peer.send("Message;Form1,SkyEdit;still here", "GetFrom;Form1,SkyEdit")
        check(peer.answers(1) == ["still here"], "the first program goes on answering")

        # A program that is killed leaves no lock: the next start runs. It removes what the
        # killed saves left beside their files (and no other ".tmp"), and sets aside the
        # commands the killed run never took, telling the peer how many.
        peer.proc.kill()
        peer.proc.wait()
        peer.log.close()
        left = [os.path.join(home, "main.ini.tmp"),
                os.path.join(home, "Aspects", "Натал.asp.tmp")]
        mine = [os.path.join(home, "notes.tmp"), os.path.join(home, "Wrk", "chart.txt.tmp")]
        for name in left + mine:
            os.makedirs(os.path.dirname(name), exist_ok=True)
            with open(name, "wb") as f:
                f.write(b"half a save")
        peer.send(*["Message;Form1,SkyEdit;left over %d" % k for k in range(200)])
        time.sleep(0.05)  # the system notes a process's start to a hundredth of a second
        peer = Peer(exe, home=home)
        check(not any(os.path.exists(n) for n in left) and all(os.path.exists(n) for n in mine),
              "the start removed the killed saves' files and kept the other .tmp files")
        peer.send("GetFrom;Form1,SkyEdit")
        got = peer.answers(2)
        check(got[0] == "Error;200 commands written before this start not run: kept in "
                        "msg\\receive.notrun" and not got[1].startswith("left over"),
              "a killed run's commands are set aside, not run: %r" % got)
        with open(os.path.join(home, "msg", "receive.notrun"), "rb") as f:
            check(f.read().count(b"left over") == 200, "the commands set aside are kept")
        peer.stop()
        for name in mine:
            os.remove(name)

        # A log-out, a shutdown or a `kill` sends SIGTERM: the settings are saved as a close
        # saves them (the screen chosen is the next start's), and the program ends at once.
        peer = Peer(exe, home=home)
        peer.send("Message;Form1,Ncosmos;Click", "GetFrom;Form1,Prefer")
        peer.answers(1)
        peer.proc.send_signal(signal.SIGTERM)
        try:
            peer.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end on SIGTERM")
        finally:
            peer.log.close()
        check(peer.proc.returncode == 0, "SIGTERM: ended with status 0")
        with open(os.path.join(home, "main.ini"), "rb") as f:
            prefer = [l for l in f.read().split(b"\r\n") if l.startswith(b"Form1,Prefer,")]
        check(len(prefer) == 1 and prefer[0][13:14] == b"S",
              "SIGTERM: the cosmos screen is saved for the next start: %r" % prefer)

        # A signal whose save fails (a folder where the state file goes) ends the program
        # with status 3, the reason in the start log.
        for sig in (signal.SIGTERM, signal.SIGHUP):
            peer = Peer(exe, home=home)
            if os.path.exists(os.path.join(home, "main.ini")):
                os.remove(os.path.join(home, "main.ini"))
            os.mkdir(os.path.join(home, "main.ini"))
            peer.proc.send_signal(sig)
            try:
                peer.proc.wait(timeout=20)
            finally:
                peer.log.close()
            os.rmdir(os.path.join(home, "main.ini"))
            with open(os.path.join(home, "qorstart.log"), "rb") as f:
                told = [l for l in f.read().split(b"\r\n") if b"end of the session" in l]
            check(peer.proc.returncode == 3 and len(told) == 1 and b"main.ini" in told[0],
                  "%s with a save that fails: status %d, the log says %r"
                  % (sig.name, peer.proc.returncode, told))
        peer.cleanup()

        # Nothing waits on a person while the link has work: with an empty message file (every
        # text missing) and with a warning box of the start-up that nobody clicks, the link
        # answers within seconds, and a Close ends the program, the box with it.
        for what, plant in (("an empty message file", lambda home: open(
                                 os.path.join(home, "rtext.txt"), "wb").close()),
                            ("a start-up warning waiting for the user", lambda home: os.mkdir(
                                 os.path.join(home, "Form.ini")))):
            home = tempfile.mkdtemp(prefix="qor-peer-")
            plant(home)
            peer = Peer(exe, home=home)
            start = time.monotonic()
            peer.send("InitScr", "Message;Form1,SkyEdit;probe", "GetFrom;Form1,SkyEdit")
            got = []
            while "probe" not in got and time.monotonic() - start < 10:
                got += peer.answers(1, timeout=10)
            check("probe" in got, "%s: the link answers within %.1f s"
                  % (what, time.monotonic() - start))
            peer.stop()
            check(peer.proc.returncode == 0, "%s: a Close ends the program" % what)
            peer.cleanup()
    finally:
        peer.cleanup()


if __name__ == "__main__":
    main()
