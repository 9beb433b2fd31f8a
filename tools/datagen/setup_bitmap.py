"""The setup dialog's picture (demosystem/resources/setup.bmp): 358 x 165, 16-bit 5-6-5.

Soft orange flames and light ribbons with the group name faintly behind them.
Written by hand because Pillow cannot write BI_BITFIELDS bitmaps: a 14-byte
file header, a 40-byte BITMAPINFOHEADER, the three colour masks, then the rows
bottom-up. An ordered dither keeps the gradients free of 5-6-5 banding.
"""

import struct

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from common import fontPath, fractalNoise, gaussianBlur, maskFromImage, outPath, rng, smoothstep

WIDTH, HEIGHT = 358, 165
BI_BITFIELDS = 3
MASKS = (0xF800, 0x07E0, 0x001F)
PIXELS_PER_METRE = 2835  # 72 dpi

BAYER4 = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]], np.float32) / 16.0 - 0.5


def painting():
    random = rng(0x5E7B)
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH].astype(np.float32)
    u, v = x / WIDTH, y / HEIGHT
    # Flames rise from the foot: noise stretched upwards, faded towards the top.
    flames = fractalNoise(random, HEIGHT, WIDTH, 2.4, yScale=0.45)
    heat = np.clip(0.15 + 0.8 * v ** 1.3 + 0.75 * (flames - 0.5), 0.0, 1.0)
    # Ribbons of light sweeping across.
    ribbons = np.zeros_like(u)
    for k, (amp, freq, phase, yc, width) in enumerate([(0.16, 1.3, 0.4, 0.42, 0.020), (0.12, 1.9, 2.1, 0.55, 0.014),
                                                     (0.20, 0.9, 4.0, 0.62, 0.030), (0.09, 2.6, 1.1, 0.36, 0.010)]):
        centre = yc + amp * np.sin(2 * np.pi * freq * u + phase) * (0.6 + 0.4 * np.sin(3.1 * u + k))
        ribbons += np.exp(-((v - centre) / width) ** 2) * (0.55 + 0.45 * np.sin(np.pi * u) ** 0.5)
    glow = gaussianBlur(ribbons, 6.0)

    text = Image.new("L", (WIDTH, HEIGHT), 0)
    font = ImageFont.truetype(fontPath("DejaVuSans-BoldOblique.ttf"), 54)
    ImageDraw.Draw(text).text((WIDTH - 22, HEIGHT - 18), "KELVADOR", font=font, fill=255, anchor="rb")
    letters = maskFromImage(text)
    letterGlow = gaussianBlur(letters, 4.0)

    energy = 0.55 * heat + 0.55 * ribbons + 0.45 * glow + 0.11 * letters + 0.14 * letterGlow
    energy = np.clip(energy, 0.0, 1.6)
    # Dark ember brown through orange to a pale gold where it is hottest.
    stops = np.array([0.0, 0.35, 0.7, 1.05, 1.6], np.float32)
    colours = np.array([(0.10, 0.02, 0.01), (0.48, 0.10, 0.02), (0.93, 0.38, 0.05), (1.0, 0.66, 0.20),
                        (1.0, 0.93, 0.72)], np.float32)
    rgb = np.stack([np.interp(energy, stops, colours[:, c]) for c in range(3)], axis=-1)
    vignette = 1.0 - 0.45 * smoothstep(0.35, 0.75, np.hypot(u - 0.5, (v - 0.5) * 0.8))
    return rgb * vignette[..., None]


def to565(rgb):
    """Quantise 0..1 colour to 5-6-5 with a 4 x 4 ordered dither."""
    threshold = np.tile(BAYER4, (HEIGHT // 4 + 1, WIDTH // 4 + 1))[:HEIGHT, :WIDTH]
    levels = np.array([31, 63, 31], np.float32)
    q = np.floor(np.clip(rgb, 0, 1) * levels + 0.5 + threshold[..., None])
    q = np.clip(q, 0, levels).astype(np.uint16)
    return (q[..., 0] << 11) | (q[..., 1] << 5) | q[..., 2]


def bitfieldsBmp(pixels565):
    height, width = pixels565.shape
    rowBytes = (width * 2 + 3) & ~3
    imageSize = rowBytes * height
    pixelOffset = 14 + 40 + 12
    fileHeader = struct.pack("<2sIHHI", b"BM", pixelOffset + imageSize, 0, 0, pixelOffset)
    infoHeader = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 16, BI_BITFIELDS, imageSize,
                             PIXELS_PER_METRE, PIXELS_PER_METRE, 0, 0)
    masks = struct.pack("<III", *MASKS)
    rows = bytearray()
    for row in pixels565[::-1]:  # bottom-up
        data = row.astype("<u2").tobytes()
        rows += data + b"\0" * (rowBytes - len(data))
    return fileHeader + infoHeader + masks + bytes(rows)


def makeSetupBitmap():
    path = outPath("demosystem", "resources", "setup.bmp")
    with open(path, "wb") as f:
        f.write(bitfieldsBmp(to565(painting())))
    return [path]
