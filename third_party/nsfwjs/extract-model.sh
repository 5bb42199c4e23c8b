#!/usr/bin/env bash
# Re-extracts the picture classifiers kept here from the nsfwjs npm package: the package ships
# each model as JavaScript modules (the model and its base64 weights shards), which become
# model.json and the plain binary shards it names: the small MobileNetV2 (a layers model) here,
# the midsized one (a graph model) in mid/. The tarball's sha256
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
# Each model module becomes model.json and the binary shards its manifest names, in `into`.
extract() {
  local models="$work/package/dist/models/$1" into="$2"
  mkdir -p "$into"
  node -e '
    const fs = require("fs");
    const [models, out] = process.argv.slice(1);
    const model = require(models + "/model.min.js");
    fs.writeFileSync(out + "/model.json", JSON.stringify(model));
    for (const name of model.weightsManifest.flatMap((group) => group.paths)) {
      const shard = require(models + "/" + name + ".min.js");
      fs.writeFileSync(out + "/" + name, Buffer.from(shard, "base64"));
    }
  ' "$models" "$into"
}
extract mobilenet_v2 "$here"
extract mobilenet_v2_mid "$here/mid"
cp "$work/package/LICENSE" "$here/LICENSE"
echo "extracted nsfwjs $version into $here"
