#!/usr/bin/env python3
"""The Windows installer end to end under Wine, as a clinic would use it.

In a fresh Wine prefix with the same stand-in fonts as on Linux: the
installer runs silently (/S); the program starts from its installed path on
a private X server (Xvfb); a player is created in the welcome dialog; one
run is aborted, another is played to its end with fast-forward; the history
opens; a third run is going on when the session ends (log-off); then the files in C:\\ProgramData\\Velmora\\Kometora are checked
against the Linux build's format, and the silent uninstaller must remove the
program and keep the data. Keys, screenshots and the checks of the start
screen are those of the Linux end-to-end test (tests/mainwindow).

usage: e2e_windows.py --installer SETUP.EXE --zip ZIP --artifacts DIR
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "mainwindow"))
import e2e_program as e2e  # noqa: E402
from e2e_program import Failure, check  # noqa: E402

PROGRAM = r"C:\Program Files\Kometora\kometora.exe"
UNINSTALLER = r"C:\Program Files\Kometora\Uninstall.exe"
UNINSTALL_KEY = (r"HKLM\Software\Microsoft\Windows\CurrentVersion"
                 r"\Uninstall\Kometora")
# A name with an umlaut: its protocol file has a UTF-16 path on Windows.
PLAYER = "Jürgen"
DEFAULT_MINUTES = 10

# The stand-ins the Linux build gets from fontconfig, given to Wine under
# the Windows names: Wine then lists them as fonts of those names.
FONTS = {
    "Arial": ("Liberation Sans", "liberation2/LiberationSans-*.ttf"),
    "Calibri": ("Carlito", "crosextra/Carlito-*.ttf"),
    "Segoe UI": ("DejaVu Sans", "dejavu/DejaVuSans*.ttf"),
}

# The protocol's columns and what the Linux build writes into each. Date,
# time and the length of the run differ from run to run; every other field
# follows from the run. A line is cut at its ";" before the fields are
# matched, so that no pattern can reach into the next field.
COLUMNS = [
    ("Datum", r"\d\d\.\d\d\.\d{4}"),
    ("Uhrzeit", r"\d\d:\d\d:\d\d"),
    ("Seite", r"Neglect (links|rechts)"),
    ("Spieldauer (min)", r"\d+"),
    ("Gespielt", r"\d+:\d\d"),
    ("Gespielt (s)", r"\d+"),
    ("Ende", r"vollständig|abgebrochen"),
    ("Punkte", r"-?\d+"),
    ("Explodiert", r"\d+"),
    ("Energiepillen", r"\d+"),
    ("Asteroiden ausgewichen", r"\d+"),
    ("Asteroiden mit Blase", r"\d+"),
    ("Feinde mit Blase", r"\d+"),
    ("Breitbild", r"ja|nein"),
    ("Notfallkristalle", r"\d+"),
    ("Notfallwaffe benutzt", r"\d+"),
    ("Asteroiden durch Waffe", r"\d+"),
    ("Tempo", r"\d+ %"),
    ("Wandern", r"gar nicht|halb so weit|normal|weiter"),
    ("Schräge Asteroiden", r"ja|nein"),
    ("Stereo", r"ja|nein"),
    ("Ufos", r"\d+"),
    ("Ufo-Schüsse", r"\d+"),
    ("Treffer durch Schüsse", r"\d+"),
    ("Vorgespult (s)", r"\d+"),
]
# What a new player's settings fix in every run on this 16:9 screen (the
# wide room).
SETTINGS_FIELDS = {"Breitbild": "ja", "Tempo": "100 %", "Wandern": "normal",
                   "Schräge Asteroiden": "ja", "Stereo": "nein"}
# What Wine's reg.exe says of a key that is not there.
REG_NO_KEY = "Unable to find the specified registry key"


class WineSession(e2e.Session):
    """An X server and a Wine prefix of the test's own."""

    def __init__(self, artifacts):
        super().__init__("wine", artifacts, "windows")
        self.prefix = os.path.join(self.tmp, "wineprefix")
        self.drive_c = os.path.join(self.prefix, "drive_c")
        # users_ini() and protocol() read <data>/Kometora/...
        self.data = os.path.join(self.drive_c, "ProgramData", "Velmora")
        self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=",
                        SDL_AUDIODRIVER="dummy")

    def wine(self, *args, timeout=120, check_rc=True):
        """Runs a Windows program and waits until the prefix is idle."""
        out = subprocess.run(["wine", *args], env=self.env, timeout=timeout,
                             capture_output=True)
        self.wineserver("-w", timeout=timeout)
        if check_rc and out.returncode != 0:
            raise Failure(f"wine {' '.join(args)}: exit {out.returncode}: "
                          f"{out.stderr.decode(errors='replace')[-2000:]}")
        return out

    def wineserver(self, *args, timeout=60):
        subprocess.run(["wineserver", *args], env=self.env, timeout=timeout)

    def boot(self):
        subprocess.run(["wineboot", "-i"], env=self.env, timeout=300,
                       capture_output=True, check=True)
        self.wineserver("-w", timeout=300)
        fonts = os.path.join(self.drive_c, "windows", "Fonts")
        reg = ["REGEDIT4", "",
               r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]"]
        for windows_name, (family, pattern) in FONTS.items():
            files = glob.glob(os.path.join("/usr/share/fonts/truetype", pattern))
            check(files, f"no {family} fonts ({pattern})")
            for f in files:
                shutil.copy(f, fonts)
            reg.append(f'"{windows_name}"="{family}"')
        path = os.path.join(self.tmp, "fonts.reg")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\r\n".join(reg) + "\r\n")
        self.wine("regedit", "/S", "Z:" + path.replace("/", "\\"))

    def win_path(self, path):
        """The Unix path of a path on drive C:."""
        check(path[:3].upper() == "C:\\", path)
        return os.path.join(self.drive_c, *path[3:].split("\\"))

    def reg_values(self, key):
        """The values of a registry key, None where there is no such key; a
        query that fails otherwise fails the test."""
        out = subprocess.run(["wine", "reg", "query", key], env=self.env,
                             capture_output=True, timeout=60)
        said = (out.stdout + out.stderr).decode("utf-8", "replace")
        if out.returncode != 0:
            if REG_NO_KEY in said:
                return None
            raise Failure(f"reg query {key}: exit {out.returncode}: {said}")
        values = {}
        for line in out.stdout.decode("utf-8", "replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2]
        return values

    def start(self, setup=""):
        self.log = open(os.path.join(self.tmp, "program.log"), "ab")
        self.proc = subprocess.Popen(["wine", PROGRAM], env=self.env,
                                     stdout=self.log, stderr=subprocess.STDOUT)

    def answer_yes(self):
        """A message box takes its buttons' letters without Alt too; under
        Wine xdotool's Alt+J does not reach the box. Under Wine on Xvfb a
        box takes about 2 s to go, answered by key or by click, with sound
        or without: most likely Wine's X11 side waiting for a window manager
        that this X server has none of."""
        question = self.focus("Kometora")
        time.sleep(0.3)
        self.key("j")
        self.window_gone("Kometora", timeout=15)
        return question

    def focus(self, name):
        wid = self.wait_window(name)
        self.xdo("windowfocus", "--sync", wid)
        return wid

    def close(self, failed):
        try:
            self.wineserver("-k", timeout=30)
        except subprocess.TimeoutExpired:
            pass
        super().close(failed)


def installed_files(root):
    found = set()
    for folder, _, files in os.walk(root):
        for f in files:
            found.add(os.path.relpath(os.path.join(folder, f), root))
    return found


def check_installation(s, installer, zip_path):
    version = re.match(r"Kometora-(.+)-Setup\.exe$",
                       os.path.basename(installer)).group(1)
    t0 = time.time()
    s.wine("Z:" + installer.replace("/", "\\"), "/S", timeout=300)
    print(f"silent install: {time.time() - t0:.1f} s")
    folder = s.win_path(r"C:\Program Files\Kometora")
    files = installed_files(folder)
    for need in ("kometora.exe", "Uninstall.exe", "qt.conf",
                 "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
                 "Qt6PrintSupport.dll", "platforms/qwindows.dll",
                 "styles/qwindowsvistastyle.dll", "translations/qtbase_de.qm",
                 "SDL2.dll", "SDL2_mixer.dll", "libpng16.dll", "zlib1.dll",
                 "libstdc++-6.dll", "libgcc_s_seh-1.dll",
                 "libwinpthread-1.dll", "Assets/Logo.png"):
        check(need in files, f"not installed: {need}")
    for library in ("qt6-base", "libpng", "zlib", "SDL2", "SDL2_mixer"):
        check(any(f.startswith(f"Lizenzen/{library}/") for f in files),
              f"no licence of {library}")
    check(any(f.startswith("Assets/Sprites/") for f in files), "no sprites")
    check(any(f.startswith("Assets/sound/") for f in files), "no sounds")
    link = s.win_path(r"C:\ProgramData\Microsoft\Windows\Start Menu"
                      r"\Programs\Kometora.lnk")
    check(os.path.isfile(link), "no Start-menu entry")
    with open(link, "rb") as f:
        target = f.read().lower()
    check(b"kometora.exe" in target or
          "kometora.exe".encode("utf-16-le") in target,
          "the Start-menu entry does not start kometora.exe")
    values = s.reg_values(UNINSTALL_KEY)
    check(values is not None, f"no uninstall entry {UNINSTALL_KEY}")
    check(values.get("DisplayName") == "Kometora", f"uninstall entry {values}")
    check(values.get("DisplayVersion") == version, f"version {values}")
    check(values.get("Publisher"), f"no publisher {values}")
    check("Uninstall.exe" in values.get("UninstallString", ""), f"{values}")
    # The zip holds the same files, in a folder Kometora.
    with zipfile.ZipFile(zip_path) as z:
        zipped = {n[len("Kometora/"):] for n in z.namelist()
                  if not n.endswith("/")}
    check(zipped == files - {"Uninstall.exe"},
          f"zip and installation differ: {sorted(zipped ^ files)}")
    return folder


def welcome_first_player(s, name):
    """At the first start the name is typed straight away."""
    s.focus("Kometora - Willkommen")
    time.sleep(0.5)
    s.xdo("type", "--delay", "80", name)
    time.sleep(0.3)
    s.shot("welcome")
    s.key("Return")
    return s.focus(f"Kometora  -  {name}")


def abort_run(s, main):
    e2e.abort_a_run(s, "Left", 2)  # "<= Start Neglect rechts"
    s.xdo("windowfocus", "--sync", main)


def play_to_end(s, main):
    s.key("Right")  # "Start Neglect links =>"
    time.sleep(1.5)
    s.shot("run")
    # The minutes and the closing seconds.
    e2e.skip_to_end(s, DEFAULT_MINUTES + 1, 0.4, 90)


def check_protocol(s, name):
    path = os.path.join(s.data, "Kometora", "Protokolle", name + ".csv")
    check(os.path.isfile(path), f"no protocol {path}")
    with open(path, "rb") as f:
        data = f.read()
    bom = b"\xef\xbb\xbf"
    check(data.startswith(bom), "no UTF-8 byte order mark")
    check(data.endswith(b"\r\n"), "the last line has no CR LF")
    lines = data[len(bom):].split(b"\r\n")[:-1]
    check(all(b"\n" not in l and b"\r" not in l for l in lines),
          "lines not ended by CR LF alone")
    header = ";".join(c for c, _ in COLUMNS)
    check(lines[0].decode("utf-8") == header, f"header {lines[0]!r}")
    check(len(lines) == 3, f"{len(lines) - 1} runs in the protocol")
    runs = []
    for raw in lines[1:]:
        fields = raw.decode("utf-8").split(";")
        check(len(fields) == len(COLUMNS),
              f"{len(fields)} fields, not {len(COLUMNS)}: {raw!r}")
        for (column, pattern), field in zip(COLUMNS, fields):
            check(re.fullmatch(pattern, field),
                  f"{column} {field!r} not in the Linux format: {raw!r}")
        runs.append(dict(zip([c for c, _ in COLUMNS], fields)))
    aborted, full = runs
    check(aborted["Ende"] == "abgebrochen", aborted["Ende"])
    check(aborted["Seite"] == "Neglect rechts", aborted["Seite"])
    check(full["Ende"] == "vollständig", full["Ende"])
    check(full["Seite"] == "Neglect links", full["Seite"])
    for run in runs:
        check(run["Spieldauer (min)"] == str(DEFAULT_MINUTES), run)
        for column, value in SETTINGS_FIELDS.items():
            check(run[column] == value, f"{column} {run[column]!r}, not {value!r}")
        played = int(run["Gespielt (s)"])
        check(run["Gespielt"] == f"{played // 60}:{played % 60:02d}", run)
    check(int(full["Gespielt (s)"]) >= 60 * DEFAULT_MINUTES, full)
    check(int(full["Vorgespult (s)"]) > 0, full)
    return data


def check_users_ini(s, name):
    path = os.path.join(s.data, "Kometora", "users.ini")
    with open(path, "rb") as f:
        data = f.read()
    # A new file is written as on Linux: UTF-8 without a byte order mark,
    # LF line ends.
    check(not data.startswith(b"\xef\xbb\xbf"), "users.ini has a BOM")
    check(b"\r" not in data, "users.ini has CR line ends")
    text = data.decode("utf-8")
    for line in text.splitlines():
        check(line == "" or re.fullmatch(r"\[[^\]]+\]|[^=\[]+=.*", line),
              f"users.ini line {line!r}")
    player = s.users_ini()[name]
    check(player.get("Spiele") == "1", f"Spiele={player.get('Spiele')}")
    check(player.get("Seite") == "links", f"Seite={player.get('Seite')}")
    return data


def log_off_during_a_run(s, protocol, end_session):
    """The messages Windows sends at log-off, WM_QUERYENDSESSION and
    WM_ENDSESSION, sent to the game's window during a run; then the process
    is ended, as Windows ends it once they are answered. The run going on
    must be in the protocol as aborted. Returns the protocol as it is then."""
    s.start()
    s.welcome_known_player(PLAYER)
    time.sleep(0.5)
    s.key("Right")
    time.sleep(1.5)
    sent = subprocess.run(["wine", end_session, f"Kometora  -  {PLAYER}"], env=s.env,
                          timeout=120, capture_output=True)
    check(sent.returncode == 0, f"the session's end was not agreed: exit {sent.returncode}: "
          + sent.stderr.decode("utf-8", "replace")[-400:])
    try:
        s.proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        s.wineserver("-k", timeout=30)  # as Windows ends what is left
        s.proc.wait(timeout=30)
    path = os.path.join(s.data, "Kometora", "Protokolle", PLAYER + ".csv")
    with open(path, "rb") as f:
        data = f.read()
    check(data.startswith(protocol), "the protocol lost lines at log-off")
    added = data[len(protocol):].decode("utf-8").split("\r\n")[:-1]
    check(len(added) == 1, f"{len(added)} runs added at log-off: {added}")
    ended = dict(zip([c for c, _ in COLUMNS], added[0].split(";")))
    check(ended["Ende"] == "abgebrochen", f"the run at log-off: {added[0]}")
    return data


def scenario(s, installer, zip_path, end_session):
    t0 = time.time()
    s.boot()
    print(f"fresh Wine prefix with fonts: {time.time() - t0:.1f} s")
    folder = check_installation(s, installer, zip_path)

    t1 = time.time()
    s.start()
    main = welcome_first_player(s, PLAYER)
    print(f"program started, player created: {time.time() - t1:.1f} s")
    time.sleep(1)
    e2e.start_screen_checks(s, PLAYER)
    abort_run(s, main)
    e2e.start_screen_checks(s, PLAYER)
    play_to_end(s, main)
    e2e.start_screen_checks(s, PLAYER)
    s.xdo("windowfocus", "--sync", main)
    s.key("F3")
    history = s.focus(f"Kometora - Verlauf für {PLAYER}")
    time.sleep(1)
    s.shot("history")
    s.key("Escape")
    s.window_gone(f"Kometora - Verlauf für {PLAYER}")
    s.xdo("windowfocus", "--sync", main)
    s.key("Escape")
    s.answer_yes()
    check(s.wait_exit(timeout=30) == 0, "unclean exit")
    print(f"played: {time.time() - t1:.1f} s")
    del history

    protocol = check_protocol(s, PLAYER)
    check_users_ini(s, PLAYER)
    protocol = log_off_during_a_run(s, protocol, end_session)
    with open(os.path.join(s.data, "Kometora", "users.ini"), "rb") as f:
        users = f.read()

    # The uninstaller starts a copy of itself from the temporary folder and
    # ends at once, with an exit code of its own: what it did is checked.
    s.wine(UNINSTALLER, "/S", timeout=120, check_rc=False)
    time.sleep(1)
    s.wineserver("-w")
    left = installed_files(folder) if os.path.isdir(folder) else set()
    check(not left, f"left after uninstalling: {sorted(left)}")
    check(not os.path.exists(s.win_path(
        r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Kometora.lnk")),
        "the Start-menu entry is still there")
    check(s.reg_values(UNINSTALL_KEY) is None,
          "the uninstall entry is still there")
    with open(os.path.join(s.data, "Kometora", "Protokolle",
                           PLAYER + ".csv"), "rb") as f:
        check(f.read() == protocol, "the protocol changed on uninstalling")
    with open(os.path.join(s.data, "Kometora", "users.ini"), "rb") as f:
        check(f.read() == users, "users.ini changed on uninstalling")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--installer", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--end-session", required=True)
    args = parser.parse_args()
    for tool in ("wine", "wineboot", "wineserver", "Xvfb", "xdotool",
                 "import", "convert"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed")
            return 77
    installer = os.path.abspath(args.installer)
    zip_path = os.path.abspath(args.zip)
    return e2e.run_scenario(WineSession(args.artifacts),
                            lambda s: scenario(s, installer, zip_path,
                                                     os.path.abspath(args.end_session)),
                            (Failure, subprocess.TimeoutExpired))


if __name__ == "__main__":
    sys.exit(main())
