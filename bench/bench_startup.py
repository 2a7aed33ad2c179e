#!/usr/bin/env python3
"""Start-up of the program against a bare Qt Widgets program, on a private X
server at 1920 x 1080: the median time from exec until each maps its first
dialog (the program's welcome dialog), and their ratio. The two start
alternately, so that a busy machine weighs on both alike.

Each start runs in the private mount namespace of the end-to-end tests with
a fresh data folder, and with the sound driver of the tests. startup-watch
launches the program and sees the dialog mapped from outside the program.

usage: bench_startup.py --program P [--program P2 ...] --bare B --watch W
                        --e2e DIR --artifacts DIR [--runs N]
Several builds of the program (before and after a change) are measured in
the same rounds, each against the same bare program.
"""

import argparse
import hashlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile


def start_once(session, watch, program):
    """Milliseconds from exec to the first dialog, or None. Each program
    keeps a cache folder of its own: two builds sharing one would each
    find the other's prepared pictures and prepare them anew every start."""
    session.data = tempfile.mkdtemp(dir=session.tmp, prefix="data-")
    cache = os.path.join(session.tmp, "cache-" + hashlib.sha1(
        program.encode()).hexdigest()[:12])
    args, env = session.in_namespace(
        watch, program, setup=f"export XDG_CACHE_HOME='{cache}'\n")
    out = subprocess.run(args, env=env, capture_output=True, text=True,
                         timeout=120)
    shutil.rmtree(session.data, ignore_errors=True)
    if out.returncode != 0:
        print(f"  {os.path.basename(program)}: {out.stderr.strip()}")
        return None
    return float(out.stdout.split()[-1])


def measure(session, watch, programs, runs):
    """Times per program, started in turn; one start of each first, not
    counted, fills the file caches."""
    for program in programs:
        start_once(session, watch, program)
    times = {p: [] for p in programs}
    for _ in range(runs):
        for program in programs:
            ms = start_once(session, watch, program)
            if ms is not None:
                times[program].append(ms)
    return times


def report(times, programs, bare):
    """One line per program: median, spread and the ratio to the bare
    program's median."""
    if not times[bare]:
        print("bare Qt: no start measured")
        return 1
    floor = statistics.median(times[bare])
    failed = 0
    for p in [*programs, bare]:
        t = times[p]
        if not t:
            print(f"{p}: no start measured")
            failed = 1
            continue
        print(f"{statistics.median(t):7.1f} ms median  (min {min(t):7.1f}, "
              f"max {max(t):7.1f}, {len(t)} starts)  "
              f"{statistics.median(t) / floor:5.2f} x bare   {p}")
    return failed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True, action="append")
    parser.add_argument("--bare", required=True)
    parser.add_argument("--watch", required=True)
    parser.add_argument("--e2e", required=True,
                        help="folder of e2e_program.py (X server, namespace)")
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    sys.path.insert(0, args.e2e)
    import e2e_program
    if os.geteuid() != 0 or shutil.which("Xvfb") is None or \
            subprocess.run(["unshare", "-m", "true"]).returncode != 0:
        print("SKIP: needs root, Xvfb and a private mount namespace")
        return 0
    session = e2e_program.Session(args.program[0], args.artifacts, "startup")
    print(f"start-up to the first dialog, {args.runs} starts each in turn, "
          f"X server {e2e_program.SCREEN_W} x {e2e_program.SCREEN_H}")
    try:
        times = measure(session, args.watch, [*args.program, args.bare],
                        args.runs)
    finally:
        session.close(False)
    return report(times, args.program, args.bare)


if __name__ == "__main__":
    sys.exit(main())
