#!/usr/bin/env bash
# After the package is installed: man finds each program's English page and, in a Simplified
# Chinese locale, its Chinese page; bash-completion loads the completion of both terminal tools
# and it offers their options. Adds the zh_CN.UTF-8 locale when the machine lacks it.
set -euo pipefail

if ! locale -a | grep -qix 'zh_CN.utf-*8'; then
  localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi

for program in quillane quillane-scan quillane-sigtool; do
  for entry in "C.UTF-8|/usr/share/man/man1|NAME" "zh_CN.UTF-8|/usr/share/man/zh_CN/man1|名称"; do
    IFS='|' read -r language folder heading <<<"$entry"
    found=$(LANG=$language man -w "$program")
    [ "$found" = "$folder/$program.1.gz" ] ||
      { echo "LANG=$language man finds '$found' for $program" >&2; exit 1; }
    grep -q "^$heading" <<<"$(LANG=$language man -P cat "$program" 2>/dev/null)" ||
      { echo "LANG=$language man $program shows no $heading" >&2; exit 1; }
  done
done
echo "manual pages found: English and Simplified Chinese"
LANG=zh_CN.UTF-8 MANWIDTH=100 man -P cat quillane-scan 2>/dev/null | sed -n 1,12p

# What Tab offers after WORDS (the last one being completed), with the completion that
# bash-completion loads for the command, as on the first Tab.
offered_after() {
  bash -c '
    source /usr/share/bash-completion/bash_completion
    _completion_loader "$1"
    function=$(complete -p "$1" | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' bash "$@"
}
echo "quillane-scan --<Tab>:" $(offered_after quillane-scan --)
grep -qx -- --json <<<"$(offered_after quillane-scan --)"
grep -qx -- --pass-phrase <<<"$(offered_after quillane-sigtool build --)"
echo "bash completion offers the options"
