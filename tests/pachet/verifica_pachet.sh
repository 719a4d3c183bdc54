#!/usr/bin/env bash
# verifica_pachet.sh BUILD WORK VERSION
# Makes the Debian package from the build tree BUILD with CPack into WORK and checks it:
# lintian finds no error; the package carries VERSION and the run-time dependencies; unpacked,
# it holds every file where Debian puts it, its programs print VERSION, find the installed
# data file and start from there; the desktop entry, the AppStream metainfo and the manual
# pages pass their validators. Then the same for `cmake --install` into a plain prefix.
set -euo pipefail
build=$1
lucru=$2
versiune=$3
rm -rf "$lucru"
mkdir -p "$lucru"
esecuri=0
esec() {
  echo "FAIL: $*" >&2
  esecuri=$((esecuri + 1))
}

# The package, from what the build tree already holds (no build of its own).
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$lucru/cpack" >"$lucru/cpack.log" 2>&1 ||
  { cat "$lucru/cpack.log"; exit 1; }
pachet=$(find "$lucru/cpack" -maxdepth 1 -name 'talvenor_*.deb' | head -n 1)
[ -n "$pachet" ] || { cat "$lucru/cpack.log"; echo "FAIL: no package" >&2; exit 1; }
echo "package: $(basename "$pachet"), $(du -k "$pachet" | cut -f1) KiB"

echo "== lintian"
lintian --fail-on error --display-info "$pachet" || esec "lintian reports errors"

echo "== control fields"
[ "$(dpkg-deb --field "$pachet" Version)" = "$versiune" ] || esec "Version is not $versiune"
depinde=$(dpkg-deb --field "$pachet" Depends)
echo "Depends: $depinde"
for d in libqt6sql6-sqlite libqt6sql6-psql fonts-liberation2 libqt6widgets6 libqt6charts6 libqt6printsupport6 libpq5; do
  grep -qw -- "$d" <<<"$depinde" || esec "Depends lacks $d"
done

echo "== unpacked tree"
radacina="$lucru/radacina"
dpkg-deb -x "$pachet" "$radacina"
for f in usr/bin/talvenor usr/bin/grila usr/share/talvenor/resa.dat usr/share/applications/talvenor.desktop \
  usr/share/icons/hicolor/128x128/apps/talvenor.png usr/share/icons/hicolor/256x256/apps/talvenor.png \
  usr/share/man/man1/talvenor.1.gz usr/share/man/man1/grila.1.gz usr/share/doc/talvenor/copyright \
  usr/share/doc/talvenor/changelog.gz usr/share/doc/talvenor/README.registru; do
  [ -f "$radacina/$f" ] || esec "the package lacks /$f"
done
metainfo=$(find "$radacina/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null | head -n 1)
[ -n "$metainfo" ] || esec "the package lacks the AppStream metainfo"
file "$radacina/usr/share/icons/hicolor/256x256/apps/talvenor.png" | grep -q '256 x 256' ||
  esec "the 256x256 icon is not 256 x 256"
grep -q 'grila registru init' "$radacina/usr/share/doc/talvenor/README.registru" ||
  esec "README.registru lacks the team register's set-up"

# The programs of the unpacked tree: the version, the installed data file found from bin/.
programe() {
  local prefix=$1 ce=$2
  local v
  v=$("$prefix/bin/grila" --version) || true
  [ "$v" = "grila $versiune" ] || esec "$ce: grila --version gave '$v'"
  v=$("$prefix/bin/talvenor" --version) || true
  [ "$v" = "talvenor $versiune" ] || esec "$ce: talvenor --version gave '$v'"
  local iesire
  iesire=$("$prefix/bin/grila" check 2>&1) || esec "$ce: grila check failed: $iesire"
  grep -q "^$prefix/share/talvenor/resa.dat: [1-9][0-9]* sectiuni" <<<"$iesire" ||
    esec "$ce: grila check did not read the installed data file: $iesire"
  "$prefix/bin/grila" check "$prefix/share/talvenor/resa.dat" >/dev/null ||
    esec "$ce: grila check on the installed data file failed"
}

# talvenor on the offscreen platform, with its register in the work folder. Without a data
# file it must end at once with error 53 naming both places; with the installed one it must
# still run once the splash has read it (2 s) and have opened its register.
porneste() {
  local prefix=$1 secunde=$2
  local acasa="$lucru/acasa"
  rm -rf "$acasa"
  mkdir -p "$acasa"
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$acasa" XDG_DATA_HOME="$acasa/date" \
    XDG_CONFIG_HOME="$acasa/config" timeout "$secunde" "$prefix/bin/talvenor" >"$lucru/talvenor.out" 2>"$lucru/talvenor.err"
}
talvenor_porneste() {
  local prefix=$1 ce=$2
  local resa="$prefix/share/talvenor/resa.dat"
  mv "$resa" "$resa.ascuns"
  local cod=0
  porneste "$prefix" 30 || cod=$?
  mv "$resa.ascuns" "$resa"
  [ "$cod" -eq 53 ] || esec "$ce: talvenor without a data file ended with $cod, not 53: $(cat "$lucru/talvenor.err")"
  grep -qF "$prefix/bin/resa.dat" "$lucru/talvenor.err" && grep -qF "$resa" "$lucru/talvenor.err" ||
    esec "$ce: the missing data file's message does not name both places: $(cat "$lucru/talvenor.err")"
  cod=0
  porneste "$prefix" 8 || cod=$?
  [ "$cod" -eq 124 ] || esec "$ce: talvenor ended with $cod instead of running: $(cat "$lucru/talvenor.err")"
  # The register is on by default: its file shows that the SQLite driver was found.
  [ -f "$lucru/acasa/date/talvenor/registru.sqlite" ] || esec "$ce: talvenor made no register"
}

echo "== programs of the package"
programe "$radacina/usr" package
talvenor_porneste "$radacina/usr" package

echo "== validators"
intrare="$radacina/usr/share/applications/talvenor.desktop"
desktop-file-validate "$intrare" || esec "desktop-file-validate"
grep -qx 'Exec=/usr/bin/talvenor' "$intrare" || esec "the desktop entry does not start /usr/bin/talvenor"
[ -z "$metainfo" ] || appstreamcli validate --no-net "$metainfo" || esec "appstreamcli validate"
# The metainfo together with the desktop entry and the icon it names.
appstreamcli validate-tree --no-net "$radacina" || esec "appstreamcli validate-tree"
for pagina in talvenor grila; do
  avertismente=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l \
    "$radacina/usr/share/man/man1/$pagina.1.gz" 2>&1 >/dev/null)
  [ -z "$avertismente" ] || esec "man $pagina: $avertismente"
done

echo "== cmake --install into a plain prefix"
prefix="$lucru/prefix"
cmake --install "$build" --prefix "$prefix" >"$lucru/install.log" 2>&1 || { cat "$lucru/install.log"; exit 1; }
programe "$prefix" "plain prefix"
grep -qx "Exec=$prefix/bin/talvenor" "$prefix/share/applications/talvenor.desktop" ||
  esec "plain prefix: the desktop entry does not start $prefix/bin/talvenor"

if [ "$esecuri" -ne 0 ]; then
  echo "$esecuri check(s) failed" >&2
  exit 1
fi
rm -rf "$lucru"
echo "package checked"
