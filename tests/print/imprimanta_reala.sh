#!/usr/bin/env bash
# A completed sheet printed on a real CUPS printer: the cups-pdf virtual printer, made the
# default, writes every page it receives into a PDF file.
#   imprimanta_reala.sh TIPARESTE_IMPLICIT GRILA RESA.DAT RASPUNSURI.json [TIPARESTE_DIN_PROGRAM]
# With the last argument the sheet is printed from the running program, through its print
# button (from memory: no file is left in its current folder); then the same sheet, which
# the driver writes afterwards as fisa.rtf, is printed again by
# TIPARESTE_IMPLICIT, which reports how many pages it sent, and both PDF files must have
# exactly that many. Without it, a sheet made by grila fisa is printed by TIPARESTE_IMPLICIT.
# Runs its own CUPS scheduler, with its configuration, spool, state, logs and socket in a
# temporary folder, and points the clients at it through CUPS_SERVER: the machine's own
# CUPS configuration, queues and default printer are never touched. The PDF files land in
# cups-pdf's output folder and are removed again. Every wait is bounded.
set -euo pipefail
tipareste=$1 grila=$2 resa=$3 raspunsuri=$4 program=${5:-}
coada=PDF
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

lucru=$(mktemp -d)
cupsd_pornit=
iesire_creata=
curata() {
  if [ -n "$cupsd_pornit" ]; then
    kill "$cupsd_pornit" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$cupsd_pornit" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$cupsd_pornit" 2>/dev/null || true
  fi
  [ -z "$iesire_creata" ] || rmdir "$iesire_creata" 2>/dev/null || true
  rm -rf "$lucru"
}
trap curata EXIT

for unealta in /usr/sbin/cupsd lpadmin lpstat pdfinfo; do
  command -v "$unealta" >/dev/null || { echo "missing $unealta (scripts/packages.txt lists cups and poppler-utils)"; exit 1; }
done
[ -e /usr/lib/cups/backend/cups-pdf ] || { echo "missing the cups-pdf backend (printer-driver-cups-pdf)"; exit 1; }
[ -e "$ppd" ] || { echo "missing $ppd (printer-driver-cups-pdf)"; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
  # cups-pdf is a backend that only the superuser may run (mode 0700).
  echo "the cups-pdf backend runs only under root: skipped"
  exit 77
fi

# The scheduler's own tree. Its filters run as the lp user, which must reach the spool.
chmod 755 "$lucru"
mkdir -p "$lucru/etc" "$lucru/cache" "$lucru/stare" "$lucru/jurnal" "$lucru/spool/tmp"
export CUPS_SERVER="$lucru/cups.sock"
cat >"$lucru/etc/cups-files.conf" <<CONF
ServerRoot $lucru/etc
StateDir $lucru/stare
CacheDir $lucru/cache
RequestRoot $lucru/spool
TempDir $lucru/spool/tmp
AccessLog $lucru/jurnal/access_log
ErrorLog $lucru/jurnal/error_log
PageLog $lucru/jurnal/page_log
Printcap $lucru/printcap
SystemGroup root
CONF
cat >"$lucru/etc/cupsd.conf" <<CONF
Listen $CUPS_SERVER
Browsing Off
BrowseLocalProtocols none
WebInterface No
LogLevel info
DefaultPolicy default
<Policy default>
  <Limit All>
    Order allow,deny
  </Limit>
</Policy>
CONF
# A default printer chosen by the user's or the machine's lpoptions or by the environment
# would hide the scheduler's own default.
unset LPDEST PRINTER
export HOME="$lucru/acasa"
mkdir -p "$HOME"

planificator_activ() { lpstat -r 2>/dev/null | grep -q 'is running' && ! lpstat -r 2>/dev/null | grep -q 'not running'; }

/usr/sbin/cupsd -f -c "$lucru/etc/cupsd.conf" -s "$lucru/etc/cups-files.conf" >"$lucru/cupsd.log" 2>&1 &
cupsd_pornit=$!
for _ in $(seq 1 100); do
  planificator_activ && break
  kill -0 "$cupsd_pornit" 2>/dev/null || break
  sleep 0.2
done
planificator_activ || {
  echo "cupsd did not start"; cat "$lucru/cupsd.log" "$lucru/jurnal/error_log" 2>/dev/null; exit 1; }

# lpadmin warns that printer drivers are deprecated; its messages are shown only on failure.
lpadmin -p "$coada" -v cups-pdf:/ -E -P "$ppd" -o TitlePref=1 -o Label=0 2>"$lucru/lpadmin.err" || {
  echo "lpadmin failed"; cat "$lucru/lpadmin.err"; exit 1; }
lpadmin -d "$coada"
[ "$(lpstat -d | sed 's/.*: *//')" = "$coada" ] || { echo "the PDF queue is not the default"; lpstat -d; exit 1; }

# Where cups-pdf puts the files of this user.
# cups-pdf reads its own configuration and knows the user's home from the password file.
acasa=$(getent passwd "$(id -un)" | cut -d: -f6)
iesire=$(awk '$1 == "Out" {print $2}' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
iesire=${iesire:-/var/spool/cups-pdf/\$\{USER\}}
iesire=${iesire//\$\{HOME\}/$acasa}
iesire=${iesire//\$\{USER\}/$(id -un)}
if [ ! -d "$iesire" ]; then
  mkdir -p "$iesire"
  iesire_creata=$iesire
fi

# Waits for a PDF newer than the marker that is complete, and prints its path. cups-pdf
# writes the file while the job runs and pdfinfo happily reads a truncated one, so complete
# means: no job left in the queue, the file ends in %%EOF, and its size has not changed for
# a second.
asteapta_pdf() {
  local marcaj=$1 fisier marime anterior="" stabil=0
  for _ in $(seq 1 600); do
    fisier=$(find "$iesire" -maxdepth 1 -name '*.pdf' -newer "$marcaj" -printf '%T@ %p\n' 2>/dev/null |
             sort -n | tail -n 1 | cut -d' ' -f2-)
    if [ -n "$fisier" ] && [ -z "$(lpstat -o "$coada" 2>/dev/null)" ] &&
       tail -c 64 "$fisier" 2>/dev/null | grep -q '%%EOF' && pdfinfo "$fisier" >/dev/null 2>&1; then
      marime=$(stat -c %s "$fisier" 2>/dev/null || echo 0)
      if [ "$marime" = "$anterior" ]; then stabil=$((stabil + 1)); else stabil=0; fi
      anterior=$marime
      if [ "$stabil" -ge 5 ]; then
        echo "$fisier"
        return 0
      fi
    else
      anterior=""
      stabil=0
    fi
    sleep 0.2
  done
  echo "no PDF arrived in $iesire" >&2
  lpstat -o >&2 || true
  return 1
}

pagini_pdf() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }

# Prints the sheet file with TIPARESTE_IMPLICIT and checks the PDF against what it sent.
tipareste_si_verifica() {
  local rtf=$1 raport imprimanta pdf primite
  touch "$lucru/marcaj"
  sleep 1  # file times in whole seconds on some file systems
  raport=$(timeout 60 "$tipareste" "$rtf" 2>"$lucru/tipareste.err") || {
    echo "printing failed"; cat "$lucru/tipareste.err"; exit 1; }
  read -r imprimanta trimise <<<"$raport"
  [ "$imprimanta" = "$coada" ] || { echo "printed on '$imprimanta', not on the default $coada"; exit 1; }
  pdf=$(asteapta_pdf "$lucru/marcaj")
  primite=$(pagini_pdf "$pdf")
  echo "tipareste_implicit: sent $trimise pages to $imprimanta, $pdf has $primite"
  [ "$trimise" -gt 1 ] || { echo "expected a sheet of several pages"; exit 1; }
  [ "$primite" = "$trimise" ] || { echo "the printer received $primite of $trimise pages"; exit 1; }
  rm -f "$pdf"
}

if [ -z "$program" ]; then
  "$grila" fisa "$resa" "$raspunsuri" "$lucru/fisa.rtf" --separator ,
  tipareste_si_verifica "$lucru/fisa.rtf"
  exit 0
fi

mkdir "$lucru/program"
touch "$lucru/marcaj"
sleep 1
imprimanta=$(cd "$lucru/program" && QT_QPA_PLATFORM=offscreen timeout 60 "$program" "$resa" 2>"$lucru/program.err") || {
  echo "printing from the program failed"; cat "$lucru/program.err"; exit 1; }
[ "$imprimanta" = "$coada" ] || { echo "the program printed on '$imprimanta', not on the default $coada"; exit 1; }
[ ! -e "$lucru/program/temp.rtf" ] || { echo "the program left temp.rtf in its current folder"; exit 1; }
[ -s "$lucru/program/fisa.rtf" ] || { echo "the driver wrote no fisa.rtf"; exit 1; }
pdf_program=$(asteapta_pdf "$lucru/marcaj")
pagini_program=$(pagini_pdf "$pdf_program")
mv "$pdf_program" "$lucru/program.pdf"
echo "print button: $pagini_program pages arrived"

tipareste_si_verifica "$lucru/program/fisa.rtf"
[ "$pagini_program" = "$trimise" ] || {
  echo "the print button's PDF has $pagini_program pages, the sheet has $trimise"; exit 1; }
