#!/usr/bin/python3
"""Soak: the real program switches screens and changes its chart for a long time, driven
through the command link as another program would; its resident size is printed as it goes.

Run: bench/soak_screens.py <qor executable> [minutes] [screens]
  minutes  how long (30 unless given)
  screens  the menu items switched in turn, comma-separated (all five screens unless given:
           Nnatal,Ncosmos,Nsky,Ngeo,Nstarastr)

A screen switch every 0.35 s and a new chart every 0.1 s. It prints the resident size at the
start, every minute, at the middle and at the end, and the growth from minute 5 to the end:
after the first minutes (caches filled, every screen drawn once) the size should stay flat.
"""
import os
import random
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "app"))
from command_link_peer import Peer  # noqa: E402


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def main():
    exe = sys.argv[1]
    minutes = float(sys.argv[2]) if len(sys.argv) > 2 else 30
    screens = (sys.argv[3] if len(sys.argv) > 3 else "Nnatal,Ncosmos,Nsky,Ngeo,Nstarastr").split(",")
    rnd = random.Random(2026)
    peer = Peer(exe)
    try:
        pid = peer.proc.pid
        start = time.monotonic()
        print("start      rss %6.1f MB" % rss_mb(pid), flush=True)
        switches = changes = 0
        last_switch = -1.0
        next_minute = 1
        middle_done = False
        at_five = None
        while True:
            now = time.monotonic() - start
            if now >= minutes * 60:
                break
            if now - last_switch >= 0.35:
                peer.send("Message;Form1,%s;Click" % screens[switches % len(screens)])
                switches += 1
                last_switch = now
            peer.send("SetData;Soak;M;%02d.%02d.%d;%02d:%02d:00;+03:00;55°45'N; 37°37'E;X;Y"
                      % (rnd.randint(1, 28), rnd.randint(1, 12), rnd.randint(1900, 2030),
                         rnd.randint(0, 23), rnd.randint(0, 59)))
            changes += 1
            peer.take_answers()
            time.sleep(0.1)
            if now >= next_minute * 60:
                rss = rss_mb(pid)
                if next_minute == 5:
                    at_five = rss
                print("minute %3d rss %6.1f MB  (%d switches, %d charts)"
                      % (next_minute, rss, switches, changes), flush=True)
                next_minute += 1
            if not middle_done and now >= minutes * 30:
                print("middle     rss %6.1f MB" % rss_mb(pid), flush=True)
                middle_done = True
        end = rss_mb(pid)
        print("end        rss %6.1f MB  (%d switches, %d charts)" % (end, switches, changes))
        if at_five is not None:
            print("growth from minute 5 to the end: %+.1f MB" % (end - at_five))
    finally:
        peer.stop()
        peer.cleanup()


if __name__ == "__main__":
    main()
