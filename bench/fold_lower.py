#!/usr/bin/env python3
"""fold_lower.py TABLE: copies stdin to stdout with each Traditional character replaced by its
Simplified form (first candidate of an `opencc_dict -t text` dump of TSCharacters, one
character for one) and the text lower-cased, as the scan folds a path before its keyword test.
"""
import sys

table = {}
with open(sys.argv[1], encoding="utf-8") as dump:
    for line in dump:
        source, _, targets = line.rstrip("\n").partition("\t")
        target = targets.split(" ")[0]
        if len(source) == 1 and len(target) == 1 and source != target:
            # The scan keeps a character whose mapping would change its UTF-16 length.
            if (ord(source) > 0xFFFF) == (ord(target) > 0xFFFF):
                table[ord(source)] = target

stdin = open(sys.stdin.fileno(), encoding="utf-8", errors="surrogateescape", newline="\n")
stdout = open(sys.stdout.fileno(), "w", encoding="utf-8", errors="surrogateescape")
for line in stdin:
    stdout.write(line.translate(table).lower())
