#!/bin/sh
# Makes the spreadsheet round trips of original.csv with LibreOffice Calc:
# the protocol opened with the import dialog's default separators (comma,
# semicolon, tab) and saved again as CSV, once as text and once with
# "detect special numbers", and a file that mixes such lines with lines
# appended later in the protocol's own format.
#
# usage: make_fixtures.sh [OUTPUT_FOLDER]   (default: this script's folder)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A private profile, so that nobody's settings change the result.
profile="file://$work/profile"

# CSV filter options: separators 44/59/9 (",", ";", tab), text delimiter 34
# ("), character set 76 (UTF-8), first line 1, no column formats, language
# 1031 (German); import token 8 is "detect special numbers"; export token 7
# quotes every text cell, as Calc's dialog does after such an import.
roundtrip() {  # name, detect special numbers
  cp "$here/original.csv" "$work/$1.csv"
  LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 soffice -env:UserInstallation="$profile" --headless --norestore \
    --infilter="CSV:44/59/9,34,76,1,,1031,false,$2" \
    --convert-to "csv:Text - txt - csv (StarCalc):44,34,76,1,,1031,true,false,true" \
    --outdir "$work/out" "$work/$1.csv" >/dev/null
  mv "$work/out/$1.csv" "$out/$1.csv"
}
roundtrip calc_text false
roundtrip calc_numbers true

# Runs appended later by the program, in its own format.
{ cat "$out/calc_numbers.csv"
  printf '%s\r\n' \
    "16.03.2025;10:00:00;Neglect rechts;10;10:00;600;vollständig;500;2;3;100;1;0;ja;0;0;0;100 %;normal;ja;nein;0;0;0;0" \
    "17.03.2025;11:11:11;Neglect links;10;1:40;100;abgebrochen;42;4;0;20;0;0;ja;0;0;0;100 %;normal;ja;nein;0;0;0;0"
} > "$out/mixed.csv"
