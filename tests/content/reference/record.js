// Runs nsfwjs's own pipeline on every PNG of the fixtures folder with both of its MobileNetV2
// models, the small one (MobileNetV2, a layers model) and the midsized one (MobileNetV2Mid, a
// graph model), and writes the five scores of each to reference.json, in the models' class
// order: the small model's as "scores", the midsized one's as "scoresMid". Both go through the
// same infer: divide by 255, resize bilinearly with aligned corners unless already 224 square.
// Before recording, it prints each model's input size, kind and divisor, and stops unless they
// are those: the C++ side prepares one picture the same way for both.
//
// Usage: copy package.json and record.js to a scratch folder, `npm install` there, then
// `node record.js FIXTURES_FOLDER` (tests/content/fixtures of this tree).
const fs = require("fs");
const path = require("path");
const tf = require("@tensorflow/tfjs");
const nsfwjs = require("nsfwjs");
const { PNG } = require("pngjs");

const fixtures = path.resolve(process.argv[2] || path.join(__dirname, "..", "fixtures"));
const modelNames = ["MobileNetV2", "MobileNetV2Mid"];
const inputSize = 224;
const divisor = 255;

// What infer does to a picture before the network sees it, as this model was loaded.
function checkPreparation(name, model) {
  const size = model.options.size;
  const kind = model.options.type || "layers";
  const offset = model.normalizationOffset.dataSync()[0];
  const input = model.model.inputs[0].shape;
  console.log(`${name}: ${kind} model, infer resizes to ${size}x${size} and divides by ${offset};` +
    ` network input [${input}]`);
  if (size !== inputSize || offset !== divisor || input[1] !== inputSize || input[2] !== inputSize) {
    throw new Error(`${name} does not take ${inputSize}x${inputSize} pictures divided by ${divisor}`);
  }
}

function readPicture(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  const rgb = new Int32Array(png.width * png.height * 3);
  for (let i = 0, j = 0; i < png.data.length; i += 4) {
    rgb[j++] = png.data[i];
    rgb[j++] = png.data[i + 1];
    rgb[j++] = png.data[i + 2];
  }
  return { width: png.width, height: png.height, rgb };
}

function scoresOf(model, picture) {
  const input = tf.tensor3d(picture.rgb, [picture.height, picture.width, 3], "int32");
  const output = model.infer(input);
  // Each score is a float32; a JavaScript number prints it exactly.
  const scores = Array.from(output.dataSync());
  output.dispose();
  input.dispose();
  return scores;
}

async function main() {
  await tf.setBackend("cpu");
  const models = [];
  for (const name of modelNames) {
    const model = await nsfwjs.load(name);
    checkPreparation(name, model);
    models.push(model);
  }
  const [small, mid] = models;
  const names = fs.readdirSync(fixtures).filter((n) => n.endsWith(".png")).sort();
  const pictures = [];
  for (const name of names) {
    const picture = readPicture(path.join(fixtures, name));
    const scores = scoresOf(small, picture);
    const scoresMid = scoresOf(mid, picture);
    pictures.push({ file: name, width: picture.width, height: picture.height, scores, scoresMid });
    const shown = (values) => values.map((s) => s.toFixed(6)).join(" ");
    console.log(`${name}\n  small ${shown(scores)}\n  mid   ${shown(scoresMid)}`);
  }
  const record = {
    recordedWith: {
      "@tensorflow/tfjs": tf.version.tfjs,
      nsfwjs: "4.4.0",
      backend: tf.getBackend(),
      models: modelNames,
    },
    classes: ["Drawing", "Hentai", "Neutral", "Porn", "Sexy"],
    pictures,
  };
  fs.writeFileSync(path.join(fixtures, "reference.json"), JSON.stringify(record, null, 2) + "\n");
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
