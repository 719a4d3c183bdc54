#!/usr/bin/env bash
# Installs every Debian package listed in scripts/packages.txt that is not there yet, and
# SQLCipher 4 from bookworm-backports. Idempotent: when everything is installed it only runs dpkg-query.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | sed 's/\s*#.*//' | awk 'NF')
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The laptop's register is sealed with SQLCipher 4 (UPSERT and RETURNING need its SQLite 3.46);
# Debian 12 itself carries 3.4, so those two come from bookworm-backports, whose source is added
# only when it is missing.
cipher_version=$(dpkg-query -W -f='${Version}' libsqlcipher-dev 2>/dev/null || true)
sqlcipher_version=$(dpkg-query -W -f='${Version}' sqlcipher 2>/dev/null || true)
if [[ "$cipher_version" == 4.* && "$sqlcipher_version" == 4.* ]]; then
  exit 0
fi
backports=/etc/apt/sources.list.d/bookworm-backports.sources
if ! grep -rqs 'bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding the apt source: $backports"
  printf '%s\n' 'Types: deb' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm-backports' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' \
    | $SUDO tee "$backports" >/dev/null
fi
echo "Installing from bookworm-backports: libsqlcipher-dev sqlcipher"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends -t bookworm-backports libsqlcipher-dev sqlcipher
