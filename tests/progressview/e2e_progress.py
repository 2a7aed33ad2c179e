#!/usr/bin/env python3
"""The course of therapy in the built program, as a therapist uses it, on a
laptop's screen (1366x768, scale 1) and on a full-HD screen at scale 1.5: a
made-up ward written by kometora-make-ward, "Übersicht" opened with F9 in
the welcome dialog and again in the game, "Fortschritt" opened from it for a
patient with months of runs and several tests, both windows checked to lie
on the screen with their charts and table inside, and the report printed to
a PDF file through the print dialog and checked page by page.

It uses the session of tests/mainwindow/e2e_program.py (a private X server
and data folder in a mount namespace of its own; root).

usage: e2e_progress.py --program PATH --make-ward PATH --artifacts DIR
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "mainwindow"))
import e2e_program as e2e  # noqa: E402
from e2e_program import check  # noqa: E402

PATIENT = "Anna Berger"        # the ward's patient with the longest course
SCREENS = ((1366, 768, "1"), (1920, 1080, "1.5"))
BAND = (0xBF, 0xE0, 0xC8)      # the reference band of the CoC chart
LEFT = (0x30, 0x80, 0xC0)      # bars of the left side
RIGHT = (0xE0, 0x80, 0x30)
LINE = (0x10, 0x30, 0xB0)      # the measures over the date, and found rings
MISSED = (0xE0, 0x30, 0x20)    # missed targets on the sheets
TABLE_TEXT = (0x00, 0x00, 0x00)


def near(colour, tolerance):
    return lambda r, g, b: all(abs(v - c) <= tolerance
                               for v, c in zip((r, g, b), colour))


def window_box(s, wid):
    """The window's left, top, right and bottom on the screen."""
    values = dict(line.split("=") for line in
                  s.xdo("getwindowgeometry", "--shell", wid).split())
    x, y = int(values["X"]), int(values["Y"])
    return x, y, x + int(values["WIDTH"]), y + int(values["HEIGHT"])


def check_on_screen(box, name):
    left, top, right, bottom = box
    check(left >= 0 and top >= 0 and right <= e2e.SCREEN_W and bottom <= e2e.SCREEN_H,
          f"{name} leaves the screen: {box}")


def count(screen, box, colour, tolerance, step=2):
    return len(screen.find(*box, near(colour, tolerance), step=step))


def keep_picture(s, box, name):
    """KOMETORA_KEEP_PICTURES=FOLDER keeps the window as a picture there (the
    README's), from the laptop's screen."""
    folder = os.environ.get("KOMETORA_KEEP_PICTURES")
    if not folder or e2e.SCREEN_W != 1366:
        return
    left, top, right, bottom = box
    subprocess.run(["convert", s.shots[-1], "-crop",
                    f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                    os.path.join(folder, name)], check=True)


def text_lines(screen, box, colour, tolerance):
    """The lines of text in box: runs of pixel rows that hold the colour,
    apart by more than three rows."""
    rows = sorted({y for _, y in screen.find(*box, near(colour, tolerance), step=1)})
    return sum(1 for i, y in enumerate(rows) if i == 0 or y - rows[i - 1] > 3)


def shot_until(s, label, seen, timeout=20):
    """Screenshots until seen(screen) holds; the last one once timeout
    seconds have passed. The windows read and draw after they show."""
    end = time.time() + timeout
    screen = s.shot(label)
    while not seen(screen) and time.time() < end:
        screen = s.shot(label)
    return screen


def check_overview(s, wid, label):
    box = window_box(s, wid)
    check_on_screen(box, "Übersicht")
    # The names of the ward's five patients, one a row, down the table's
    # first column: below the name field and the column headers (the top
    # tenth of the window) and above the buttons (its last fifth); the
    # first column lies within the window's left tenth.
    left, top, right, bottom = box
    width, height = right - left, bottom - top
    names = (left + width // 100, top + height // 10,
             left + width // 10, top + height * 4 // 5)
    screen = shot_until(s, label, lambda shown: text_lines(shown, names, TABLE_TEXT, 40) == 5)
    keep_picture(s, box, "overview.png")
    lines = text_lines(screen, names, TABLE_TEXT, 40)
    print(f"{label}: window {box}, {lines} lines of names")
    check(lines == 5, f"not the five patients' rows in the overview: {lines}")


def check_progress(s, wid):
    box = window_box(s, wid)
    check_on_screen(box, "Fortschritt")
    least = {"band": 100, "left": 100, "line": 20, "missed": 3}

    def counts(screen):
        return {name: count(screen, box, colour, tolerance)
                for name, colour, tolerance in (("band", BAND, 12), ("left", LEFT, 12),
                                                ("right", RIGHT, 12), ("line", LINE, 12),
                                                ("missed", MISSED, 40))}
    screen = shot_until(s, "fortschritt", lambda shown: all(
        counts(shown)[name] >= n for name, n in least.items()))
    keep_picture(s, box, "progress.png")
    found = counts(screen)
    print(f"Fortschritt: window {box}, {found}")
    for name, n in least.items():
        check(found[name] >= n, f"no {name} in the course's charts")


def print_report(s):
    """Bericht drucken (Alt+D)."""
    s.key("alt+d")
    return e2e.accept_print_dialog(s)


def check_report(pdf, tmp):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    check(re.search(r"^Pages:\s+2$", info, re.M), f"not two pages: {info}")
    check("(A4)" in info, f"not A4: {info}")
    for page, texts in ((1, ("Therapieverlauf von " + PATIENT, "Letzte 4 Wochen",
                             "gedruckt am", "Suchtests im Zeitraum",
                             "Erster und letzter Suchtest")),
                        (2, ("Trainingsminuten je Kalenderwoche",
                             "Asteroiden ausgewichen je Durchgang",
                             "Punkte pro Spielminute"))):
        text = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), pdf, "-"],
                              capture_output=True, text=True).stdout
        for expected in texts:
            check(expected in text, f"page {page} lacks '{expected}'")
        base = os.path.join(tmp, f"report-{page}")
        subprocess.run(["pdftoppm", "-r", "50", "-f", str(page), "-l", str(page),
                        "-singlefile", pdf, base], check=True)
        picture = e2e.Screen(base + ".ppm")
        check(picture.h > picture.w, "the report is not portrait")
        edge = picture.w * 12 // 210  # 12 mm of the 15 mm margin
        inner = (edge, edge, picture.w - edge, picture.h - edge)
        ink = len(picture.find(0, 0, picture.w, picture.h,
                               lambda r, g, b: min(r, g, b) < 230, step=1))
        inside = len(picture.find(*inner, lambda r, g, b: min(r, g, b) < 230, step=1))
        print(f"report page {page}: {picture.w}x{picture.h}, ink {ink}, in the margin "
              f"{ink - inside}")
        check(ink > 2000 and ink == inside, f"page {page} runs into its margin")
        check(len(picture.find(*inner, near(LEFT, 30), step=1)) > 30,
              f"no chart of the sides on page {page}")


def scenario(s, make_ward, scale):
    s.check_namespace()
    ward = os.path.join(s.data, "Kometora")
    subprocess.run([make_ward, ward], check=True, capture_output=True)
    s.env["CUPS_SERVER"] = os.path.join(s.tmp, "no-printing-system")
    s.env["QT_SCALE_FACTOR"] = scale
    s.start()
    welcome = s.wait_window("Kometora - Willkommen")
    overview = s.key_in(welcome, "F9", "Kometora - Übersicht")
    check_overview(s, overview, "uebersicht-willkommen")
    s.key("Escape")
    s.window_gone("Kometora - Übersicht")
    # the last player, preselected
    game = s.key_in(welcome, "Return", f"Kometora  -  {PATIENT}")
    overview = s.key_in(game, "F9", "Kometora - Übersicht")
    s.give_focus(overview)
    s.xdo("type", "--delay", "60", "anna")
    s.key("Tab", "Return")  # the one row left, opened from the keyboard
    progress = s.wait_window(f"Kometora - Fortschritt von {PATIENT}")
    check_progress(s, progress)
    check_report(print_report(s), s.tmp)
    s.give_focus(progress)
    s.key("Escape")
    s.window_gone(f"Kometora - Fortschritt von {PATIENT}")
    s.key("Escape")
    s.window_gone("Kometora - Übersicht")
    # Without a window manager nobody gives the focus back.
    question = s.key_in(game, "Escape", "Kometora")
    s.give_focus(question)
    s.key("Alt+j")  # "Ja"
    check(s.wait_exit() == 0, "unclean exit")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--make-ward", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    missing = e2e.missing_requirements(("pdftoppm", "pdftotext", "pdfinfo"))
    if missing:
        print(f"SKIP: {missing}")
        return 77
    status = 0
    for width, height, scale in SCREENS:
        print(f"--- {width}x{height} at scale {scale}")
        e2e.SCREEN_W, e2e.SCREEN_H = width, height
        s = e2e.Session(args.program, args.artifacts, f"progress-{width}x{height}")
        status |= e2e.run_scenario(s, lambda session: scenario(session, args.make_ward, scale))
    return status


if __name__ == "__main__":
    sys.exit(main())
