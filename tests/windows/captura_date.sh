#!/usr/bin/env bash
# Starts the program under Xvfb, waits until the person data window is on the screen
# (polling screenshots, up to 30 s) and checks the last screenshot.
#   captura_date.sh <talvenor> <screenshot.png>
set -euo pipefail
program=$1
captura=$2
rm -f "$captura"
# The program's register and settings go to a folder of this run, not the user's.
lucru=$(mktemp -d)
trap 'rm -rf "$lucru"' EXIT
export XDG_DATA_HOME="$lucru/date" XDG_CONFIG_HOME="$lucru/config"

# The person data window (563 x 412 px, centred) covers a point that the splash
# (492 x 288 px) does not: 270 px left of the centre.
# A display number picked at random: other test runs on this machine start virtual screens too.
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" bash -c '
  # The program draws on the virtual screen whatever platform the caller chose for Qt.
  QT_QPA_PLATFORM=xcb "$1" & pid=$!
  for _ in $(seq 60); do
    sleep 0.5
    kill -0 $pid || { echo "the program ended before the screenshot" >&2; exit 1; }
    import -window root "$2" 2>/dev/null || continue
    punct=$(convert "$2" -format "%[pixel:p{370,512}]" info:)
    case "$punct" in *black*|"srgb(0,0,0)"|"gray(0)") ;; *) break ;; esac
  done
  kill $pid
  wait $pid 2>/dev/null || true
' captura "$program" "$captura"

test -s "$captura" || { echo "no screenshot" >&2; exit 1; }
# Not blank: the screen has contrast.
abatere=$(convert "$captura" -colorspace Gray -format '%[fx:standard_deviation]' info:)
awk -v a="$abatere" 'BEGIN { exit !(a > 0.05) }' || { echo "blank screenshot ($abatere)" >&2; exit 1; }
punct=$(convert "$captura" -format '%[pixel:p{370,512}]' info:)
case "$punct" in
  *"black"*|"srgb(0,0,0)"|"gray(0)") echo "no person data window at 370,512 ($punct)" >&2; exit 1 ;;
esac
echo "screenshot $captura: contrast $abatere, window pixel $punct"
