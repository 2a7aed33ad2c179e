#!/usr/bin/env python3
"""Fails when a test skipped that tests/known-skips.txt does not allow to
skip where it ran. CTest counts a skip (exit 77, GTEST_SKIP) as no failure;
`make test` runs this over CTest's JUnit report, so that a test which could
not do its check is seen.

usage: check_skips.py WHERE JUNIT_FILE...   (WHERE: linux, asan or windows)
"""

import fnmatch
import os
import sys
import xml.etree.ElementTree as ElementTree

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                     "known-skips.txt")


def known_skips(where):
    """The name patterns of the table's rows that may skip at where."""
    patterns = []
    with open(TABLE, encoding="utf-8") as table:
        for line in table:
            fields = line.split(None, 2)
            if not fields or fields[0].startswith("#"):
                continue
            if len(fields) < 3:
                sys.exit(f"{TABLE}: a row needs a test, a place and a reason: {line!r}")
            if where in fields[1].split(","):
                patterns.append(fields[0])
    return patterns


def skipped_tests(report):
    """The names of the tests that a JUnit report of CTest shows as not run."""
    cases = ElementTree.parse(report).getroot().iter("testcase")
    return [case.get("name") for case in cases
            if case.find("skipped") is not None or case.get("status") == "notrun"]


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    where, reports = argv[1], argv[2:]
    allowed = known_skips(where)
    unexpected = []
    for report in reports:
        for name in skipped_tests(report):
            if any(fnmatch.fnmatchcase(name, pattern) for pattern in allowed):
                print(f"known skip ({where}): {name}")
            else:
                unexpected.append(name)
    for name in unexpected:
        print(f"FAILED: {name} skipped; a test that cannot do its check fails "
              f"unless tests/known-skips.txt lists it for {where}")
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
