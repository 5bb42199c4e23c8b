#!/usr/bin/env bash
# SQLite for the Windows build, from Debian's own source package of the version pinned below
# (the one Debian 12's libsqlite3-dev carries), fetched into the build folder with
# `apt-get source`, which checks the files against the archive's signed index. The machine's
# own suites are listed as deb-src in a list of the build folder's, handed to apt with -o
# options: the system's apt configuration is not changed. Writes the amalgamation
# (sqlite3.c and sqlite3.h, made with the source's own tools) into OUT_DIR.
#
# Usage: bash scripts/windows-sqlite.sh OUT_DIR
set -euo pipefail

VERSION=3.40.1-2+deb12u2

out=$1
if [[ -f $out/sqlite3.c && -f $out/sqlite3.h && $(cat "$out/version" 2>/dev/null) == "$VERSION" ]]; then
  exit 0
fi
work=$out/work
rm -rf "$work"
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" \
  "$work/source"
: > "$work/apt/sources.list"

# The suites the machine's apt lists, as source lists.
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f $list ]] || continue
  sed -n 's/^deb \(.*\)$/deb-src \1/p' "$list" >> "$work/apt/sources.list.d/machine.list"
done
for list in /etc/apt/sources.list.d/*.sources; do
  [[ -f $list ]] || continue
  sed 's/^Types:.*$/Types: deb-src/' "$list" > "$work/apt/sources.list.d/$(basename "$list")"
done

apt=(apt-get -q -o "Dir::Etc::SourceList=$work/apt/sources.list"
  -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
"${apt[@]}" update
(cd "$work/source" && "${apt[@]}" source "sqlite3=$VERSION")

# The amalgamation is made by the source's own build (it needs tclsh, from Debian's tcl).
tree=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'sqlite3-*' | head -1)
mkdir -p "$work/build"
(cd "$work/build" && "$tree/configure" --disable-tcl > configure.log && make sqlite3.c > make.log)
cp "$work/build/sqlite3.c" "$work/build/sqlite3.h" "$out/"
echo "$VERSION" > "$out/version"
rm -rf "$work"
