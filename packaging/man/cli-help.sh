#!/usr/bin/env bash
# What help2man reads for a manual page: PROGRAM's own --help or --version output, and
# after --help the positionals and options of each subcommand the help lists, under the
# subcommand's usage line as a heading. So every option of every subcommand reaches the page.
#
# Usage: cli-help.sh PROGRAM --help|--version
set -euo pipefail
program=${1:?usage: cli-help.sh PROGRAM --help|--version}
option=${2:?usage: cli-help.sh PROGRAM --help|--version}

help=$("$program" "$option")
printf '%s\n' "$help"
[ "$option" = --help ] || exit 0

subcommands=$(printf '%s\n' "$help" |
  awk '/^[^ ]/ { inList = ($0 == "Subcommands:"); next } inList && NF { print $1 }')
for subcommand in $subcommands; do
  echo
  "$program" "$subcommand" --help | awk '
    /^Usage: / { sub(/^Usage: /, ""); print $0 ":"; next }
    /^[^ ]/ { section = $0; next }
    section ~ /^(Positionals|Options):$/ && NF { print }'
done
