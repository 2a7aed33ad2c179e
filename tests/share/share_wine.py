#!/usr/bin/env python3
r"""The Windows program under Wine as a third PC of the share: its own
smbnetfs mount, given to Wine as drive S:, and the machine's setting
(C:\ProgramData\Velmora\Kometora.ini) naming S:\Velmora\Kometora. A run
stored there is read by the Linux program on another PC, which then adds
one of its own to the same protocol.

Not yet registered with ctest: Wine on an smbnetfs mount cannot write
users.ini. Wine's writes end in "Lock violation" there, and its rename over
a file it still holds open (for its sharing checks) gets EBUSY from the
client, so the program says "In S:\Velmora\Kometora\users.ini kann nicht
geschrieben werden". This is a limit of the pair of Wine and this FUSE client,
not of Windows' own client, which the script stands in for.

usage: share_wine.py --zip KOMETORA-WIN64.ZIP --program PATH --artifacts DIR
"""

import argparse
import os
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
sys.path.insert(0, os.path.join(HERE, "..", "windows"))
import e2e_windows  # noqa: E402
import share_harness  # noqa: E402
from e2e_program import Failure, abort_a_run, check  # noqa: E402
from share_program import ShareSession, server_protocol  # noqa: E402

PROGRAM = r"C:\Kometora\kometora.exe"
SETTING = "[Daten]\r\nOrdner=S:\\Velmora\\Kometora\r\n"


class WinePc(e2e_windows.WineSession):
    """A Wine prefix whose program runs in the mount namespace of one PC,
    with that PC's mount of the share as drive S:."""

    def __init__(self, artifacts, pc, zip_path):
        super().__init__(artifacts)
        self.pc = pc
        self.boot()
        self.wineserver("-k")  # the program's own starts in the PC's namespace
        with zipfile.ZipFile(zip_path) as z:
            z.extractall(self.drive_c)
        os.symlink(pc.root, os.path.join(self.prefix, "dosdevices", "s:"))
        folder = os.path.join(self.drive_c, "ProgramData", "Velmora")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Kometora.ini"), "w", encoding="utf-8",
                  newline="") as f:
            f.write(SETTING)
        self.data = pc.path("Velmora")

    def start(self, setup=""):
        self.log = open(os.path.join(self.tmp, "program.log"), "ab")
        self.proc = subprocess.Popen(self.pc.command("wine", PROGRAM), env=self.env,
                                     stdout=self.log, stderr=subprocess.STDOUT)

    def close(self, failed):
        subprocess.run(self.pc.command("wineserver", "-k"), env=self.env, timeout=30)
        super().close(failed)


def play_on_wine(artifacts, machine, zip_path):
    pc3 = machine.pc("pc3")
    os.makedirs(pc3.path("Velmora/Kometora"), exist_ok=True)
    w = WinePc(artifacts, pc3, zip_path)
    failed = True
    try:
        w.start()
        main = e2e_windows.welcome_first_player(w, "Anna")
        e2e_windows.abort_run(w, main)
        w.key("Escape")
        w.answer_yes()
        check(w.wait_exit(timeout=30) == 0, "unclean exit under Wine")
        failed = False
    finally:
        w.close(failed)
    check(len(server_protocol(machine, "Anna")) == 1, "the Windows run is not on the server")


def read_on_linux(program, artifacts, machine):
    s = ShareSession(program, artifacts, "wine-linux", machine.pcs[0])
    failed = True
    try:
        s.check_namespace()
        s.start()
        s.welcome_known_player("Anna")  # the last player, as Windows left it
        time.sleep(0.5)
        s.history_picture("Anna")
        abort_a_run(s, "Right", 1)
        check(s.quit_with_esc() == 0, "unclean exit on Linux")
        failed = False
    finally:
        s.close(failed)
    runs = server_protocol(machine, "Anna")
    check(len(runs) == 2, f"{len(runs)} runs in the protocol, not 2")
    check(runs[0].split(";")[2] == "Neglect rechts" and runs[1].split(";")[2] == "Neglect links",
          f"runs {runs}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    def body():
        with share_harness.two_pcs(args.artifacts, "wine") as machine:
            play_on_wine(args.artifacts, machine, os.path.abspath(args.zip))
            read_on_linux(os.path.abspath(args.program), args.artifacts, machine)
    return share_harness.run_test("wine", body, (Failure,),
                                  ("wine", "Xvfb", "xdotool", "import", "convert"))

if __name__ == "__main__":
    sys.exit(main())
