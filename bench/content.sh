#!/usr/bin/env bash
# The content check's benchmarks, run by run.sh: bash bench/content.sh BUILD_DIR WORK_DIR [SCAN]
# The network beside OpenCV's on both CPU levels, a 4000x3000 JPEG through the whole check
# (and under Wine when the Windows build has it), `quillane-scan --content` with one job and
# two beside the same check in one process, its stop during slow decodes and its memory with
# eight jobs, and the scores of the pictures of ordinary Debian packages. Makes its inputs (the
# ONNX model, the JPEGs, the picture folders) into WORK_DIR. Environment: SKIP_CONTENT_SCAN=1
# (the scan's parts), SKIP_FALSE_POSITIVES=1 (the longest part, a few minutes).
set -euo pipefail

build=$1
work=$2
scan=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
model=$here/../third_party/nsfwjs/model.json
mid_model=$here/../third_party/nsfwjs/mid/model.json
# Debian's interpreter, whatever python3 comes first in PATH: the packages below are its own.
python=/usr/bin/python3
bin=$build/bench
mkdir -p "$work"
# The machine's load, printed beside each figure: on a shared machine it says what they are worth.
load() { echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"; }

if [ ! -x "$bin/quillane_bench_content_picture" ]; then
  echo "missing $bin/quillane_bench_content_picture: the content check is not in this build" >&2
  exit 0
fi

packages=(python3-onnx python3-numpy python3-pil python3-skimage desktop-base adwaita-icon-theme
  hicolor-icon-theme oxygen-icon-theme mate-icon-theme gnome-backgrounds mate-backgrounds
  plasma-workspace-wallpapers ukui-wallpapers lomiri-wallpapers-20.04 sway-backgrounds)
bash "$here/../scripts/install-deps.sh" "${packages[@]}" > /dev/null ||
  echo "could not install all of ${packages[*]}; going on with what there is" >&2

skimage_data=$("$python" -c 'import os, skimage; print(os.path.dirname(skimage.__file__))')/data
pictures=("$skimage_data/astronaut.png" "$skimage_data/chelsea.png" "$skimage_data/coffee.png"
  "$skimage_data/rocket.jpg" /usr/share/desktop-base/joy-theme/login/sddm-preview.jpg)

if [ -x "$bin/quillane_bench_content_network" ]; then
  onnx=$work/content-$(cat "$here/content_onnx.py" "$model" | sha1sum | cut -c1-12).onnx
  [ -f "$onnx" ] || "$python" "$here/content_onnx.py" "$model" "$onnx"
  echo
  echo "== The network beside OpenCV's DNN module, one thread each, the best CPU level ($(load))"
  "$bin/quillane_bench_content_network" "$model" "$onnx" "${pictures[@]}"
  echo
  echo "== The same on x86-64-v2, OpenCV without AVX too ($(load))"
  QUILLANE_CPU_LEVEL=v2 OPENCV_CPU_DISABLE=AVX,AVX2,FMA3,AVX512F,AVX512-SKX,AVX512-COMMON,AVX512-CLX,AVX512-CNL,AVX512-ICL \
    "$bin/quillane_bench_content_network" "$model" "$onnx" "${pictures[@]}"
else
  echo "quillane_bench_content_network not built (OpenCV not found): the network is not timed beside it"
fi

# The enlarged picture as it is (0.8 MB), and with the grain that gives it a camera's size.
jpegs=()
for grain in 0 8; do
  jpeg=$work/4000x3000-grain$grain.jpg
  [ -f "$jpeg" ] || "$python" "$here/big_jpeg.py" "$jpeg" $grain
  jpegs+=("$jpeg")
  for level in v3 v2; do
    echo
    echo "== A 4000x3000 JPEG (grain $grain) read, decoded, prepared and classified, $level ($(load))"
    QUILLANE_CPU_LEVEL=$level "$bin/quillane_bench_content_picture" "$model" "$jpeg"
  done
done
# Wine shows the Linux file system as drive Z:.
wine_path() { local path; path=$(realpath "$1") && printf 'Z:%s' "${path//\//\\}"; }
windows_bench=$here/../build/windows/bench/quillane_bench_content_picture.exe
if [ -x "$windows_bench" ]; then
  for jpeg in "${jpegs[@]}"; do
    echo
    echo "== The same on Windows, under Wine ($(load))"
    bash "$here/../scripts/wine-run.sh" "$here/../build/windows/wineprefix" "$windows_bench" \
      "$(wine_path "$model")" "$(wine_path "$jpeg")"
  done
fi

if [ "${SKIP_CONTENT_SCAN:-0}" != 1 ]; then
  if [ -n "$scan" ] && "$scan" --help | grep -q -- --content; then
    echo
    echo "== quillane-scan --content with one job and two, beside the check in one process ($(load))"
    "$python" "$here/content_scan.py" "$scan" "$bin/quillane_bench_content_in_process" "$model" \
      "$work/scan"
    echo
    echo "== quillane-scan --content stopped by SIGINT during slow decodes ($(load))"
    "$python" "$here/stop_latency.py" "$scan" "$work/stop"
    echo
    echo "== quillane-scan --content --jobs 8: the memory of the scan and its workers ($(load))"
    "$python" "$here/content_memory.py" "$scan" "$work/scan" "$work/memory"
    echo
    echo "== A rescan of 10,000 pictures the results store knows, beside the scan without --content ($(load))"
    printf 'no-such-name-anywhere\n' >"$work/rescan-keywords.txt"
    "$python" "$here/content_rescan.py" "$scan" "$work/rescan-keywords.txt" "$work/rescan"
  else
    echo "quillane-scan has no --content: the scan's throughput is left out"
  fi
fi

if [ "${SKIP_FALSE_POSITIVES:-0}" != 1 ]; then
  echo
  echo "== The check on the pictures of ordinary Debian packages"
  "$python" "$here/false_positives.py" "$bin/quillane_bench_content_scores" "$model" \
    "$work/false-positives" "$mid_model"
fi
