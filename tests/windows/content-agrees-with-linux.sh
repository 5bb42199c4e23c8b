#!/usr/bin/env bash
# The Windows quillane-scan --content under Wine judges the same files as the Linux one, with
# the same scores: within 1e-5 where both decoders give the same pixels (PNG, GIF, BMP), within
# 2e-2 for JPEG, whose decoders may round differently, and within 6e-2 for the large JPEGs made
# here, decoded in full on both systems (one of them stored turned, with its Exif orientation).
# Needs Debian's python3-pil and python3-skimage to make them. Both run the midsized network
# on every picture (MODEL's folder holds it in mid/): with the small one screening, a JPEG whose
# scores differ by a little could be sent on by one system and not by the other.
# Usage: content-agrees-with-linux.sh LINUX_SCAN WINDOWS_SCAN WINE_RUN WINE_PREFIX MODEL FIXTURES
set -euo pipefail
linux=$1 windows=$2 wine_run=$3 prefix=$4 model=$5 fixtures=$6
mid_model=$(dirname "$model")/mid/model.json

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
: > keywords.txt
# Each picture in a chain of folders of its own, given in order: both systems then meet them in
# the same order, whatever order each lists a folder's names in.
folders=()
n=0
# The animated GIF's frames are composited on both systems by the same code, from their own
# GIF readers, and its hit names the same frame.
for picture in "$fixtures"/*.png "$fixtures"/../../../app/pictures/banner.jpg \
  "$fixtures"/../../windows/fixtures/pictures/animation-96x80.gif; do
  n=$((n + 1))
  mkdir -p "f$n/inner"
  cp "$picture" "f$n/inner/renamed$n-${picture##*.}.doc"
  folders+=("f$n")
done
# Two large JPEGs of python3-skimage's photographs, enlarged as a camera's would be: the cat
# at 4000x2667 (baseline, 4:2:0), the coffee cup at 4200x2800 stored a quarter turned back
# with the Exif orientation that shows it upright (progressive, 4:4:4).
/usr/bin/python3 - "$PWD" <<'PY'
import os, sys
from PIL import Image
import skimage
data = os.path.join(os.path.dirname(skimage.__file__), "data")
n = len([name for name in os.listdir(sys.argv[1]) if name.startswith("f")])
def save(name, picture, **options):
    global n
    n += 1
    folder = os.path.join(sys.argv[1], f"f{n}", "inner")
    os.makedirs(folder)
    picture.save(os.path.join(folder, f"{name}{n}-large-jpg.doc"), "JPEG", **options)
with Image.open(os.path.join(data, "chelsea.png")) as cat:
    save("cat", cat.convert("RGB").resize((4000, 2667), Image.BICUBIC), quality=90,
         subsampling="4:2:0")
with Image.open(os.path.join(data, "coffee.png")) as cup:
    exif = Image.Exif()
    exif[0x0112] = 6  # shown turned a quarter clockwise
    stored = cup.convert("RGB").resize((4200, 2800), Image.BICUBIC).transpose(Image.ROTATE_90)
    save("cup", stored, quality=85, subsampling="4:4:4", progressive=True, exif=exif.tobytes())
PY
for large in f*/inner/*-large-jpg.doc; do folders+=("${large%%/*}"); done
# A 100x100 GIF cut off where its picture begins.
printf 'GIF89a\x64\x00\x64\x00\x00\x00\x00,\x00' > "f1/inner/cut.gif"

options=(--no-progress --keywords keywords.txt --content --content-frames 8 --json --content-all
  --content-network mid)
"$linux" "${options[@]}" --content-mid-model "$mid_model" "${folders[@]}" >linux.out \
  2>linux.err || true
"$wine_run" "$prefix" "$windows" "${options[@]}" --content-mid-model "Z:$mid_model" \
  "${folders[@]}" >windows.out 2>windows.err || true

python3 - linux.out windows.out <<'PY'
import json, sys
def records(path):
    return [json.loads(line) for line in open(path, encoding="utf-8")]
linux, windows = records(sys.argv[1]), records(sys.argv[2])
failures = []
if len(linux) != len(windows) or len(linux) < 3:
    failures.append(f"{len(linux)} Linux records, {len(windows)} Windows records")
for a, b in zip(linux, windows):
    if a["type"] == "summary":
        if a != b:
            failures.append(f"summaries differ: {a} {b}")
        continue
    path = a["path"]
    if b["path"] != path.replace("/", "\\") or a["status"] != b["status"]:
        failures.append(f"{path}: {a.get('status')} on Linux, {b.get('path')} {b.get('status')} on Windows")
        continue
    for key in ("frame_index", "frame_seconds"):
        if a.get(key) != b.get(key):
            failures.append(f"{path} {key}: {a.get(key)} on Linux, {b.get(key)} on Windows")
    tolerance = 6e-2 if "-large-jpg." in path else 2e-2 if "-jpg." in path else 1e-5
    for name, p in a.get("classes", {}).items():
        if abs(p - b["classes"][name]) > tolerance:
            failures.append(f"{path} {name}: {p} on Linux, {b['classes'][name]} on Windows")
for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
PY
