#!/usr/bin/env bash
# Ctrl-C stops the Windows quillane-scan at its next step: the hits so far and the summary
# (marked interrupted) are still written, and the status is 130. Under Wine, SIGINT to the
# program is the console's Ctrl-C event. The program is held up writing into a pipe that is
# not read until the event has been sent, so the scan cannot end first.
# Usage: ctrl-c-stops-the-scan.sh WINDOWS_SCAN WINE_RUN WINE_PREFIX
set -euo pipefail
windows=$1 wine_run=$2 prefix=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for folder in $(seq 1 20); do
  mkdir "$folder"
  (cd "$folder" && touch $(seq -f 'file%g.txt' 1 200))
done
printf 'file\n' >keywords.txt
mkfifo out

"$wine_run" "$prefix" "$windows" --json --jobs 1 --keywords keywords.txt . >out 2>err &
scan=$!
exec 3<out
head -c 1000 <&3 >/dev/null  # the scan has begun and is held up on a full pipe
kill -INT "$scan"
cat <&3 >rest
status=0
wait "$scan" || status=$?

summary=$(tail -n 1 rest)
echo "status $status; $summary"
[ "$status" = 130 ]
[[ "$summary" == *'"interrupted":true'* ]]
examined=$(sed 's/.*"examined":\([0-9]*\).*/\1/' <<<"$summary")
[ "$examined" -lt 4000 ]
grep -q '^共扫描:' err
