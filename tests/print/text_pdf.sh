#!/usr/bin/env bash
# The text of a sheet printed to PDF through grila pdf: names, labels, the summary table
# with its box-drawing characters, and every page of the sheet.
#   text_pdf.sh GRILA RESA.DAT RASPUNSURI.json
set -euo pipefail
grila=$1 resa=$2 raspunsuri=$3
lucru=$(mktemp -d)
trap 'rm -rf "$lucru"' EXIT

"$grila" fisa "$resa" "$raspunsuri" "$lucru/fisa.rtf" --separator , 
"$grila" pdf "$lucru/fisa.rtf" "$lucru/fisa.pdf" 2>/dev/null
[ ! -e "$lucru/fisa.pdf.tmp" ] || { echo "the temporary PDF was left behind"; exit 1; }
pdftotext -layout "$lucru/fisa.pdf" "$lucru/fisa.txt"

esec=0
contine() {
  if ! grep -qF -- "$1" "$lucru/fisa.txt"; then
    echo "missing from the PDF text: $1"
    esec=1
  fi
}
contine "TALVENOR"
contine "Nume si prenume: Popescu Ion"
contine "Functia si locul de munca: asistent social"
contine "Semnatura,"
contine "A. AUTONOMIE PERSONALA"
contine "x Singur, fara dificultate"
contine "Grad de integrare H: 63,64%"
contine "Situatia Centralizata:"
# Border rows hold no spaces, so they come out of the PDF exactly.
contine "┌───────────┬────────┬────────┬────────┬────────┬────────┬────────┬────────┬────────┐"
contine "├───────────┼────────┼────────┼────────┼────────┼────────┼────────┼────────┼────────┤"
contine "└───────────┴────────┴────────┴────────┴────────┴────────┴────────┴────────┴────────┘"
contine "│   ARIA    │   A.   │   B.   │   C.   │   D.   │   E.   │   F.   │   G.   │   H.   │"
contine "│ INTEGRARE │"
if grep -q '[│─].*?' "$lucru/fisa.txt"; then
  echo "a Unicode fallback character was printed in the table"
  esec=1
fi

# Every word of the sheet lies inside the margins: left 1000 twips (50 pt), top, right and
# bottom 500 twips (25 pt) from the edges of the A4 page (595.28 x 841.89 pt). Below them,
# in the bottom margin, only the page's foot line, within the left and right margins.
pdftotext -bbox "$lucru/fisa.pdf" "$lucru/cuvinte.html"
if ! awk -F'"' '/<word / {
       subsol = $4 >= 816.89
       if ($2 < 49.5 || $6 > 570.78 || (!subsol && ($4 < 24.5 || $8 > 817.39)) || (subsol && $8 > 841.89)) {
         print "outside the margins:", $0; rau = 1 }
       n++ }
     END { if (n == 0) { print "no words found"; rau = 1 }; exit rau }' "$lucru/cuvinte.html"; then
  esec=1
fi

pagini=$(pdfinfo "$lucru/fisa.pdf" | awk '/^Pages:/ {print $2}')
dimensiune=$(pdfinfo "$lucru/fisa.pdf" | awk -F': *' '/^Page size:/ {print $2}')
echo "grila pdf: $pagini pages, $dimensiune"
[ "$pagini" -gt 1 ] || { echo "expected several pages, got $pagini"; esec=1; }
case "$dimensiune" in *A4*) ;; *) echo "expected A4 pages"; esec=1 ;; esac
# Every page carries text of the sheet (none was left empty by the page loop) and ends with
# its foot line: the page number on all pages, and from the second page on the sheet's
# person and date as grila pdf read them from the sheet.
for ((p = 1; p <= pagini; p++)); do
  text=$(pdftotext -f "$p" -l "$p" "$lucru/fisa.pdf" - | tr -s '[:space:]' ' ' | sed 's/ *$//')
  linie="Pagina $p din $pagini"
  [ "$p" -eq 1 ] || linie="FISA Popescu Ion - Data completarii: 12.03.2024 $linie"
  case "$text" in
    *" $linie") ;;
    *) echo "page $p does not end with '$linie': ...${text: -100}"; esec=1 ;;
  esac
  [ -n "$(printf '%s' "${text% "$linie"}" | tr -d '[:space:]')" ] || { echo "page $p is empty"; esec=1; }
  [ "$p" -gt 1 ] || case "$text" in *"FISA Popescu"*) echo "page 1 names the sheet in its foot"; esec=1 ;; esac
done
exit $esec
