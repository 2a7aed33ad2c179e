#!/usr/bin/env python3
"""The installer as a clinic's administrator runs it, silently, under Wine.

One fresh Wine prefix goes through a table of cases, each with the exit
code it must end with and what must hold afterwards:
  - a fresh install: the files of the build, the data folder made and given
    the access list of src/platform/win32/DataFolderAccess.sddl;
  - an upgrade from the previous version, made here from the same files
    with another version number and one file more: no file of the old
    version stays, the data stay byte for byte, the data folder gets the
    list again;
  - an install and an uninstall while the program runs: both wait, end with
    exit code 2 and change nothing; the uninstall is run as the uninstall
    entry's QuietUninstallString names it, as deployment tools run it;
  - /DATENORDNER=<folder>: the machine's setting Velmora\Kometora.ini names
    the folder, with a list that lets users read it only; an install
    without the option keeps it, an empty folder removes it;
  - a file in place of C:\ProgramData\Velmora (Wine makes no junctions, and
    keeps no owners): the installer ends with exit code 4 and changes
    nothing.
Wine keeps no access lists, so the list is checked where the installer
hands it to Windows (Wine's trace of ConvertStringSecurityDescriptorToSecurity-
DescriptorW and SetNamedSecurityInfoW).

The program is installed to C:\\Kometora: the uninstaller's "_?=" (run in
place, so that its exit code is its own) takes no quotes, and Wine quotes an
argument with a space.

usage: installer_windows.py --installer SETUP.EXE --stage FOLDER
         --settings installer-settings.cmake --make-installer MakeInstaller.cmake
         --sddl DataFolderAccess.sddl --artifacts DIR
"""

import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_windows as wine_e2e  # noqa: E402
from e2e_program import Failure, check  # noqa: E402

INSTALL_DIR = r"C:\Kometora"
DATA_DIR = r"C:\ProgramData\Velmora\Kometora"
EXIT_RUNNING = 2
EXIT_DATA_FOLDER = 4
PUBLISHER_DIR = r"C:\ProgramData\Velmora"
RUNNING_WAIT_S = 10  # kometora.nsi waits this long for the program to end
SETTING_FILE = PUBLISHER_DIR + r"\Kometora.ini"
SHARE = r"\\server\therapie\Kometora"
SETTING_ACCESS = "D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FR;;;BU)"
PREVIOUS_VERSION = "0.0.1"
EXTRA_FILE = "Alt-Hinweise.txt"
# The data an account left before the upgrade.
DATA = {
    "users.ini": b"[Programm]\r\nLastUser=J\xc3\xbcrgen\r\n[J\xc3\xbcrgen]\r\nTempo=3\r\n",
    os.path.join("Protokolle", "Jürgen.csv"): b"\xef\xbb\xbfDatum;Uhrzeit\r\n1;2\r\n",
}
TRACE = "-all,trace+security,trace+advapi"


def digests(root):
    """Every file under root with its SHA-256."""
    found = {}
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, root)] = hashlib.sha256(f.read()).hexdigest()
    return found


class Installs:
    """The prefix, the installers and what each case checks."""

    def __init__(self, s, args):
        self.s = s
        self.installer = os.path.abspath(args.installer)
        self.stage = os.path.abspath(args.stage)
        self.args = args
        with open(args.sddl, encoding="ascii") as f:
            self.sddl = f.read().strip()
        self.folder = s.win_path(INSTALL_DIR)
        self.data = s.win_path(DATA_DIR)
        self.previous = self.make_previous()
        self.version = re.match(r"Kometora-(.+)-Setup\.exe$",
                                os.path.basename(self.installer)).group(1)

    def make_previous(self):
        """The build's files with one file more, packed as an older version."""
        files = os.path.join(self.s.tmp, "previous", "Kometora")
        shutil.copytree(self.stage, files)
        with open(os.path.join(files, EXTRA_FILE), "w", encoding="utf-8") as f:
            f.write("Nur in der alten Version.\n")
        setup = os.path.join(self.s.tmp, f"Kometora-{PREVIOUS_VERSION}-Setup.exe")
        subprocess.run(["cmake", f"-DFILES={files}", f"-DVERSION={PREVIOUS_VERSION}",
                        f"-DOUTFILE={setup}", f"-DSETTINGS={self.args.settings}",
                        "-P", self.args.make_installer],
                       check=True, capture_output=True, timeout=300)
        return setup

    # --- running the installer and the uninstaller ---
    def run(self, *args, trace=False):
        env = dict(self.s.env, WINEDEBUG=TRACE if trace else "-all")
        t0 = time.time()
        out = subprocess.run(["wine", *args], env=env, capture_output=True, timeout=600)
        if not self.program_runs():  # the prefix is never idle while it runs
            self.s.wineserver("-w")
        return out.returncode, time.time() - t0, out.stderr.decode("utf-8", "replace")

    def install(self, setup, *options, trace=False):
        # NSIS takes /D= only as the last argument.
        return self.run("Z:" + setup.replace("/", "\\"), "/S", *options, "/D=" + INSTALL_DIR,
                        trace=trace)

    def uninstall(self):
        """As a deployment tool runs it: the uninstall entry's
        QuietUninstallString, through cmd, from a batch file of its own."""
        command = self.s.reg_values(wine_e2e.UNINSTALL_KEY).get("QuietUninstallString", "")
        check(command, "no QuietUninstallString")
        batch = os.path.join(self.s.drive_c, "deinstallieren.bat")
        with open(batch, "w", encoding="ascii") as f:
            f.write(command + "\r\nexit /b %errorlevel%\r\n")
        return self.run("cmd", "/c", r"C:\deinstallieren.bat")

    # --- what holds afterwards ---
    def expect_build_installed(self, version):
        installed = digests(self.folder)
        installed.pop("Uninstall.exe", None)
        staged = digests(self.stage)
        check(installed == staged, "installed files differ from the build's: "
              f"{sorted(set(installed.items()) ^ set(staged.items()))[:10]}")
        values = self.s.reg_values(wine_e2e.UNINSTALL_KEY)
        check(values.get("DisplayVersion") == version, f"uninstall entry {values}")
        check(values.get("InstallLocation") == INSTALL_DIR, f"uninstall entry {values}")

    def expect_access_list_applied(self, trace):
        check(f'ConvertStringSecurityDescriptorToSecurityDescriptorW L"{self.sddl}"' in trace,
              "the installer did not convert the data folder's access list")
        # OWNER | DACL | PROTECTED_DACL_SECURITY_INFORMATION
        wanted = 'SetNamedSecurityInfoW L"' + DATA_DIR.replace("\\", "\\\\") + '" 1 -2147483643'
        check(wanted in trace, "the installer did not set the protected list on "
              f"{DATA_DIR}: {[l for l in trace.splitlines() if 'SetNamedSecurity' in l]}")

    def seed_data(self):
        for name, data in DATA.items():
            path = os.path.join(self.data, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)

    def expect_data_unchanged(self):
        for name, data in DATA.items():
            with open(os.path.join(self.data, name), "rb") as f:
                check(f.read() == data, f"{name} changed")

    def program_runs(self):
        return self.s.proc is not None and self.s.proc.poll() is None

    def start_program(self):
        self.s.log = open(os.path.join(self.s.tmp, "program.log"), "ab")
        self.s.proc = subprocess.Popen(["wine", INSTALL_DIR + r"\kometora.exe"],
                                       env=self.s.env, stdout=self.s.log,
                                       stderr=subprocess.STDOUT)
        end = time.time() + 120
        while time.time() < end:
            if self.s.xdo("search", "--onlyvisible", "--name", "Kometora"):
                return
            time.sleep(0.5)
        raise Failure("the program shows no window")


# --- the cases ---------------------------------------------------------------

def data_folder_in_the_way(t):
    publisher = t.s.win_path(PUBLISHER_DIR)
    os.makedirs(os.path.dirname(publisher), exist_ok=True)
    with open(publisher, "wb") as f:
        f.write(b"planted")
    rc, _, _ = t.install(t.installer)
    with open(publisher, "rb") as f:
        check(f.read() == b"planted", "the file in place of the data folder changed")
    check(not os.path.exists(t.folder), "files were installed although the installer refused")
    os.remove(publisher)
    return rc


def fresh_install(t):
    rc, _, trace = t.install(t.installer, trace=True)
    t.expect_build_installed(t.version)
    t.expect_access_list_applied(trace)
    check(os.path.isdir(t.data), "no data folder")
    return rc


def upgrade_from_previous(t):
    rc, _, _ = t.uninstall()
    check(rc == 0 and not os.path.exists(os.path.join(t.folder, "kometora.exe")),
          f"the fresh install did not uninstall ({rc})")
    rc, _, _ = t.install(t.previous)
    check(rc == 0 and os.path.isfile(os.path.join(t.folder, EXTRA_FILE)),
          f"the previous version did not install ({rc})")
    t.seed_data()
    rc, _, trace = t.install(t.installer, trace=True)
    check(not os.path.exists(os.path.join(t.folder, EXTRA_FILE)),
          "a file of the previous version stayed")
    t.expect_build_installed(t.version)
    t.expect_access_list_applied(trace)
    t.expect_data_unchanged()
    return rc


def machine_setting(t):
    setting = t.s.win_path(SETTING_FILE)
    rc, _, trace = t.install(t.installer, "/DATENORDNER=" + SHARE, trace=True)
    with open(setting, "rb") as f:
        text = f.read()
    check(text == b"\xef\xbb\xbf[Daten]\r\nOrdner=" + SHARE.encode() + b"\r\n",
          f"setting file holds {text!r}")
    wanted = 'SetNamedSecurityInfoW L"' + SETTING_FILE.replace("\\", "\\\\") + '" 1 -2147483643'
    check(wanted in trace and SETTING_ACCESS in trace,
          f"the setting got no protected list: "
          f"{[l for l in trace.splitlines() if 'SetNamedSecurity' in l]}")
    for options, stays in (((), True), (("/DATENORDNER=",), False)):
        again, _, _ = t.install(t.installer, *options)
        check(again == 0 and os.path.isfile(setting) == stays,
              f"install {options}: exit {again}, setting there: {os.path.isfile(setting)}")
    t.expect_build_installed(t.version)
    t.expect_data_unchanged()
    return rc


def install_while_running(t):
    before = digests(t.folder)
    rc, took, _ = t.install(t.previous)
    check(took >= RUNNING_WAIT_S, f"gave up after {took:.1f} s")
    check(digests(t.folder) == before, "files changed while the program ran")
    t.expect_data_unchanged()
    return rc


def uninstall_while_running(t):
    before = digests(t.folder)
    rc, took, _ = t.uninstall()
    check(took >= RUNNING_WAIT_S, f"gave up after {took:.1f} s")
    check(digests(t.folder) == before, "files removed while the program ran")
    t.expect_data_unchanged()
    return rc


# name, what it does, whether the program runs meanwhile, exit code
CASES = [
    ("a file in place of the data folder", data_folder_in_the_way, False, EXIT_DATA_FOLDER),
    ("fresh install", fresh_install, False, 0),
    ("upgrade from the previous version", upgrade_from_previous, False, 0),
    ("the machine's data folder set", machine_setting, False, 0),
    ("install while the program runs", install_while_running, True, EXIT_RUNNING),
    ("uninstall while the program runs", uninstall_while_running, True, EXIT_RUNNING),
]


def scenario(s, args):
    s.boot()
    t = Installs(s, args)
    running = False
    for name, case, needs_program, exit_code in CASES:
        if needs_program and not running:
            t.start_program()
            running = True
        t0 = time.time()
        rc = case(t)
        check(rc == exit_code, f"{name}: exit code {rc}, not {exit_code}")
        print(f"{name}: exit code {rc} as expected ({time.time() - t0:.1f} s)")
    s.proc.terminate()
    s.wineserver("-k")
    rc, _, _ = t.uninstall()
    left = set(digests(t.folder)) if os.path.isdir(t.folder) else set()
    check(rc == 0 and not left, f"after the program ended: exit {rc}, left {sorted(left)}")
    t.expect_data_unchanged()


def main():
    parser = argparse.ArgumentParser()
    for option in ("--installer", "--stage", "--settings", "--make-installer", "--sddl",
                   "--artifacts"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    for tool in ("wine", "wineboot", "wineserver", "Xvfb", "xdotool", "cmake"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed")
            return 77
    session = wine_e2e.WineSession(args.artifacts)
    session.artifacts = os.path.join(os.path.abspath(args.artifacts), "windows-installer")
    return wine_e2e.e2e.run_scenario(session, lambda s: scenario(s, args),
                                     (Failure, subprocess.TimeoutExpired,
                                      subprocess.CalledProcessError))


if __name__ == "__main__":
    sys.exit(main())
