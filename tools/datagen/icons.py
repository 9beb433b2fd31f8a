"""The demo's desktop icon (productions/kelvador/icons/icon-256.png, -48, -32): a dark rounded
tile with a tilted grid of glowing cyan quads, as in the demo's first scene,
and an orange K in front. Painted once at 1024 px and scaled down, so the
small sizes stay smooth.
"""

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from common import fontPath, gaussianBlur, maskFromImage, outPath, smoothstep, toBytes

MASTER = 1024
SIZES = (256, 48, 32)


def tileMask(size, radius):
    image = Image.new("L", (size, size), 0)
    inset = size * 0.03
    ImageDraw.Draw(image).rounded_rectangle([inset, inset, size - 1 - inset, size - 1 - inset], radius, fill=255)
    return maskFromImage(image)


def quadGrid(size):
    image = Image.new("L", (size, size), 0)
    draw = ImageDraw.Draw(image)
    angle = np.radians(18.0)
    rot = np.array([[np.cos(angle), -np.sin(angle)], [np.sin(angle), np.cos(angle)]])
    pitch, half = size * 0.2, size * 0.065
    for i in range(-3, 4):
        for j in range(-3, 4):
            centre = np.array([i * pitch, j * pitch])
            corners = [rot @ (centre + np.array(c) * half) + size / 2 for c in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
            draw.polygon([tuple(c) for c in corners], fill=255)
    return maskFromImage(image)


def letterK(size):
    image = Image.new("L", (size, size), 0)
    font = ImageFont.truetype(fontPath("DejaVuSans-Bold.ttf"), int(size * 0.72))
    ImageDraw.Draw(image).text((size * 0.52, size * 0.53), "K", font=font, fill=255, anchor="mm")
    return maskFromImage(image)


def paintIcon():
    size = MASTER
    y, x = np.mgrid[0:size, 0:size].astype(np.float32) / size
    tile = tileMask(size, size * 0.2)
    background = np.stack([0.03 + 0.05 * y, 0.04 + 0.06 * y, 0.10 + 0.10 * y], axis=-1)
    # Quads fade out towards the tile's rim, like the grid seen in depth.
    falloff = 1.0 - smoothstep(0.15, 0.5, np.hypot(x - 0.5, y - 0.5))
    quads = quadGrid(size) * falloff
    quadGlow = gaussianBlur(quads, size * 0.02)
    cyan = np.array([0.25, 0.85, 1.0], np.float32)
    rgb = background + cyan * (0.55 * quads + 0.9 * quadGlow)[..., None]
    letter = letterK(size)
    letterGlow = gaussianBlur(letter, size * 0.025)
    orange = np.array([1.0, 0.45, 0.06], np.float32)
    rgb = rgb * (1.0 - 0.8 * letterGlow)[..., None] + orange * (1.2 * letterGlow)[..., None]
    letterRgb = np.stack([np.ones_like(y), 0.85 - 0.35 * y, 0.55 - 0.45 * y], axis=-1)
    rgb = rgb * (1.0 - letter)[..., None] + letterRgb * letter[..., None]
    rgb = np.clip(rgb, 0.0, 1.0)
    return np.concatenate([toBytes(rgb), toBytes(tile)[..., None]], axis=-1)


def makeIcons():
    master = Image.fromarray(paintIcon(), "RGBA")
    paths = []
    for size in SIZES:
        path = outPath("productions", "kelvador", "icons", "icon-%d.png" % size)
        master.resize((size, size), Image.LANCZOS).save(path, optimize=True)
        paths.append(path)
    return paths
