#!/usr/bin/env python3
"""The built program on two PCs that share one data folder on a file
server (share_harness), each under an X server of its own, driven as a
person would (tests/mainwindow/e2e_program.py's session, keys and checks).

scenarios:
  course       a run played on one PC; the other PC's history of the
               player shows it, exactly as the first PC's does
  server_away  the server stops during a run: the window answers at once,
               and once the server is back the run is stored with the next,
               neither lost nor twice
  server_hangs the same with a server that stops answering (its packets
               lost) instead of refusing: the client waits for its time
               limit, the window must not
  start_away   the program started while the server is away says so in a
               box before the welcome dialog

usage: share_program.py SCENARIO --program PATH --artifacts DIR
"""

import argparse
import os
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
import e2e_program  # noqa: E402
import share_harness  # noqa: E402
from e2e_program import Failure, abort_a_run, check  # noqa: E402

# What the window may take to answer while the server is gone: a wait on the
# network must not hold it for more than a second or two; the rest is the
# test's own polling of the X server.
ANSWER_LIMIT_S = 3.0


# The machine's setting (/etc/kometora.conf) in the program's namespace only:
# /etc is overlaid there, so the real one is never touched.
MACHINE_SETTING = (
    "up=\"$T/etc-overlay\"; mkdir -p \"$up\"; mount -t tmpfs tmpfs \"$up\"\n"
    "mkdir \"$up/u\" \"$up/w\"\n"
    "mount -t overlay overlay -o lowerdir=/etc,upperdir=\"$up/u\",workdir=\"$up/w\" /etc\n"
    "printf '[Daten]\\nOrdner=%s\\n' \"$S\" > /etc/kometora.conf\n")


class ShareSession(e2e_program.Session):
    """A session whose data folder is the share as one PC mounts it: the
    program runs in a namespace made from that PC's, whose machine setting
    names the share's folder. The usual data folder stays a local one of
    the session's, so that a program that wrote there is caught."""

    def __init__(self, program, artifacts, name, pc):
        super().__init__(program, artifacts, name)
        self.pc = pc
        self.local = self.data
        # The clinic's IT makes the folder on the server (docs/netzwerk.md).
        os.makedirs(pc.path("Velmora/Kometora"), exist_ok=True)
        self.data = pc.path("Velmora")  # read from outside through the PC's mount

    def in_namespace(self, *command, setup=""):
        self.data, shared = self.local, self.data
        try:
            args, env = super().in_namespace(*command, setup=MACHINE_SETTING + setup)
        finally:
            self.data = shared
        env["S"] = f"{self.pc.root}/Velmora/Kometora"  # as the PC sees it
        return self.pc.command(*args), env

    def window_picture(self, title):
        """The window of this title as RGB bytes."""
        wid = self.wait_window(title)
        time.sleep(1)  # drawn
        return subprocess.run(["import", "-window", wid, "ppm:-"], env=self.env,
                              check=True, capture_output=True, timeout=30).stdout

    def history_picture(self, player):
        """The player's history (F3) as it shows; closed again."""
        title = f"Kometora - Verlauf für {player}"
        self.key("F3")
        picture = self.window_picture(title)
        self.key("Escape")
        self.window_gone(title)
        return picture


def server_protocol(machine, player):
    """The run lines of the player's protocol as the server holds it."""
    path = os.path.join(machine.folder, "Velmora", "Kometora", "Protokolle",
                        player + ".csv")
    check(os.path.exists(path), f"no protocol {path} on the server")
    with open(path, encoding="utf-8-sig", newline="") as f:
        return [line for line in f.read().split("\r\n")[1:] if line]


def scenario_course(program, artifacts, machine):
    pc1, pc2 = machine.pcs
    first = ShareSession(program, artifacts, "course-pc1", pc1)
    second = ShareSession(program, artifacts, "course-pc2", pc2)
    failed = True
    try:
        first.check_namespace()
        first.start()
        first.welcome_new_player("Anna")
        time.sleep(0.5)
        empty = first.history_picture("Anna")
        abort_a_run(first, "Right", 2)
        played = first.history_picture("Anna")
        check(first.quit_with_esc() == 0, "unclean exit on the first PC")
        check(len(server_protocol(machine, "Anna")) == 1, "the run is not on the server")
        second.start()
        second.welcome_known_player("Anna")  # the last player, as the first PC left it
        seen = second.history_picture("Anna")
        check(played != empty, "the history does not show the run")
        check(seen == played, "the second PC's history differs from the first's")
        check(second.quit_with_esc() == 0, "unclean exit on the second PC")
        failed = False
    finally:
        first.close(failed)
        second.close(failed)


def queued(folder):
    """The runs kept in an account's queue folder (its hidden lock file is
    none)."""
    names = os.listdir(folder) if os.path.isdir(folder) else []
    return [name for name in names if not name.startswith(".")]


def wait_for_share(pc):
    share_harness.wait_until(lambda: pc.run("test", "-d", pc.root).returncode == 0, 30,
                             f"{pc.name} does not see the share again")


def server_lost_during_run(program, artifacts, machine, name, lose, regain):
    """A run stored, a second one ended while the server is lost (lose),
    a third after it is back (regain): all three on the server once."""
    pc1 = machine.pcs[0]
    s = ShareSession(program, artifacts, name, pc1)
    failed = True
    try:
        s.check_namespace()
        s.start()
        main = s.welcome_new_player("Bert")
        time.sleep(0.5)
        abort_a_run(s, "Right", 1)
        s.key("Right")
        time.sleep(1.5)
        lose()
        s.key("Escape")
        question = s.answer_yes()
        asked = time.monotonic()
        box = s.wait_other_window("Kometora", [question], timeout=60)
        answered = time.monotonic() - asked
        s.shot("server-lost")
        print(f"the window told of the lost server after {answered:.2f} s")
        check(answered < ANSWER_LIMIT_S, f"the window answered after {answered:.1f} s")
        queue = os.path.join(s.home, ".local", "share", "kometora", "Warteschlange")
        check(queued(queue), f"the run is not kept on the local disk ({queue})")
        s.xdo("windowfocus", box)
        s.key("Return")
        regain()
        wait_for_share(pc1)
        s.window_gone("Kometora")
        s.xdo("windowfocus", "--sync", main)  # no window manager gives it back
        time.sleep(0.5)
        abort_a_run(s, "Right", 1)
        check(s.quit_with_esc() == 0, "unclean exit")
        runs = server_protocol(machine, "Bert")
        check(len(runs) == 3, f"{len(runs)} runs on the server, not 3")
        check(len(set(runs)) == 3, "a run stored twice")
        check(not queued(queue), f"left in {queue}: {queued(queue)}")
        failed = False
    finally:
        s.close(failed)


def scenario_server_away(program, artifacts, machine):
    server_lost_during_run(program, artifacts, machine, "server-away",
                           machine.stop_server, machine.start_server)


def scenario_server_hangs(program, artifacts, machine):
    server_lost_during_run(program, artifacts, machine, "server-hangs",
                           lambda: machine.hold_server(True),
                           lambda: machine.hold_server(False))


def scenario_start_away(program, artifacts, machine):
    s = ShareSession(program, artifacts, "start-away", machine.pcs[0])
    failed = True
    try:
        s.check_namespace()
        machine.stop_server()
        started = time.monotonic()
        s.start()
        window = s.wait_window("Kometora", timeout=30)  # the game's window
        box = s.wait_other_window("Kometora", [window], timeout=30)
        print(f"the box came {time.monotonic() - started:.2f} s after the start")
        s.shot("start-away")
        check(s.visible_window("Kometora - Willkommen", 0.5) is None,
              "the welcome dialog came before the box")
        s.xdo("windowfocus", box)
        s.key("Return")
        s.wait_window("Kometora - Willkommen")
        s.proc.send_signal(signal.SIGTERM)
        check(s.wait_exit() == 0, "unclean exit after SIGTERM")
        failed = False
    finally:
        s.close(failed)


SCENARIOS = {"course": scenario_course, "server_away": scenario_server_away,
             "server_hangs": scenario_server_hangs, "start_away": scenario_start_away}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=SCENARIOS)
    parser.add_argument("--program", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    def body():
        with share_harness.two_pcs(args.artifacts, args.scenario) as machine:
            SCENARIOS[args.scenario](os.path.abspath(args.program), args.artifacts, machine)
    return share_harness.run_test(args.scenario, body, (Failure,),
                                  ("Xvfb", "xdotool", "import", "convert"))

if __name__ == "__main__":
    sys.exit(main())
