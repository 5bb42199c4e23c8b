#!/usr/bin/env bash
# Checks the built Debian package with Debian's own tools (lintian, appstreamcli,
# desktop-file-validate), installs it on this machine and checks that the installed program
# starts and shows its window, that the installed terminal scanner finds its keyword file, that
# the content check's models are installed beside the programs, and that the manual pages and the
# bash completion are where man and bash look.
# Changes the machine: meant for CI and throw-away machines, run as root.
set -euo pipefail
build_dir=${1:?usage: check-package.sh BUILD_DIR}
deb=$(ls -t "$build_dir"/quillane_*.deb | head -n 1)
here=$(dirname "$(realpath "$0")")

bash "$here/check-package-metadata.sh" "$deb"

echo "Installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$(realpath "$deb")" x11-utils xvfb xauth >/dev/null

test -x /usr/bin/quillane
test -f /usr/lib/quillane/Database_Official_Dic.dll
# The content check's models beside the programs, as shipped, the midsized one in its subfolder,
# and both named in the copyright file.
for file in model.json group1-shard1of1 LICENSE mid/model.json mid/group1-shard1of2 \
  mid/group1-shard2of2; do
  cmp "/usr/lib/quillane/content-model/$file" "$here/../third_party/nsfwjs/$file"
done
grep -q "^Files: usr/lib/quillane/content-model/\*" /usr/share/doc/quillane/copyright
grep -q "MobileNetV2Mid" /usr/share/doc/quillane/copyright
test -f /usr/share/applications/quillane.desktop
test -f /usr/share/icons/hicolor/48x48/apps/quillane.png
bash "$here/check-installed-docs.sh"

# The installed scanner loads the installed keyword file: a matching name is a hit (exit 1).
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
touch "$tree/成人视频.mp4" "$tree/holiday.jpg"
set +e
quillane-scan --no-progress "$tree" >"$tree/out" 2>"$tree/err"
status=$?
set -e
cat "$tree/out" "$tree/err"
[ "$status" -eq 1 ] && grep -q "成人视频.mp4" "$tree/out"

# The installed program creates its window on a virtual display.
xvfb-run -a bash -c '
  quillane & pid=$!
  for _ in $(seq 50); do
    if xwininfo -root -tree | grep -q "\"Quillane1.0 20130121\""; then kill $pid; exit 0; fi
    sleep 0.2
  done
  kill $pid; exit 1
'
echo "package check passed"
