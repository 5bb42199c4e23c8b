#!/usr/bin/env bash
# Every option that a terminal tool's --help (or a subcommand's --help) lists appears in its
# English and its Chinese manual page, and each page is there with the headings of its language.
#
# Usage: manual-pages-test.sh MANUAL_DIR PATH/TO/quillane-scan PATH/TO/quillane-sigtool
set -uo pipefail
usage="usage: manual-pages-test.sh MANUAL_DIR QUILLANE_SCAN QUILLANE_SIGTOOL"
manual_dir=${1:?$usage} scan=${2:?$usage} sigtool=${3:?$usage}
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The page as plain words: font changes and escaped dashes taken out.
page_text() {
  zcat "$1" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\[,/]//g'
}

# Option names on the option lines of a help text.
help_options() {
  "$@" 2>&1 | grep -E '^ +-' | grep -oE -- '(^|[ ,])--?[A-Za-z][A-Za-z0-9-]*' | tr -d ' ,' | sort -u
}

# Each help invocation, with the page that must name its options.
checks=(
  "quillane-scan|$scan --help"
  "quillane-sigtool|$sigtool --help"
  "quillane-sigtool|$sigtool build --help"
  "quillane-sigtool|$sigtool list --help"
)
for check in "${checks[@]}"; do
  page=${check%%|*}
  read -ra invocation <<<"${check#*|}"
  options=$(help_options "${invocation[@]}")
  [ -n "$options" ] || fail "no options found in the output of ${invocation[*]}"
  for language in en zh_CN; do
    file=$manual_dir/$language/$page.1.gz
    [ -f "$file" ] || { fail "missing page $file"; continue; }
    text=$(page_text "$file")
    for option in $options; do
      grep -qE -- "(^|[^A-Za-z0-9-])$option([^A-Za-z0-9-]|$)" <<<"$text" ||
        fail "$language page of $page does not name $option (from ${invocation[*]##*/})"
    done
  done
done

# The pages of all three programs, with the headings of their language.
for page in quillane quillane-scan quillane-sigtool; do
  for heading in "en|.SH NAME" "zh_CN|.SH 名称"; do
    language=${heading%%|*}
    file=$manual_dir/$language/$page.1.gz
    [ -f "$file" ] || { fail "missing page $file"; continue; }
    zcat "$file" | grep -qxF "${heading#*|}" || fail "$file lacks the heading ${heading#*|}"
  done
done

echo "$failures failed"
[ "$failures" -eq 0 ]
