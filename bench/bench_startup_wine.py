#!/usr/bin/env python3
"""Start-up of the Windows program under Wine against a bare Qt Widgets
program built the same way (bench/bare_startup.cpp, cross-built), on a
private X server at 1920 x 1080: the median time from exec until each maps
its first dialog (the program's welcome dialog), and their ratio. The two
start alternately, so that a busy machine weighs on both alike.

Both start from the installed folder in one fresh Wine prefix (the
installer's silent mode), beside the same Qt DLLs; the data folder is
removed before each start of the program, so that every start is a first
one. The Wine server stays up between starts. startup-watch (the Linux
build's, bench/startup_watch.cpp) starts each and sees the dialog mapped
from outside.

usage: bench_startup_wine.py --installer SETUP.EXE --bare BARE.EXE
                             --watch STARTUP-WATCH [--runs N]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "windows"))
import e2e_windows  # noqa: E402


def start_once(s, watch, program):
    """Milliseconds from exec to the first dialog, or None."""
    shutil.rmtree(s.data, ignore_errors=True)
    # Into a file, not a pipe: Wine's own processes, started with the
    # program, inherit its output and outlive it.
    with tempfile.TemporaryFile("w+") as out:
        rc = subprocess.run([watch, "wine", program], env=s.env, stdout=out,
                            stderr=subprocess.STDOUT, timeout=180).returncode
        out.seek(0)
        said = out.read().strip()
    # The Windows process is gone; let Wine finish its side of it.
    time.sleep(0.5)
    if rc != 0:
        print(f"  {program}: {said[-500:]}")
        return None
    return float(said.split()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--installer", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--watch", required=True)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--artifacts", default="/tmp/kometora-bench-wine")
    args = parser.parse_args()
    s = e2e_windows.WineSession(args.artifacts)
    try:
        s.boot()
        s.wine("Z:" + os.path.abspath(args.installer).replace("/", "\\"),
               "/S", timeout=300)
        folder = s.win_path(r"C:\Program Files\Kometora")
        shutil.copy(args.bare, os.path.join(folder, "bare_startup.exe"))
        subprocess.run(["wineserver", "-p"], env=s.env, check=True)
        program = e2e_windows.PROGRAM
        bare = r"C:\Program Files\Kometora\bare_startup.exe"
        programs = [program, bare]
        for p in programs:  # not counted: fills the caches
            start_once(s, args.watch, p)
        times = {p: [] for p in programs}
        for _ in range(args.runs):
            for p in programs:
                ms = start_once(s, args.watch, p)
                if ms is not None:
                    times[p].append(ms)
    finally:
        s.close(False)
    print(f"start-up under Wine to the first dialog, {args.runs} starts each "
          f"in turn, X server 1920 x 1080")
    if not times[bare] or not times[program]:
        print("no start measured")
        return 1
    floor = statistics.median(times[bare])
    for p in programs:
        t = times[p]
        print(f"{statistics.median(t):7.1f} ms median  (min {min(t):7.1f}, "
              f"max {max(t):7.1f}, {len(t)} starts)  "
              f"{statistics.median(t) / floor:5.2f} x bare   {p}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
