# Sourced by the scripts that build a library for Windows from Debian's own source package
# (scripts/windows-sqlite.sh, scripts/windows-libarchive.sh).
#
# debian_source WORK DEST PACKAGE=VERSION...
# fetches and unpacks each source package of the exact version named into DEST with
# `apt-get source`, which checks the files against the archive's signed index. The machine's
# own suites are listed as deb-src in WORK/apt, and apt's lists and cache are kept there too,
# all handed to apt with -o options: the system's apt configuration is not changed.

debian_source() {
  local work dest list
  # Absolute, as apt reads its -o paths from its own folder and the fetch runs in DEST.
  work=$(mkdir -p "$1" && cd "$1" && pwd)
  dest=$(mkdir -p "$2" && cd "$2" && pwd)
  shift 2
  mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
  : > "$work/apt/sources.list"
  : > "$work/apt/sources.list.d/machine.list"

  # The suites the machine's apt lists, as source lists.
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $list ]] || continue
    sed -n 's/^deb \(.*\)$/deb-src \1/p' "$list" >> "$work/apt/sources.list.d/machine.list"
  done
  for list in /etc/apt/sources.list.d/*.sources; do
    [[ -f $list ]] || continue
    sed 's/^Types:.*$/Types: deb-src/' "$list" > "$work/apt/sources.list.d/$(basename "$list")"
  done

  local apt=(apt-get -q -o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
  "${apt[@]}" update
  (cd "$dest" && "${apt[@]}" source "$@")
}
