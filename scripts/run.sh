#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it with the shipped resa.dat
# beside it (build/bin/talvenor and build/bin/resa.dat).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target talvenor talvenor_resa
program="$build/bin/talvenor"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<MESAJ
The program is built, but this machine has no display to show its windows on.
Run it on a virtual screen (Xvfb):

  xvfb-run -a -s "-screen 0 1280x1024x24" $program

and to see what it shows, take a screenshot of that screen after the splash:

  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c \\
    '$program & sleep 4; import -window root talvenor.png; kill \$!'
MESAJ
  exit 1
fi
exec "$program" "$@"
