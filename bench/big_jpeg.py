#!/usr/bin/python3
"""Writes a 4000x3000 JPEG made from an ordinary picture: big_jpeg.py OUT.jpg

The picture is python3-skimage's photograph of a cat (chelsea.png), enlarged bicubically, with
a fixed grain added so that it holds as much detail as a camera's 12-megapixel photograph
(about 4 MB; the enlargement alone compresses to a fifth of that, and a JPEG's size is most of
its decoding time at the smallest DCT scale), saved at quality 90 with 4:2:0 chroma, as a
camera would. Needs Debian's python3-pil, python3-numpy and python3-skimage.
"""
import os
import sys

import numpy as np
from PIL import Image
import skimage

SIZE = (4000, 3000)
GRAIN = 8  # standard deviation of the added grain, in 0..255 steps


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    source = os.path.join(os.path.dirname(skimage.__file__), "data", "chelsea.png")
    with Image.open(source) as picture:
        big = np.asarray(picture.convert("RGB").resize(SIZE, Image.BICUBIC), np.float32)
    grain = np.random.default_rng(1).normal(0, GRAIN, big.shape[:2] + (1,)).astype(np.float32)
    big = Image.fromarray(np.clip(big + grain, 0, 255).astype(np.uint8))
    partial = sys.argv[1] + ".partial"
    big.save(partial, "JPEG", quality=90, subsampling="4:2:0")
    os.replace(partial, sys.argv[1])


if __name__ == "__main__":
    main()
