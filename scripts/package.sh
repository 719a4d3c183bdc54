#!/usr/bin/env bash
# Builds the Debian package from a clean build: installs what is missing, configures
# build-pachet afresh with Debian's compiler and linker flags (dpkg-buildflags: hardening)
# and without the tests and benchmarks, builds the programs, the data file and the texts,
# and makes the package with CPack from the CMake install rules.
#   PACHET_BUILD_DIR  build folder (default build-pachet)
# The package lands in the build folder: build-pachet/talvenor_<version>_<arch>.deb, to be
# installed with `sudo apt install ./build-pachet/talvenor_*.deb`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="${PACHET_BUILD_DIR:-$root/build-pachet}"
rm -rf "$build"

# CMake reads CXXFLAGS and LDFLAGS from the environment when it configures a new build;
# the preprocessor's flags (_FORTIFY_SOURCE) go with the compiler's.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALVENOR_TESTS=OFF -DTALVENOR_BENCH=OFF -DTALVENOR_GUI=ON
cmake --build "$build" -j2
(cd "$build" && cpack -G DEB)
pachet=$(find "$build" -maxdepth 1 -name 'talvenor_*.deb' | head -n 1)
if [ -z "$pachet" ]; then
  echo "package.sh: CPack made no package in $build" >&2
  exit 1
fi
echo "package.sh: $pachet ($(du -k "$pachet" | cut -f1) KiB)"
dpkg-deb --field "$pachet" Package Version Architecture Depends
