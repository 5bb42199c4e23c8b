#!/usr/bin/python3
"""Holds the content check's JPEG decoding to Pillow's on many large JPEGs.

Usage: jpeg_fidelity.py BUILD_DIR [COUNT]   (COUNT defaults to 400)

Makes COUNT JPEGs, one at a time, from ordinary pictures: Debian's wallpapers
(/usr/share/backgrounds, /usr/share/desktop-base, /usr/share/wallpapers, where present) and
python3-skimage's data pictures, each cropped and enlarged to a long side of 2000 to 4200
pixels and saved at a quality of 70 to 95, with 4:2:0 or 4:4:4 chroma, progressive or not.
Pillow (libjpeg-turbo, its accurate integer transform and smooth chroma upsampling) decodes
each in full, and numpy makes the network's input of its pixels as TensorFlow.js does (divided
by 255 in float32, resized bilinearly with the corners aligned in float64, rounded to float32).
BUILD_DIR's quillane_bench_content_input_compare decodes the same file as the scan does and
prints, per picture, whether the pixels are the same, the largest difference between the two
inputs and between the two inputs' scores of each class. Prints the totals at the end.
Needs Debian's python3-pil, python3-numpy and python3-skimage.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image
import skimage

MODEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "third_party", "nsfwjs",
                     "model.json")
FOLDERS = ["/usr/share/backgrounds", "/usr/share/desktop-base", "/usr/share/wallpapers",
           os.path.join(os.path.dirname(skimage.__file__), "data")]
SIDE = 224


def ordinary_pictures():
    found = []
    for folder in FOLDERS:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if name.lower().endswith((".jpg", ".jpeg", ".png")):
                    found.append(os.path.join(root, name))
    pictures = []
    for path in sorted(set(found)):
        try:
            with Image.open(path) as picture:
                if min(picture.size) >= 64:
                    pictures.append(path)
        except OSError:
            pass
    return pictures


def make_jpeg(source, rng, out):
    """A crop of `source` enlarged to a long side of 2000..4200, saved as a JPEG at `out`."""
    with Image.open(source) as opened:
        picture = opened.convert("RGB")
    width, height = picture.size
    crop_w = int(width * rng.uniform(0.6, 1.0))
    crop_h = int(height * rng.uniform(0.6, 1.0))
    left = int(rng.integers(0, width - crop_w + 1))
    top = int(rng.integers(0, height - crop_h + 1))
    picture = picture.crop((left, top, left + crop_w, top + crop_h))
    scale = rng.integers(2000, 4201) / max(crop_w, crop_h)
    size = (max(64, round(crop_w * scale)), max(64, round(crop_h * scale)))
    picture = picture.resize(size, Image.BICUBIC)
    quality = int(rng.integers(70, 96))
    subsampling = "4:2:0" if rng.random() < 0.5 else "4:4:4"
    progressive = bool(rng.random() < 0.5)
    picture.save(out, "JPEG", quality=quality, subsampling=subsampling, progressive=progressive)
    return f"{size[0]}x{size[1]} q{quality} {subsampling}{' progressive' if progressive else ''}"


def aligned_bilinear(pixels):
    """TensorFlow's resize_bilinear with align_corners, on values divided by 255 in float32."""
    values = pixels.astype(np.float32) / np.float32(255)
    height, width = values.shape[:2]

    def samples(size):
        source = (size - 1.0) / (SIDE - 1) * np.arange(SIDE)
        low = np.floor(source)
        high = np.minimum(size - 1, np.ceil(source))
        return low.astype(int), high.astype(int), source - low

    top, bottom, fy = samples(height)
    left, right, fx = samples(width)
    rows_top = values[top].astype(np.float64)
    rows_bottom = values[bottom].astype(np.float64)
    fx = fx[None, :, None]
    upper = rows_top[:, left] + (rows_top[:, right] - rows_top[:, left]) * fx
    lower = rows_bottom[:, left] + (rows_bottom[:, right] - rows_bottom[:, left]) * fx
    return (upper + (lower - upper) * fy[:, None, None]).astype(np.float32)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    tool = os.path.join(sys.argv[1], "bench", "quillane_bench_content_input_compare")
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 400
    sources = ordinary_pictures()
    print(f"{len(sources)} ordinary pictures, {count} JPEGs made of them")
    rng = np.random.default_rng(20261218)
    same_pixels = 0
    largest_input = largest_score = 0.0
    with tempfile.TemporaryDirectory() as work, subprocess.Popen(
            [tool, MODEL], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True) as compare:
        jpeg, pixels_file, input_file = (os.path.join(work, n) for n in ("p.jpg", "p.rgb", "p.f32"))
        for index in range(count):
            source = sources[index % len(sources)]
            kind = make_jpeg(source, rng, jpeg)
            with Image.open(jpeg) as decoded:
                pixels = np.asarray(decoded.convert("RGB"))
            pixels.tofile(pixels_file)
            aligned_bilinear(pixels).astype("<f4").tofile(input_file)
            compare.stdin.write(f"{jpeg}\t{pixels_file}\t{input_file}\n")
            compare.stdin.flush()
            fields = compare.stdout.readline().rstrip("\n").split("\t")
            if fields[0] == "undecodable":
                print(f"{index}: not decoded: {kind} from {source}")
                continue
            same, input_difference, score_difference = int(fields[0]), float(fields[1]), float(fields[2])
            same_pixels += same
            largest_input = max(largest_input, input_difference)
            largest_score = max(largest_score, score_difference)
            if not same or score_difference > 2e-3:
                print(f"{index}: pixels {'same' if same else 'DIFFER'}, input {input_difference:.3g}, "
                      f"scores {score_difference:.3g}: {kind} from {source}")
    print(f"pixels the same as Pillow's in {same_pixels} of {count} JPEGs")
    print(f"largest input difference {largest_input:.3g}, largest score difference per class "
          f"{largest_score:.3g} (target: at most 2e-3)")


if __name__ == "__main__":
    main()
