#!/usr/bin/python3
"""Writes a 4000x3000 JPEG made from an ordinary picture: big_jpeg.py OUT.jpg [GRAIN]

The picture is python3-skimage's photograph of a cat (chelsea.png, 451x300), enlarged
bicubically and saved at quality 90 with 4:2:0 chroma, as a camera would. Enlarged, it is
smoother than a photograph taken at that size and compresses to 0.8 MB; GRAIN (default 0) adds
a fixed grain of that standard deviation in 0..255 steps: 8 brings it to about 4 MB, the size
of a camera's 12-megapixel photograph. The size matters: at the smallest DCT scale, reading
the compressed data is most of a JPEG's decoding time. Needs Debian's python3-pil,
python3-numpy and python3-skimage.
"""
import os
import sys

import numpy as np
from PIL import Image
import skimage

SIZE = (4000, 3000)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    grain = float(sys.argv[2]) if len(sys.argv) == 3 else 0.0
    source = os.path.join(os.path.dirname(skimage.__file__), "data", "chelsea.png")
    with Image.open(source) as picture:
        big = picture.convert("RGB").resize(SIZE, Image.BICUBIC)
    if grain:
        noise = np.random.default_rng(1).normal(0, grain, (SIZE[1], SIZE[0], 1))
        big = Image.fromarray(np.clip(np.asarray(big) + noise, 0, 255).astype(np.uint8))
    partial = sys.argv[1] + ".partial"
    big.save(partial, "JPEG", quality=90, subsampling="4:2:0")
    os.replace(partial, sys.argv[1])


if __name__ == "__main__":
    main()
