#!/usr/bin/env bash
# Makes the gzip-compressed manual page of a terminal tool from its --help output (help2man),
# with the text of an include file; for LANGUAGE zh_CN the page's headings are in Chinese.
#
# Usage: make-page.sh PROGRAM VERSION INCLUDE LANGUAGE OUT
set -euo pipefail
usage="usage: make-page.sh PROGRAM VERSION INCLUDE en|zh_CN OUT"
program=${1:?$usage} version=${2:?$usage} include=${3:?$usage} language=${4:?$usage} out=${5:?$usage}
here=$(dirname "$(realpath "$0")")

page=$(LC_ALL=C.UTF-8 help2man --locale=C.UTF-8 --no-info \
  --version-string="$(basename "$program") $version" --include="$include" \
  "bash $here/cli-help.sh $program")
# Left-adjusted: the bilingual help has long runs of Chinese that groff cannot stretch.
page=$(printf '%s\n' "$page" | sed '/^\.TH /a .ad l')
case $language in
  en) ;;
  zh_CN) page=$(printf '%s\n' "$page" | sed -f "$here/zh_CN-headings.sed") ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
printf '%s\n' "$page" | gzip -9n >"$out"
