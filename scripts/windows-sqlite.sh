#!/usr/bin/env bash
# SQLite for the Windows build, from Debian's own source package of the version pinned below
# (the one Debian 12's libsqlite3-dev carries), fetched into the build folder with
# `apt-get source` (scripts/debian-source.sh: checked against the archive's signed index, the
# system's apt configuration left alone). Writes the amalgamation
# (sqlite3.c and sqlite3.h, made with the source's own tools) into OUT_DIR.
#
# Usage: bash scripts/windows-sqlite.sh OUT_DIR
set -euo pipefail

VERSION=3.40.1-2+deb12u2

out=$1
if [[ -f $out/sqlite3.c && -f $out/sqlite3.h && $(cat "$out/version" 2>/dev/null) == "$VERSION" ]]; then
  exit 0
fi
out=$(mkdir -p "$out" && cd "$out" && pwd)
work=$out/work
rm -rf "$work"
# shellcheck source=scripts/debian-source.sh
source "$(dirname "${BASH_SOURCE[0]}")/debian-source.sh"
debian_source "$work" "$work/source" "sqlite3=$VERSION"

# The amalgamation is made by the source's own build (it needs tclsh, from Debian's tcl).
tree=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'sqlite3-*' | head -1)
mkdir -p "$work/build"
(cd "$work/build" && "$tree/configure" --disable-tcl > configure.log && make sqlite3.c > make.log)
cp "$work/build/sqlite3.c" "$work/build/sqlite3.h" "$out/"
echo "$VERSION" > "$out/version"
rm -rf "$work"
