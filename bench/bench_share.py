#!/usr/bin/env python3
"""The data folder on a file share against a local folder: starts Samba and
one smbnetfs PC (tests/share/share_harness.py) and runs share-bench on that
PC with a local folder and a folder on the share, then prints the ratios of
the two places and of a store to a plain append on the share.

usage: bench_share.py --bench PATH [--artifacts DIR] [--caching asks|keeps]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests", "share"))
import share_harness  # noqa: E402


def times(report):
    """Real time per iteration of each benchmark, by name (ms)."""
    return {b["name"]: b["real_time"] for b in json.loads(report)["benchmarks"]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", required=True)
    parser.add_argument("--artifacts", default=tempfile.gettempdir())
    parser.add_argument("--caching", choices=share_harness.CACHING, default="asks",
                        help="what the PC's client keeps (see share_harness)")
    args = parser.parse_args()
    bench = os.path.abspath(args.bench)
    share_harness.private_machine()
    machine = share_harness.Machine(args.artifacts, "bench-share", caching=args.caching)
    with machine:
        machine.start_server()
        pc = machine.pc("pc1")
        local = tempfile.mkdtemp(prefix="kometora-bench-local-")
        share = f"{pc.root}/Kometora/"
        pc.run("mkdir", "-p", share)
        env = dict(os.environ, KOMETORA_BENCH_LOCAL=local + "/", KOMETORA_BENCH_SHARE=share)
        out = subprocess.run(pc.command(bench, "--benchmark_format=json",
                                        "--benchmark_min_time=0.5"),
                             env=env, capture_output=True, text=True, timeout=900)
        subprocess.run(["rm", "-rf", local])
    if out.returncode != 0:
        print(out.stdout, out.stderr)
        return 1
    t = times(out.stdout)
    for name in sorted(t):
        print(f"{name:28} {t[name]:10.3f} ms")
    print(f"store a run, share / local:        {t['BM_StoreRun/share'] / t['BM_StoreRun/local']:.1f}")
    print(f"read the overview, share / local:  {t['BM_ReadOverview/share'] / t['BM_ReadOverview/local']:.1f}")
    print(f"on the share, store / plain append: {t['BM_StoreRun/share'] / t['BM_PlainAppend/share']:.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
