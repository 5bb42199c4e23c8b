#!/usr/bin/env bash
# Re-extracts the picture classifier kept here from the nsfwjs npm package: the package ships
# its MobileNetV2 model as two JavaScript modules (the layers model and one base64 weights
# shard), which become model.json and the plain binary shard it names. The tarball's sha256
# must match PACKAGE, so the files here are exactly the published ones.
#   third_party/nsfwjs/extract-model.sh [nsfwjs-VERSION.tgz]   (without it: npm pack)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
version="$(sed -n 's/^version=//p' "$here/PACKAGE")"
expected="$(sed -n 's/^sha256=//p' "$here/PACKAGE")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ $# -ge 1 ]; then
  cp "$1" "$work/package.tgz"
else
  (cd "$work" && npm pack --silent "nsfwjs@$version" >/dev/null && mv "nsfwjs-$version.tgz" package.tgz)
fi
actual="$(sha256sum "$work/package.tgz" | cut -d' ' -f1)"
if [ "$actual" != "$expected" ]; then
  echo "extract-model.sh: the tarball's sha256 is $actual, expected $expected" >&2
  exit 1
fi
tar -xzf "$work/package.tgz" -C "$work"
models="$work/package/dist/models/mobilenet_v2"
node -e '
  const fs = require("fs");
  const [models, out] = process.argv.slice(1);
  const model = require(models + "/model.min.js");
  const shard = require(models + "/group1-shard1of1.min.js");
  const paths = model.weightsManifest.flatMap((group) => group.paths);
  if (paths.length !== 1) throw new Error("expected one weights shard, found " + paths.length);
  fs.writeFileSync(out + "/model.json", JSON.stringify(model));
  fs.writeFileSync(out + "/" + paths[0], Buffer.from(shard, "base64"));
' "$models" "$here"
cp "$work/package/LICENSE" "$here/LICENSE"
echo "extracted nsfwjs $version into $here"
