#!/bin/sh
# Runs a command on an X server of its own, so that windows and dialogs meet
# a real window system: Xvfb with one screen of the size given, Qt on xcb.
# usage: with_xvfb.sh WIDTHxHEIGHT COMMAND [ARGS...]
# Exits 77 (skipped) where Xvfb is not installed.
set -u
size="$1"
shift
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: Xvfb is not installed"; exit 77; }

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
# Xvfb picks a free display itself and writes its number to the pipe.
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$folder/display" \
  >/dev/null 2>&1 &
server=$!
read -r number <"$folder/display"
if [ -z "$number" ]; then
  echo "Xvfb did not start" >&2
  exit 1
fi

DISPLAY=":$number" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$folder" "$@"
status=$?
kill "$server"
wait "$server" 2>/dev/null
exit "$status"
