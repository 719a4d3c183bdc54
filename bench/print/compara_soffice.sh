#!/usr/bin/env bash
# The largest sheet printed to PDF by the program's print path (grila pdf) and converted
# by LibreOffice (soffice --headless --convert-to pdf), side by side in one run, on the
# same RTF file. LibreOffice is needed only here: apt-get install libreoffice-writer-nogui.
#   compara_soffice.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
grila=$build/bin/grila
scrie=$build/bin/scrie_fisa_maxima
for exe in "$grila" "$scrie"; do
  [ -x "$exe" ] || { echo "missing $exe: build the targets grila and scrie_fisa_maxima"; exit 1; }
done
command -v soffice >/dev/null || { echo "soffice missing: apt-get install libreoffice-writer-nogui"; exit 1; }

lucru=$(mktemp -d)
trap 'rm -rf "$lucru"' EXIT
export HOME=$lucru  # a fresh LibreOffice profile, created by the warm-up run below
"$scrie" "$lucru/fisa.rtf"
echo "sheet: $(stat -c %s "$lucru/fisa.rtf") bytes of RTF"

secunde() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null 2>&1; t1=$(date +%s.%N); awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}'; }
mediana() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Warm-up: the LibreOffice profile and the font caches are made once, outside the timing.
"$grila" pdf "$lucru/fisa.rtf" "$lucru/grila.pdf" >/dev/null 2>&1
soffice --headless --convert-to pdf --outdir "$lucru/lo" "$lucru/fisa.rtf" >/dev/null 2>&1

: >"$lucru/t_grila"
: >"$lucru/t_soffice"
for ((i = 1; i <= runs; i++)); do
  secunde "$grila" pdf "$lucru/fisa.rtf" "$lucru/grila.pdf" >>"$lucru/t_grila"
  secunde soffice --headless --convert-to pdf --outdir "$lucru/lo" "$lucru/fisa.rtf" >>"$lucru/t_soffice"
done
g=$(mediana <"$lucru/t_grila")
s=$(mediana <"$lucru/t_soffice")
pg=$(pdfinfo "$lucru/grila.pdf" | awk '/^Pages:/ {print $2}')
ps=$(pdfinfo "$lucru/lo/fisa.pdf" | awk '/^Pages:/ {print $2}')
printf '%-10s %10s %8s\n' "" "median s" "pages"
printf '%-10s %10.3f %8s\n' "grila pdf" "$g" "$pg" "soffice" "$s" "$ps"
printf 'soffice / grila pdf: %.1f x (%d runs each, interleaved)\n' "$(awk -v s="$s" -v g="$g" 'BEGIN {print s / g}')" "$runs"
