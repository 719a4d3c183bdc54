#!/usr/bin/env bash
# The program as a screen reader sees it over AT-SPI: a virtual X screen, a D-Bus session of
# its own with the accessibility bus started on demand, and lector_ecran.py reading it.
#   lector_ecran.sh <talvenor> <lector_ecran.py>
# Debian's own python3 reads AT-SPI (python3-pyatspi), whatever python3 comes first on PATH.
# Everything started here ends with it: the program (killed by the reader), the session
# bus and the accessibility bus (ended by dbus-run-session), the X server (by xvfb-run).
set -euo pipefail
program=$1
cititor=$2
lucru=$(mktemp -d)
trap 'rm -rf "$lucru"' EXIT
# The program's register and settings, and the buses' runtime folder, belong to this run.
export XDG_DATA_HOME="$lucru/date" XDG_CONFIG_HOME="$lucru/config" XDG_RUNTIME_DIR="$lucru/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# No keyring is started: the register (sealed, its key in the keyring) stays off for this run.
mkdir -p "$XDG_CONFIG_HOME/talvenor"
printf '[registru]\nactiv=false\n' > "$XDG_CONFIG_HOME/talvenor/talvenor.conf"
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# A display number of its own, picked at random: tests of other builds on this machine start
# virtual screens too, and xvfb-run -a alone starts them all at the same number.
timeout -k 5 150 xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" \
  dbus-run-session -- /usr/bin/python3 "$cititor" "$program"
