#!/usr/bin/env python3
"""The search test in the built program, as a therapist and a patient take
it: opened by its key, the targets of the left half clicked with xdotool at
the places `kometora-score --sheet` names, one misclick and one revisit,
"Fertig", the result printed to a PDF file through the print dialog, and
the stored line and `kometora-score` on the detail file checked against the
measures expected of those clicks.

It uses the session of tests/mainwindow/e2e_program.py (a private X server
and data folder in a mount namespace of its own; root).

usage: e2e_search_test.py --program PATH --score PATH --artifacts DIR
"""

import argparse
import glob
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "mainwindow"))
import e2e_program as e2e  # noqa: E402
from e2e_program import check  # noqa: E402

PLAYER = "Suse"
TEST_KEY = "F5"                # "Suchtest ..." in the main window
SHEET_W, SHEET_H = 2970, 2100  # sheet units
SHEET_BACK = (0x0C, 0x14, 0x28)  # the sheet on the screen
PAPER_MARK = (0x10, 0x30, 0xB0)  # rings of found targets on paper
PAPER_MISSED = (0xE0, 0x30, 0x20)


def near(colour, tolerance):
    return lambda r, g, b: all(abs(v - c) <= tolerance
                               for v, c in zip((r, g, b), colour))


def sheet_symbols(score, code):
    out = subprocess.run([score, "--sheet", code], check=True,
                         capture_output=True, text=True).stdout
    symbols = []
    for line in out.splitlines():
        parts = line.split(";")
        if len(parts) == 5 and parts[0] == "Symbol" and parts[1].isdigit():
            symbols.append((parts[2], int(parts[3]), int(parts[4])))
    check(len(symbols) == 192, f"{len(symbols)} symbols from kometora-score")
    return symbols


def xcal_of(symbols):
    """Each target's xcal over all targets, after Rorden & Karnath 2010."""
    xs = [x for kind, x, _ in symbols if kind == "Komet"]
    lo, hi = min(xs), max(xs)
    return {i: (x - lo) / (hi - lo) for i, (kind, x, _) in enumerate(symbols)
            if kind == "Komet"}


def sheet_box(screen):
    """The sheet's pixels on the screen: left, top, scale (pixels per unit)."""
    points = screen.find(0, 0, screen.w, screen.h, near(SHEET_BACK, 3), step=2)
    check(len(points) > 1000, "the sheet is not on the screen")
    xs = sorted(x for x, _ in points)
    ys = sorted(y for _, y in points)
    left, right, top, bottom = xs[0], xs[-1], ys[0], ys[-1]
    scale = (right - left + 2) / SHEET_W
    check(abs((bottom - top + 2) / scale - SHEET_H) < 20,
          f"the sheet is not 297:210: {right - left}x{bottom - top}")
    return left, top, scale


def read_summary(data):
    files = glob.glob(os.path.join(data, "**", "Suchtests", PLAYER + ".csv"),
                      recursive=True)
    check(len(files) == 1, f"summary files: {files}")
    with open(files[0], encoding="utf-8-sig", newline="") as f:
        rows = [line.rstrip("\r\n").split(";") for line in f if line.strip()]
    return files[0], [dict(zip(rows[0], r)) for r in rows[1:]]


def number(text):
    return float(text.replace(",", "."))


def check_page(pdf, tmp):
    """The printed result: rings of found targets on the left half of the
    sheet, rings of missed ones on the right."""
    subprocess.run(["pdftoppm", "-r", "50", "-singlefile", pdf,
                    os.path.join(tmp, "page")], check=True)
    page = e2e.Screen(os.path.join(tmp, "page.ppm"))
    check(page.w > page.h, "the page is not landscape")
    half = page.w * 7 // 20  # the middle of the sheet, left of the figures
    found = [len(page.find(x0, 0, x1, page.h, near(PAPER_MARK, 40), step=1))
             for x0, x1 in ((0, half), (half, page.w * 7 // 10))]
    missed = [len(page.find(x0, 0, x1, page.h, near(PAPER_MISSED, 40), step=1))
              for x0, x1 in ((0, half), (half, page.w * 7 // 10))]
    print(f"printed page {page.w}x{page.h}: found rings {found}, "
          f"missed rings {missed}")
    check(found[0] > 300 and found[0] > 5 * found[1], "no found rings on the left")
    check(missed[1] > 150 and missed[1] > 5 * missed[0],
          "no missed rings on the right")


def print_result(s, print_button):
    """Drucken."""
    s.click(*print_button)
    return e2e.accept_print_dialog(s)


def scenario(s, score):
    s.env["CUPS_SERVER"] = os.path.join(s.tmp, "no-printing-system")
    s.start()
    s.welcome_new_player(PLAYER)
    time.sleep(1)
    s.key(TEST_KEY)
    wid = s.wait_window("Kometora - Suchtest, Bogen .*")
    code = s.xdo("getwindowname", wid).rsplit(" ", 1)[-1]
    symbols = sheet_symbols(score, code)
    xcal = xcal_of(symbols)
    time.sleep(0.5)
    s.shot("instruction")
    s.key("Return")
    time.sleep(1)
    left, top, scale = sheet_box(s.shot("sheet"))

    def at(i):
        _, x, y = symbols[i]
        return int(round(left + x * scale)), int(round(top + (SHEET_H - y) * scale))

    found = sorted((i for i in xcal if xcal[i] <= 0.5),
                   key=lambda i: (symbols[i][1], -symbols[i][2]))
    check(len(found) == 32, f"{len(found)} targets in the left half")
    for i in found[:10]:
        s.click(*at(i))
    distractor = next(i for i, (kind, _, _) in enumerate(symbols) if kind != "Komet")
    s.click(*at(distractor))   # the misclick
    s.click(*at(found[0]))     # the revisit, later
    for i in found[10:]:
        s.click(*at(i))
    time.sleep(0.5)
    s.shot("found")
    # "Fertig" at the bottom centre.
    unit = round(min(e2e.SCREEN_W, e2e.SCREEN_H) / 40)
    s.click(e2e.SCREEN_W // 2, e2e.SCREEN_H - int(unit * 0.6) - int(unit * 2.4) // 2)
    time.sleep(1.5)
    result = s.shot("result")
    path = result.find(0, 0, e2e.SCREEN_W, e2e.SCREEN_H,
                       near((0x40, 0xC8, 0xFF), 60), step=2)
    check(len(path) > 200, f"no path on the result view ({len(path)})")
    button_w, button_h, gap = int(unit * 8), int(unit * 2.2), int(unit * 0.6)
    pdf = print_result(s, (e2e.SCREEN_W // 2 - gap // 2 - button_w // 2,
                           e2e.SCREEN_H - gap - button_h // 2))
    check_page(pdf, s.tmp)
    s.xdo("windowfocus", wid)
    s.key("Return")  # closes the result
    s.window_gone("Kometora - Suchtest, Bogen .*")
    check(s.quit_with_esc() == 0, "unclean exit")

    expected_coc = 2 * (sum(xcal[i] for i in found) / len(found)
                        - sum(xcal.values()) / len(xcal))
    summary, rows = read_summary(s.data)
    check(len(rows) == 1, f"{len(rows)} lines in the summary")
    row = rows[0]
    print(f"stored: {row}")
    check(row["Art"] == "Bildschirm", row["Art"])
    check(row["Bogen"] == code, f"sheet {row['Bogen']} != {code}")
    for column, value in (("Gefunden links", "32"), ("Gefunden rechts", "0"),
                          ("Fehlklicks", "1"), ("Erneut markiert", "1")):
        check(row[column] == value, f"{column}: {row[column]} != {value}")
    check(abs(number(row["CoC horizontal"]) - expected_coc) < 1e-3,
          f"CoC {row['CoC horizontal']} != {expected_coc:.4f}")
    detail = os.path.join(os.path.dirname(summary), PLAYER, row["Detaildatei"])
    out = subprocess.run([score, detail], check=True, capture_output=True,
                         text=True).stdout
    measures = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    for key, value in (("found_left", "32"), ("found_right", "0"),
                       ("misclicks", "1"), ("revisits", "1"),
                       ("revisits_immediate", "0"), ("sheet", code)):
        check(measures.get(key) == value, f"{key}={measures.get(key)} != {value}")
    check(abs(float(measures["coc_x"]) - expected_coc) < 1e-3,
          f"coc_x={measures['coc_x']} != {expected_coc:.4f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--score", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    missing = e2e.missing_requirements(("pdftoppm",))
    if missing:
        print(f"SKIP: {missing}")
        return 77
    s = e2e.Session(args.program, args.artifacts, "search")
    return e2e.run_scenario(s, lambda session: scenario(session, args.score))


if __name__ == "__main__":
    sys.exit(main())
