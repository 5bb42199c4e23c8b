#!/usr/bin/env bash
# Debian's checks of a built package, before it is installed: lintian with no error or
# warning, its AppStream entry and .desktop entry valid, and an installed size under 16 MB.
set -euo pipefail
deb=${1:?usage: check-package-metadata.sh PACKAGE.deb}

echo "lintian $deb"
lintian --fail-on error,warning --display-info "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
# Off the network: the site in the entry is the maker's, and CI has no network.
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net --pedantic "$metainfo"
done
appstreamcli validate-tree --no-net "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop

# The two content models take 7 MB of it, the programs and the rest under 5 MB.
size_kib=$(dpkg-deb -f "$deb" Installed-Size)
echo "Installed-Size: $size_kib KiB"
[ "$size_kib" -lt 16384 ] || { echo "the package installs more than 16 MB" >&2; exit 1; }
