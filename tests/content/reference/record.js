// Runs nsfwjs's own pipeline (its bundled MobileNetV2 model, its infer: divide by 255, resize
// bilinearly with aligned corners unless already 224 square) on every PNG of the fixtures
// folder and writes the five scores of each, in the model's class order, to reference.json.
//
// Usage: copy package.json and record.js to a scratch folder, `npm install` there, then
// `node record.js FIXTURES_FOLDER` (tests/content/fixtures of this tree).
const fs = require("fs");
const path = require("path");
const tf = require("@tensorflow/tfjs");
const nsfwjs = require("nsfwjs");
const { PNG } = require("pngjs");

const fixtures = path.resolve(process.argv[2] || path.join(__dirname, "..", "fixtures"));

async function main() {
  await tf.setBackend("cpu");
  const model = await nsfwjs.load("MobileNetV2");
  const names = fs.readdirSync(fixtures).filter((n) => n.endsWith(".png")).sort();
  const pictures = [];
  for (const name of names) {
    const png = PNG.sync.read(fs.readFileSync(path.join(fixtures, name)));
    const rgb = new Int32Array(png.width * png.height * 3);
    for (let i = 0, j = 0; i < png.data.length; i += 4) {
      rgb[j++] = png.data[i];
      rgb[j++] = png.data[i + 1];
      rgb[j++] = png.data[i + 2];
    }
    const picture = tf.tensor3d(rgb, [png.height, png.width, 3], "int32");
    const output = model.infer(picture);
    // Each score is a float32; a JavaScript number prints it exactly.
    const scores = Array.from(output.dataSync());
    output.dispose();
    picture.dispose();
    pictures.push({ file: name, width: png.width, height: png.height, scores });
    console.log(name, scores.map((s) => s.toFixed(6)).join(" "));
  }
  const record = {
    recordedWith: { "@tensorflow/tfjs": tf.version.tfjs, nsfwjs: "4.4.0", backend: tf.getBackend() },
    classes: ["Drawing", "Hentai", "Neutral", "Porn", "Sexy"],
    pictures,
  };
  fs.writeFileSync(path.join(fixtures, "reference.json"), JSON.stringify(record, null, 2) + "\n");
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
