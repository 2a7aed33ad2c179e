#!/usr/bin/env python3
"""The built program end to end, as a person would use it: a private X
server (Xvfb), keys and clicks with xdotool, screenshots with ImageMagick.

The data folder /var/lib/Velmora is replaced, in a private mount namespace,
by a folder of the test's own, so the machine's real data is never touched.
Needs root (unshare -m): skipped without it; as root, a namespace that
cannot be set up fails the test with the mount script's error. Screenshots
of a failing scenario are kept in the artifacts folder and their path is
printed.

usage: e2e_program.py SCENARIO --program PATH --artifacts DIR
scenarios: play, abort, sigterm, menu, dialogs, fulldisk (tests); pace, idle
(measurements)
"""

import argparse
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1920, 1080
SCALE = SCREEN_H / 768          # room units to pixels on this screen
ROOM_W = 1365                   # the wide room of a 16:9 monitor
OFF = (ROOM_W - 1024) / 2       # the start screen's 1024-unit block


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Screen:
    """A screenshot as RGB bytes."""

    def __init__(self, path):
        data = subprocess.run(["convert", path, "ppm:-"], check=True,
                              capture_output=True).stdout
        magic, size, maxval, pixels = data.split(b"\n", 3)
        self.w, self.h = map(int, size.split())
        self.px = pixels

    def rgb(self, x, y):
        i = 3 * (y * self.w + x)
        return self.px[i], self.px[i + 1], self.px[i + 2]

    def find(self, x0, y0, x1, y1, test, step=2):
        """Points in the box whose colour passes test."""
        found = []
        for y in range(max(0, y0), min(self.h, y1), step):
            for x in range(max(0, x0), min(self.w, x1), step):
                if test(*self.rgb(x, y)):
                    found.append((x, y))
        return found


def flame(r, g, b):   # the ship's exhaust
    return r > 200 and 60 < g < 170 and b < 80


def logo(r, g, b):    # the golden letters of the logo
    return r > 200 and 110 < g < 210 and b < 110


def yellow(r, g, b):  # the first lines of the start screen
    return r > 220 and g > 220 and b < 130


def white(r, g, b):
    return r > 225 and g > 225 and b > 225


def px(units):
    return int(round(units * SCALE))


class Session:
    """One X server and a data folder; the program may start several times."""

    def __init__(self, program, artifacts, name):
        self.program = os.path.abspath(program)
        self.artifacts = os.path.join(os.path.abspath(artifacts), name)
        self.name = name
        self.tmp = tempfile.mkdtemp(prefix="kometora-e2e-")
        self.data = os.path.join(self.tmp, "Velmora")
        self.home = os.path.join(self.tmp, "home")
        os.makedirs(self.data)
        os.makedirs(self.home)
        self.shots = []
        self.proc = None
        self.xvfb = None
        self.start_x()

    # --- the X server ---
    def start_x(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        check(number.isdigit(), "Xvfb did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display, HOME=self.home,
                        XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_RUNTIME_DIR=self.tmp, SDL_AUDIODRIVER="dummy",
                        LC_ALL="C.UTF-8")
        self.env.pop("QT_QPA_PLATFORM", None)

    def xdo(self, *args, timeout=20):
        out = subprocess.run(["xdotool", *args], env=self.env, timeout=timeout,
                             capture_output=True, text=True)
        return out.stdout.strip()

    def visible_window(self, name, timeout):
        """The id of a visible window with exactly this title, or None when
        none shows within timeout seconds."""
        end = time.time() + timeout
        while time.time() < end:
            ids = self.xdo("search", "--onlyvisible", "--name", f"^{name}$")
            if ids:
                return ids.split()[0]
            time.sleep(0.2)
        return None

    def wait_window(self, name, timeout=20):
        """The id of a visible window with exactly this title."""
        wid = self.visible_window(name, timeout)
        if wid:
            return wid
        self.shot("timeout")
        raise Failure(f"no window '{name}' within {timeout} s")

    def wait_other_window(self, name, known, timeout=20):
        """The id of a visible window with this title that is not in known."""
        end = time.time() + timeout
        while time.time() < end:
            ids = self.xdo("search", "--onlyvisible", "--name", f"^{name}$").split()
            new = [i for i in ids if i not in known]
            if new:
                return new[0]
            time.sleep(0.2)
        self.shot("timeout")
        raise Failure(f"no other window '{name}' within {timeout} s")

    def window_gone(self, name, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            if not self.xdo("search", "--onlyvisible", "--name", f"^{name}$"):
                return
            time.sleep(0.2)
        raise Failure(f"window '{name}' is still open")

    def geometry(self, wid):
        values = dict(line.split("=") for line in
                      self.xdo("getwindowgeometry", "--shell", wid).split())
        return int(values["X"]), int(values["Y"])

    def click(self, x, y, button=1):
        self.xdo("mousemove", str(x), str(y))
        time.sleep(0.1)
        self.xdo("click", str(button))

    def key(self, *keys):
        self.xdo("key", "--delay", "60", *keys)

    def give_focus(self, wid, timeout=10):
        """Gives the visible window wid the keyboard focus and waits until
        the X server has it there. Without a window manager nobody else
        gives or takes it; X then hands the program the focus before any
        key pressed later."""
        end = time.time() + timeout
        while time.time() < end:
            self.xdo("windowfocus", wid)
            if self.xdo("getwindowfocus") == wid:
                return
            time.sleep(0.1)
        self.shot("no-focus")
        raise Failure(f"window {wid} did not get the focus within {timeout} s")

    def key_in(self, wid, key, title, timeout=20):
        """Presses key once in window wid, once it has the focus, and waits
        for a window with this title; its id. A key that is lost fails."""
        self.give_focus(wid)
        self.key(key)
        shown = self.visible_window(title, timeout)
        if shown:
            return shown
        self.shot("timeout")
        raise Failure(f"{key} did not bring up '{title}'")

    def shot(self, label):
        os.makedirs(self.artifacts, exist_ok=True)
        path = os.path.join(self.artifacts, f"{len(self.shots):02d}-{label}.png")
        subprocess.run(["import", "-window", "root", path], env=self.env,
                       check=True, timeout=30)
        self.shots.append(path)
        return Screen(path)

    # --- the program ---
    def in_namespace(self, *command, setup=""):
        """Arguments and environment that run command in a mount namespace
        of its own in which /var/lib/Velmora is the session's data folder;
        setup is shell run there before the command."""
        script = (
            "set -e\n"
            "mount --make-rprivate /\n"
            # Without a mount point of its own, /var/lib becomes writable in
            # this namespace only: an overlay, or else an empty tmpfs.
            "if [ ! -d /var/lib/Velmora ]; then\n"
            "  up=\"$T/overlay\"; mkdir -p \"$up/u\" \"$up/w\"\n"
            "  mount -t overlay overlay -o lowerdir=/var/lib,"
            "upperdir=\"$up/u\",workdir=\"$up/w\" /var/lib ||"
            " mount -t tmpfs tmpfs /var/lib\n"
            "  mkdir -p /var/lib/Velmora\n"
            "fi\n"
            "mount --bind \"$D\" /var/lib/Velmora\n"
            + setup +
            "exec \"$@\"\n")
        env = dict(self.env, T=self.tmp, D=self.data)
        return ["unshare", "-m", "sh", "-c", script, "sh", *command], env

    def check_namespace(self):
        """Fails, with the mount script's own error, where the private mount
        namespace with the session's data folder cannot be set up."""
        args, env = self.in_namespace("true")
        out = subprocess.run(args, env=env, capture_output=True, text=True,
                             timeout=60)
        check(out.returncode == 0,
              f"no private mount namespace with the data folder (exit "
              f"{out.returncode}): {(out.stdout + out.stderr).strip()}")

    def start(self, setup=""):
        """Starts the program in its private mount namespace; setup is shell
        run there before the program."""
        args, env = self.in_namespace(self.program, setup=setup)
        self.log = open(os.path.join(self.tmp, "program.log"), "ab")
        self.proc = subprocess.Popen(args, env=env, stdout=self.log,
                                     stderr=subprocess.STDOUT)

    def wait_exit(self, timeout=20):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.shot("still-running")
            self.proc.kill()
            self.proc.wait()
            raise Failure("the program did not end")

    def welcome_new_player(self, name):
        """Types a new player's name in the welcome dialog and presses Enter."""
        wid = self.wait_window("Kometora - Willkommen")
        x, y = self.geometry(wid)
        time.sleep(0.5)
        self.click(x + 24 + 96, y + 321 + 11)  # the name field
        self.xdo("type", "--delay", "60", name)
        self.key("Return")
        return self.wait_window(f"Kometora  -  {name}")

    def welcome_known_player(self, name):
        wid = self.wait_window("Kometora - Willkommen")
        # the last player is selected
        return self.key_in(wid, "Return", f"Kometora  -  {name}")

    def answer_yes(self):
        """Answers the question that opens "Ja" (Alt+J); its window."""
        question = self.wait_window("Kometora")
        self.give_focus(question)
        self.key("Alt+j")
        return question

    def quit_with_esc(self):
        self.key("Escape")
        self.answer_yes()
        return self.wait_exit()

    # --- what the program left ---
    def users_ini(self):
        path = os.path.join(self.data, "Kometora", "users.ini")
        sections, current = {}, None
        with open(path, encoding="utf-8-sig") as f:
            for line in f:
                line = line.strip()
                if line.startswith("["):
                    current = sections.setdefault(line[1:-1], {})
                elif "=" in line and current is not None:
                    k, v = line.split("=", 1)
                    current[k] = v
        return sections

    def protocol(self, player):
        path = os.path.join(self.data, "Kometora", "Protokolle", player + ".csv")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8-sig") as f:
            rows = [l.rstrip("\r\n").split(";") for l in f if l.strip()]
        header = rows[0]
        return [dict(zip(header, r)) for r in rows[1:]]

    def close(self, failed):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        if failed:
            log = os.path.join(self.tmp, "program.log")
            if os.path.exists(log):
                os.makedirs(self.artifacts, exist_ok=True)
                shutil.copy(log, self.artifacts)
            print(f"screenshots of the failing run: {self.artifacts}")
        else:
            shutil.rmtree(self.artifacts, ignore_errors=True)
        subprocess.run(["rm", "-rf", self.tmp])


def ship_rows(screen):
    """Rows of the ship's exhaust in the left part of the room."""
    points = screen.find(0, 0, screen.w, screen.h, flame, step=2)
    return sorted(y for _, y in points)


def skip_to_end(s, skips, pause, timeout):
    """Fast-forwards a run a minute per skip (Ctrl+Shift+V) until the end
    screen shows its yellow lines, then leaves it with Enter. Each skip
    plays its minute at once, which a slow build takes a while for."""
    for _ in range(skips):
        s.key("ctrl+shift+v")
        time.sleep(pause)
    deadline = time.time() + timeout
    while True:
        time.sleep(1)
        end = s.shot("end")
        text = end.find(px(OFF + 120), px(300), px(OFF + 900), px(350),
                        lambda r, g, b: r > 220 and g > 220 and b < 160)
        if len(text) > 200 or time.time() > deadline:
            break
    check(len(text) > 200, "no end screen")
    s.key("Return")
    time.sleep(1)


def start_screen_checks(s, player):
    screen = s.shot("start")
    # The logo sits at (off + 100, 0) in its own size.
    gold = screen.find(px(OFF + 100), 0, px(OFF + 700), px(120), logo)
    check(len(gold) > 400, f"no logo on the start screen ({len(gold)})")
    # The first two lines (yellow) start at y 150 and 240.
    for top in (150, 240):
        text = screen.find(px(OFF + 180), px(top), px(OFF + 900),
                           px(top + 30), yellow)
        check(len(text) > 80, f"no text line at y {top} ({len(text)})")
    # The footer: white text centred under the block at y 742.
    footer = screen.find(px(OFF + 212), px(742), px(OFF + 812), px(768), white,
                         step=1)
    check(len(footer) > 60, f"no footer ({len(footer)})")
    xs = sorted(x for x, _ in footer)
    lo, hi = xs[len(xs) // 20], xs[-1 - len(xs) // 20]  # a star may lie there
    centre = (lo + hi) / 2
    check(abs(centre - SCREEN_W / 2) < 25, f"footer not centred: {centre}")
    # "Spieler: " plus the name is wider than "Spieler: " alone.
    check(hi - lo > 7 * len("Spieler: " + player), f"footer too short: {hi - lo}")


def scenario_play(s):
    s.start()
    s.welcome_new_player("Anna")
    time.sleep(1)
    start_screen_checks(s, "Anna")
    # Five minutes, chosen in the settings dialog (F2).
    s.key("F2")
    wid = s.wait_window("Kometora - Einstellungen")
    x, y = s.geometry(wid)
    time.sleep(0.5)
    s.click(x + 16 + 140 + 150, y + 168 + 24 + 12)  # the minutes list
    time.sleep(0.5)
    s.key("Home", "Return")
    time.sleep(0.3)
    s.shot("settings")
    s.key("Return")  # OK
    s.window_gone("Kometora - Einstellungen")
    check(s.users_ini()["Anna"].get("Minuten") == "5", "5 minutes not stored")
    time.sleep(0.5)
    s.key("Right")  # "Start Neglect links =>"
    time.sleep(1.0)
    before = ship_rows(s.shot("run"))
    s.xdo("keydown", "Up")
    time.sleep(1.5)
    s.xdo("keyup", "Up")
    after = ship_rows(s.shot("run-up"))
    check(before and after, "ship not found")
    check(after[len(after) // 2] < before[len(before) // 2] - 100,
          f"the ship did not move up: {before[len(before)//2]} -> "
          f"{after[len(after)//2]}")
    skip_to_end(s, 6, 0.3, 60)  # 5 minutes and the 7 closing seconds
    start_screen_checks(s, "Anna")
    check(s.quit_with_esc() == 0, "unclean exit")
    runs = s.protocol("Anna")
    check(len(runs) == 1, f"{len(runs)} protocol lines")
    run = runs[0]
    check(run["Ende"] == "vollständig", run["Ende"])
    check(run["Seite"] == "Neglect links", run["Seite"])
    check(run["Spieldauer (min)"] == "5", run["Spieldauer (min)"])
    player = s.users_ini()["Anna"]
    check(player.get("Seite") == "links", f"Seite={player.get('Seite')}")
    check(player.get("Spiele") == "1", f"Spiele={player.get('Spiele')}")


def scenario_abort(s):
    s.start()
    s.welcome_new_player("Bert")
    time.sleep(0.5)
    abort_a_run(s, "Left", 2)
    start_screen_checks(s, "Bert")
    check(s.quit_with_esc() == 0, "unclean exit")
    runs = s.protocol("Bert")
    check(len(runs) == 1, f"{len(runs)} protocol lines")
    check(runs[0]["Ende"] == "abgebrochen", runs[0]["Ende"])
    check(runs[0]["Seite"] == "Neglect rechts", runs[0]["Seite"])
    check(s.users_ini()["Bert"].get("Spiele") is None, "an abort was counted")


def scenario_sigterm(s):
    # Stopped while the welcome dialog waits: ends cleanly, writes nothing.
    s.start()
    s.wait_window("Kometora - Willkommen")
    s.proc.send_signal(signal.SIGTERM)
    check(s.wait_exit() == 0, "unclean exit after SIGTERM in the welcome")
    check(not os.path.exists(os.path.join(s.data, "Kometora", "users.ini")),
          "the player file was written")
    s.start()
    s.welcome_new_player("Cora")
    time.sleep(0.5)
    s.key("Right")
    time.sleep(1)
    # The terminal it was started from hanging up ends neither program nor run.
    s.proc.send_signal(signal.SIGHUP)
    time.sleep(1)
    check(s.proc.poll() is None, "the program ended on SIGHUP")
    s.proc.send_signal(signal.SIGTERM)
    check(s.wait_exit() == 0, "unclean exit after SIGTERM")
    runs = s.protocol("Cora")
    check(len(runs) == 1, f"{len(runs)} protocol lines")
    check(runs[0]["Ende"] == "abgebrochen", runs[0]["Ende"])
    # Also while the question of Esc holds its own message loop.
    s.start()
    s.welcome_known_player("Cora")
    time.sleep(0.5)
    s.key("Right")
    time.sleep(1)
    s.key("Escape")
    s.wait_window("Kometora")
    s.proc.send_signal(signal.SIGTERM)
    check(s.wait_exit() == 0, "unclean exit after SIGTERM in the question")
    runs = s.protocol("Cora")
    check(len(runs) == 2, f"{len(runs)} protocol lines")
    check(runs[1]["Ende"] == "abgebrochen", runs[1]["Ende"])


# The protocol folder on a tiny tmpfs that a filler has used up.
FULL_PROTOCOL_DISK = (
    "mkdir -p /var/lib/Velmora/Kometora/Protokolle\n"
    "mount -t tmpfs -o size=64k tmpfs /var/lib/Velmora/Kometora/Protokolle\n"
    "cat /dev/zero > /var/lib/Velmora/Kometora/Protokolle/.filler 2>/dev/null"
    " || true\n")
LOST_RUN = "Der Durchgang konnte nicht gespeichert werden:"


def scenario_fulldisk(s):
    # A run that can be stored nowhere is reported in a box once it has
    # been aborted, and on standard error when the program is stopped.
    s.start(setup=FULL_PROTOCOL_DISK)
    s.welcome_new_player("Emil")
    time.sleep(0.5)
    question, _ = abort_a_run(s, "Left", 1.5)
    box = s.wait_other_window("Kometora", [question])
    s.shot("lost-run")
    s.give_focus(box)
    s.key("Return")
    s.window_gone("Kometora")
    s.key("Right")
    time.sleep(1.5)
    s.proc.send_signal(signal.SIGTERM)
    check(s.wait_exit() == 0, "unclean exit after SIGTERM")
    with open(os.path.join(s.tmp, "program.log"), encoding="utf-8",
              errors="replace") as f:
        log = f.read()
    check(log.count(LOST_RUN) == 1, f"standard error: {log!r}")
    check("/Velmora/Kometora/Protokolle/Emil.csv" in log, log)
    check(s.protocol("Emil") == [], "a protocol outside the full disk")


def menu_key(s, downs):
    """Opens the context menu with a right click and picks item number downs."""
    s.click(SCREEN_W // 2, SCREEN_H // 2, button=3)
    time.sleep(0.7)
    screen = s.shot("menu")
    light = screen.find(SCREEN_W // 2, SCREEN_H // 2, SCREEN_W // 2 + 150,
                        SCREEN_H // 2 + 100, lambda r, g, b: min(r, g, b) > 200)
    check(len(light) > 500, "the context menu did not open")
    s.key(*(["Down"] * downs), "Return")
    time.sleep(0.5)


PRINT_DIALOG = "(Drucken|Print)"  # Qt's print dialog, in German or not


def whole_pdf(path):
    """Whether the file is a whole PDF: it ends in %%EOF after a startxref
    that points at its cross-reference table."""
    with open(path, "rb") as f:
        data = f.read()
    end = re.search(rb"startxref\s+(\d+)\s+%%EOF\s*$", data)
    return bool(end) and data[int(end.group(1)):].startswith(b"xref")


def accept_print_dialog(s, timeout=60):
    """With no printer, the print dialog that has just been asked for offers
    a PDF file in the home folder; Enter accepts it. Returns the PDF once it
    is whole and stays as it is."""
    dialog = s.wait_window(PRINT_DIALOG)
    s.shot("print-dialog")
    s.give_focus(dialog)
    s.key("Return")
    end, seen = time.time() + timeout, None
    while time.time() < end:
        pdfs = glob.glob(os.path.join(s.home, "*.pdf"))
        if pdfs and whole_pdf(pdfs[0]):
            now = os.stat(pdfs[0])
            if seen == (now.st_size, now.st_mtime_ns):
                return pdfs[0]
            seen = (now.st_size, now.st_mtime_ns)
        time.sleep(0.2)
    s.shot("no-pdf")
    raise Failure(f"no whole PDF from the print dialog within {timeout} s")


def register_csv_handler(s):
    """A desktop handler for CSV files that notes the path it was given."""
    apps = os.path.join(s.home, ".local/share/applications")
    os.makedirs(apps, exist_ok=True)
    received = os.path.join(s.tmp, "opened.txt")
    handler = os.path.join(s.tmp, "handler.sh")
    with open(handler, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{received}'\n")
    os.chmod(handler, 0o755)
    with open(os.path.join(apps, "kometora-test.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=CSV test\n"
                f"Exec={handler} %f\nMimeType=text/csv;text/plain;\n")
    for mime in ("text/csv", "text/plain"):
        subprocess.run(["xdg-mime", "default", "kometora-test.desktop", mime],
                       env=s.env, check=True)
    return received


def abort_a_run(s, start="Right", seconds=1.0):
    """Starts a run with the key start (Right: "Neglect links", Left:
    "Neglect rechts"), lets it go on for seconds, ends it with Esc and "Ja":
    one protocol line. Returns the question's window and the seconds the
    run went on live."""
    started = time.time()
    s.key(start)
    time.sleep(seconds)
    live = time.time() - started
    s.key("Escape")
    question = s.answer_yes()
    time.sleep(1)
    return question, live


def scenario_menu(s):
    received = register_csv_handler(s)
    s.start()
    s.welcome_new_player("Dora")
    time.sleep(1)
    # "Protokoll öffnen" without runs: the box names the player.
    menu_key(s, 4)
    s.wait_window("Kometora")
    s.shot("no-protocol")
    s.key("Return")
    s.window_gone("Kometora")
    # F2 and F3 open their windows.
    s.key("F2")
    s.wait_window("Kometora - Einstellungen")
    s.key("Escape")
    s.window_gone("Kometora - Einstellungen")
    s.key("F3")
    s.wait_window("Kometora - Verlauf für Dora")
    s.shot("history")
    s.key("Escape")
    s.window_gone("Kometora - Verlauf für Dora")
    # "Klänge" off is stored for the player.
    menu_key(s, 5)
    check(s.users_ini()["Dora"].get("Sound") == "0", "Sound not stored as 0")
    # The about box, after the search test's and the course's groups.
    menu_key(s, 12)
    s.wait_window("Über Kometora")
    s.shot("about")
    s.key("Return")
    s.window_gone("Über Kometora")
    # A run, aborted, so that the protocol exists; then it is opened.
    abort_a_run(s)
    menu_key(s, 4)
    # The handler creates the file before it writes the line: wait for the line.
    opened = ""
    for _ in range(50):
        if os.path.exists(received):
            with open(received) as f:
                opened = f.read()
            if opened.endswith("\n"):
                break
        time.sleep(0.2)
    check(opened.endswith("\n"), "the desktop got no file")
    opened = opened.strip()
    check(opened.endswith("/Kometora/Protokolle/Dora.csv"), opened)
    check(s.quit_with_esc() == 0, "unclean exit")
    # After a restart the switch is still off: switching it again turns it on.
    s.start()
    s.welcome_known_player("Dora")
    time.sleep(1)
    menu_key(s, 5)
    check(s.users_ini()["Dora"].get("Sound") == "1",
          "the menu did not remember that sounds were off")
    check(s.quit_with_esc() == 0, "unclean exit")


def scenario_dialogs(s):
    # A new user's desktop: no program for CSV files anywhere.
    for name in ("XDG_DATA_DIRS", "XDG_CONFIG_DIRS"):
        s.env[name] = os.path.join(s.tmp, "empty-" + name)
        os.makedirs(s.env[name])
    s.start()
    # At first start the name is typed straight away, without a click.
    wid = s.wait_window("Kometora - Willkommen")
    s.give_focus(wid)
    s.xdo("type", "--delay", "60", "Anna")
    s.key("Return")
    s.wait_window("Kometora  -  Anna")
    time.sleep(0.5)
    # A run, aborted, so that the protocol exists.
    abort_a_run(s)
    check(len(s.protocol("Anna")) == 1, "no protocol line")
    # "Protokoll öffnen" with nothing to open it says so.
    menu_key(s, 4)
    s.wait_window("Kometora")
    s.shot("not-opened")
    s.key("Return")
    s.window_gone("Kometora")
    # "Spieler wechseln ...": Enter on the delete question keeps the player.
    menu_key(s, 2)
    wid = s.wait_window("Kometora - Willkommen")
    x, y = s.geometry(wid)
    time.sleep(0.5)
    s.click(x + 353 + 71, y + 129 + 15)  # "Spieler löschen"
    s.wait_window("Kometora")
    s.shot("delete-question")
    s.key("Return")
    s.window_gone("Kometora")
    check("Anna" in s.users_ini(), "Enter deleted the player")
    s.give_focus(wid)
    s.key("Escape")
    s.window_gone("Kometora - Willkommen")
    # A known name typed in other letter case is that player, also while
    # another entry is highlighted.
    menu_key(s, 2)
    wid = s.wait_window("Kometora - Willkommen")
    x, y = s.geometry(wid)
    time.sleep(0.5)
    s.click(x + 24 + 96, y + 321 + 11)  # the name field
    s.xdo("type", "--delay", "60", "Bert")
    s.click(x + 229 + 54, y + 320 + 12)  # "Spieler anlegen"
    time.sleep(0.3)
    s.click(x + 24 + 60, y + 129 + 9)  # the first entry: Anna
    s.click(x + 24 + 96, y + 321 + 11)
    s.xdo("type", "--delay", "60", "BERT")
    s.shot("known-name-typed")
    s.key("Return")
    s.wait_window("Kometora  -  Bert")
    check(s.quit_with_esc() == 0, "unclean exit")
    check("Anna" in s.users_ini(), "the player is gone")
    check(s.users_ini()["Programm"].get("LastUser") == "Bert",
          "the player typed did not start")


def cpu_seconds(pid):
    """User and system time of a process and its children, in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def program_pid(s):
    out = subprocess.run(["pgrep", "-P", str(s.proc.pid)], capture_output=True,
                         text=True).stdout.split()
    return int(out[0]) if out else s.proc.pid


def scenario_idle(s):
    s.start()
    s.welcome_new_player("Emil")
    time.sleep(2)
    pid = program_pid(s)
    c0, t0 = cpu_seconds(pid), time.time()
    time.sleep(10)
    c1, t1 = cpu_seconds(pid), time.time()
    print(f"idle on the start screen: {100 * (c1 - c0) / (t1 - t0):.2f} % "
          f"of a core over {t1 - t0:.1f} s")
    s.quit_with_esc()


def scenario_pace(s):
    s.start()
    s.welcome_new_player("Fritz")
    time.sleep(1)
    _, live = abort_a_run(s, "Right", 60)
    s.quit_with_esc()
    played = int(s.protocol("Fritz")[0]["Gespielt (s)"])
    print(f"live {live:.2f} s, protocol 'Gespielt (s)' {played} s, "
          f"difference {played - live:+.2f} s")
    with open(os.path.join(s.tmp, "program.log"), errors="replace") as f:
        for line in f:
            if line.startswith("frames "):
                frames = int(line.split()[1])
                print(f"frames drawn {frames}: {frames / live:.1f} per "
                      f"second of the run")


SCENARIOS = {"play": scenario_play, "abort": scenario_abort,
             "sigterm": scenario_sigterm, "menu": scenario_menu,
             "dialogs": scenario_dialogs,
             "fulldisk": scenario_fulldisk,
             "idle": scenario_idle, "pace": scenario_pace}


def run_scenario(s, scenario, errors=(Failure,)):
    """Plays scenario(s) and closes the session, which keeps its screenshots
    only when it failed; the exit status of the test."""
    failed = True
    try:
        scenario(s)
        failed = False
    except errors as e:
        print(f"FAILED: {e}")
    finally:
        s.close(failed)
    if not failed:
        print("passed")
    return 1 if failed else 0


def missing_requirements(extra_tools=()):
    """Why an end-to-end test cannot run here (root for the private mount
    namespace, the X and picture tools), or an empty text."""
    if os.geteuid() != 0:
        return "needs root for a private mount namespace"
    for tool in ("Xvfb", "xdotool", "import", "convert", "unshare", *extra_tools):
        if shutil.which(tool) is None:
            return f"{tool} is not installed"
    return ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--program", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    missing = missing_requirements()
    if missing:
        print(f"SKIP: {missing}")
        return 77

    def scenario(s):
        s.check_namespace()
        SCENARIOS[args.scenario](s)
    s = Session(args.program, args.artifacts, args.scenario)
    return run_scenario(s, scenario)


if __name__ == "__main__":
    sys.exit(main())
