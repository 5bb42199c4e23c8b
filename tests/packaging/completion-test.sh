#!/usr/bin/env bash
# The bash completion of quillane-scan and quillane-sigtool offers what the programs' --help
# lists: every long option after "--", the subcommands, the options of a chosen subcommand,
# folders for quillane-scan's FOLDER and files for an option's value.
#
# Usage: completion-test.sh COMPLETION_FILE PATH/TO/quillane-scan PATH/TO/quillane-sigtool
set -uo pipefail
usage="usage: completion-test.sh COMPLETION_FILE QUILLANE_SCAN QUILLANE_SIGTOOL"
completion=${1:?$usage} scan=${2:?$usage} sigtool=${3:?$usage}
failures=0

# Outside an interactive completion compopt refuses to run; what it sets is not tested here.
compopt() { :; }
# shellcheck source=/dev/null
source "$completion" || { echo "FAIL: cannot load $completion"; exit 1; }

# A folder with one subfolder and one file to complete names from.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir "$tree/photos"
touch "$tree/list.txt"
cd "$tree" || exit 1

# What Tab offers after WORDS (the last word is the one being completed), sorted, one a line.
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _quillane_complete "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort -u
}

# Long options on the option lines of a help text.
long_options() {
  "$@" --help 2>&1 | grep -E '^ +-' | grep -oE -- '--[A-Za-z][A-Za-z0-9-]*' | sort -u
}

expect() {
  local expected=$1
  shift
  local actual
  actual=$(complete_words "$@")
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: completing '$*' offered:"
    printf '  %s\n' "$actual"
    echo "expected:"
    printf '  %s\n' "$expected"
    failures=$((failures + 1))
  fi
}

expect "$(long_options "$scan")" "$scan" --
expect "$(long_options "$sigtool" build)" "$sigtool" build --
expect "$(long_options "$sigtool" list)" "$sigtool" list --pass-phrase x --
expect "--json" "$scan" --js
expect "--no-follow" "$scan" --no-f
expect "$(printf -- '--content\n--content-all\n--content-frames\n--content-mid-model\n--content-model\n--content-network\n--content-threshold\n--content-timeout')" "$scan" --cont
# --content-model and --content-mid-model take a file; the word after the model is a folder
# again.
expect "list.txt" "$scan" --content --content-model l
expect "list.txt" "$scan" --content --content-mid-model l
expect "photos" "$scan" --content --content-mid-model list.txt ""
# --content-network takes one of its words, and no file.
expect "$(printf 'both\nmid\nsmall')" "$scan" --content --content-network ""
expect "mid" "$scan" --content --content-network m
expect "photos" "$scan" --content --content-network mid ""
expect "$(printf 'build\nlist')" "$sigtool" ""
expect "photos" "$scan" ""
expect "photos" "$scan" --json ""
expect "$(printf 'list.txt\nphotos')" "$scan" --keywords ""
expect "list.txt" "$sigtool" build l
# --literal is a flag: the word after it is LIST, a file.
expect "list.txt" "$sigtool" build --literal l
expect "--literal" "$sigtool" build --li
expect "$(printf 'list.txt\nphotos')" "$sigtool" list --pass-phrase x ""

echo "$failures failed"
[ "$failures" -eq 0 ]
