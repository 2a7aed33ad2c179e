#!/usr/bin/env python3
"""The data folder on a share that two PCs mount, stored into with the
program's own store code (share_writer): what the share holds afterwards.

scenarios:
  writers  two writers on each PC store runs into the same players and
           change options in between; no run is lost or doubled, no line
           torn, every option change is in users.ini
  names    "Anna" on one PC and "anna" on the other are one player (one
           protocol, one section), on a case-sensitive share and on one
           that is not
  held     a protocol that a spreadsheet holds open on one PC: the other
           PC's runs wait in the pending file, which the first PC sees,
           and go into the protocol in order once it is let go

usage: share_store.py SCENARIO --writer PATH --artifacts DIR
                      [--runs N] [--options-every K]
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import share_harness  # noqa: E402
from share_harness import Failure, check  # noqa: E402

DATA = "Velmora/Kometora"       # the data folder under the share's root
COLUMNS = 25                    # fields of a protocol line
SCORE = 7                       # the column "Punkte"
SCORE_BASE = 100000             # a writer's runs: writer * SCORE_BASE + run
BOM = "\ufeff"
PLAYERS = ["Anna", "Bert", "Cora"]


# --- what the share holds ---
def protocol_lines(path, torn=None):
    """The run lines of a protocol file, checked whole: a byte order mark
    and the header first, every line ended by CR LF and of all columns.
    Torn lines fail, or are left out and added to the list torn."""
    with open(path, "rb") as f:
        data = f.read()
    check(data.endswith(b"\r\n"), f"{path}: the last line is cut off")
    text = data.decode("utf-8")
    check(text.startswith(BOM + "Datum;Uhrzeit;"), f"{path}: no mark and header")
    lines = text[len(BOM):].split("\r\n")[:-1]
    check(lines.count(lines[0]) == 1, f"{path}: the header twice")
    whole = [l for l in lines[1:] if re.fullmatch(r"[^;\r\n\0]*(;[^;\r\n\0]*){%d}" % (COLUMNS - 1), l)
             and re.fullmatch(r"\d+", l.split(";")[SCORE])]
    check(torn is not None or len(whole) == len(lines) - 1,
          f"{path}: torn lines {[l for l in lines[1:] if l not in whole][:3]}")
    if torn is not None:
        torn += [f"{os.path.basename(path)}: {l!r}" for l in lines[1:] if l not in whole]
    return whole


def scores(lines):
    return [int(line.split(";")[SCORE]) for line in lines]


def ini_sections(path):
    """Sections of an INI file: name -> {key folded to lower case: value}."""
    sections, current = {}, None
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line.startswith("[") and line.endswith("]"):
                check(line[1:-1] not in sections, f"section {line} twice")
                current = sections.setdefault(line[1:-1], {})
            elif "=" in line and current is not None:
                key, value = line.split("=", 1)
                check(key.lower() not in current, f"key {key} twice in one section")
                current[key.lower()] = value
    return sections


def stored_runs(data, torn):
    """Every run the protocols and pending files hold: (file, score); the
    torn lines go to the list torn."""
    runs = []
    folder = os.path.join(data, "Protokolle")
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name.endswith(".csv"):
            runs += [(name, s) for s in scores(protocol_lines(path, torn))]
        elif name.endswith("_ausstehend.txt"):
            print(f"pending file left: {name}")
            with open(path, encoding="utf-8", newline="") as f:
                pending = [l for l in f.read().split("\r\n") if l]
            runs += [(name, s) for s in scores(pending)]
    return runs


# --- the writers ---
def start_writer(args, pc, writer, runs, every, players):
    return subprocess.Popen(
        pc.command(args.writer, pc.root, str(writer), str(runs), str(every), *players),
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def finish(writers, timeout):
    """Waits for the writers; what those that failed said (the last line:
    what they could not store)."""
    end = time.monotonic() + timeout
    failed = []
    for proc in writers:
        try:
            out, _ = proc.communicate(timeout=max(1, end - time.monotonic()))
        except subprocess.TimeoutExpired:
            for p in writers:
                p.kill()
            raise Failure(f"the writers did not end within {timeout} s")
        print(out.strip())
        if proc.returncode != 0:
            failed.append(out.strip().splitlines()[-1])
    return failed


def write_on(args, pc, writer, runs, every, players, timeout=120):
    failed = finish([start_writer(args, pc, writer, runs, every, players)], timeout)
    check(not failed, f"the writer failed: {failed}")


def expected_changes(writer, runs, every, players):
    """(player, key, value) of each option change the writer made."""
    return [(players[((c + 1) * every - 1) % len(players)], f"probe{writer}_{c}", str(c))
            for c in range(runs // every)]


def missing_changes(data, changes):
    """What is wrong with the option changes in users.ini; empty when all
    are there."""
    sections = ini_sections(os.path.join(data, "users.ini"))
    missing = [c for c in changes if sections.get(c[0], {}).get(c[1]) != c[2]]
    return [f"{len(missing)} of {len(changes)} option changes are not in users.ini, "
            f"the first: {missing[:3]}"] if missing else []


def check_changes(data, changes):
    problems = missing_changes(data, changes)
    check(not problems, problems)


def run_problems(data, expected):
    """What is wrong with the runs the share holds, expected being a set of
    (protocol file, score); empty when each is there once."""
    torn = []
    runs = stored_runs(data, torn)
    found = set(runs)
    stored = {(f.replace("_ausstehend.txt", ".csv"), s) for f, s in found}
    problems = [f"{len(torn)} torn lines, e.g. {torn[:2]}"] if torn else []
    if len(runs) != len(found):
        problems.append(f"{len(runs) - len(found)} runs stored twice")
    if expected - stored:
        problems.append(f"{len(expected - stored)} of {len(expected)} runs lost, "
                        f"e.g. {sorted(expected - stored)[:3]}")
    if stored - expected:
        problems.append(f"{len(stored - expected)} runs nobody stored")
    return problems


def scenario_writers(args, machine):
    pcs = machine.pcs
    started = time.monotonic()
    procs = [start_writer(args, pcs[w % 2], w, args.runs, args.options_every, PLAYERS)
             for w in range(4)]
    failed = finish(procs, args.timeout)
    took = time.monotonic() - started
    data = os.path.join(machine.folder, DATA)
    expected = {(f"{PLAYERS[r % len(PLAYERS)]}.csv", w * SCORE_BASE + r)
                for w in range(4) for r in range(args.runs)}
    changes = [c for w in range(4)
               for c in expected_changes(w, args.runs, args.options_every, PLAYERS)]
    problems = run_problems(data, expected) + missing_changes(data, changes) + failed
    check(not problems, "; ".join(problems))
    print(f"{len(expected)} runs of 4 writers on 2 PCs in {took:.1f} s")


def scenario_names(args, _machine):
    # The same steps on a share that keeps letter case apart (as a Linux
    # folder does) and on one that does not (as Windows' own servers do).
    for sensitive in (True, False):
        with share_harness.two_pcs(args.artifacts, "names", case_sensitive=sensitive,
                                   caching=args.caching) as m:
            pc1, pc2 = m.pcs
            write_on(args, pc1, 1, 2, 1, ["Anna"])
            write_on(args, pc2, 2, 2, 1, ["anna"])
            data = os.path.join(m.folder, DATA)
            names = sorted(os.listdir(os.path.join(data, "Protokolle")))
            check(names == ["Anna.csv"], f"case sensitive {sensitive}: files {names}")
            runs = scores(protocol_lines(os.path.join(data, "Protokolle", "Anna.csv")))
            check(runs == [100000, 100001, 200000, 200001],
                  f"case sensitive {sensitive}: runs {runs}")
            players = [s for s in ini_sections(os.path.join(data, "users.ini"))
                       if s.lower() == "anna"]
            check(players == ["Anna"], f"case sensitive {sensitive}: sections {players}")
            check_changes(data, [("Anna", "probe1_0", "0"), ("Anna", "probe1_1", "1"),
                                 ("Anna", "probe2_0", "0"), ("Anna", "probe2_1", "1")])


# LibreOffice's lock file beside a file it has open: "user,host,folder,time,".
SPREADSHEET_LOCK = ",therapeut,pc1,/home/therapeut,18.12.2026 10:00,\n"


def scenario_held(args, machine):
    pc1, pc2 = machine.pcs
    write_on(args, pc2, 1, 2, 2, ["Anna"])
    lock = pc1.path(f"{DATA}/Protokolle/.~lock.Anna.csv#")
    protocol = os.path.join(machine.folder, DATA, "Protokolle", "Anna.csv")
    pending = os.path.join(machine.folder, DATA, "Protokolle", "Anna_ausstehend.txt")
    with open(pc1.path(f"{DATA}/Protokolle/Anna.csv"), "rb"):  # the spreadsheet's copy
        with open(lock, "w") as f:
            f.write(SPREADSHEET_LOCK)
        before = open(protocol, "rb").read()
        write_on(args, pc2, 2, 3, 3, ["Anna"])
        check(open(protocol, "rb").read() == before, "the held protocol was changed")
        for path in (pending, pc1.path(f"{DATA}/Protokolle/Anna_ausstehend.txt")):
            with open(path, encoding="utf-8", newline="") as f:
                waiting = scores(l for l in f.read().split("\r\n") if l)
            check(waiting == [200000, 200001, 200002], f"{path}: pending runs {waiting}")
        os.remove(lock)
    # The second PC's client keeps what it knew of the folder for a while
    # (Windows' own client too): the run after the let-go it sees merges.
    gone = time.monotonic()
    share_harness.wait_until(
        lambda: not os.path.exists(pc2.path(f"{DATA}/Protokolle/.~lock.Anna.csv#")), 30,
        "the second PC still sees the spreadsheet's lock")
    print(f"the second PC saw the lock gone after {time.monotonic() - gone:.2f} s")
    write_on(args, pc2, 3, 1, 1, ["Anna"])
    runs = scores(protocol_lines(protocol))
    check(runs == [100000, 100001, 200000, 200001, 200002, 300000], f"runs {runs}")
    check(not os.path.exists(pending), "the pending file is still there")


SCENARIOS = {"writers": scenario_writers, "names": scenario_names, "held": scenario_held}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=SCENARIOS)
    parser.add_argument("--writer", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--options-every", type=int, default=2)
    parser.add_argument("--timeout", type=int, default=240)
    parser.add_argument("--caching", choices=share_harness.CACHING, default="asks",
                        help="what the PCs' clients keep (see share_harness)")
    args = parser.parse_args()
    args.writer = os.path.abspath(args.writer)

    def body():
        if args.scenario == "names":
            scenario_names(args, None)
            return
        with share_harness.two_pcs(args.artifacts, args.scenario,
                                   caching=args.caching) as machine:
            SCENARIOS[args.scenario](args, machine)
    return share_harness.run_test(args.scenario, body)


if __name__ == "__main__":
    sys.exit(main())
