"""Helpers shared by the picture generators: output paths, seeded randomness,
fractal noise, blurs and the writers that keep every file byte-for-byte
reproducible (no timestamps, no optional chunks, fixed encoder settings).

Everything works on float32 NumPy arrays in the range 0..1 until the writer
quantises them, so the generators can mix layers without thinking about bytes.
"""

import os

import numpy as np
from PIL import Image

REPO_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def outPath(*parts):
    """Absolute path of a generated file, creating its folder on the way."""
    path = os.path.join(REPO_ROOT, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def hiresPath(relative):
    """Where the larger version of data/<name> goes: data/hires/<name>, for render scales above 1."""
    return outPath("data", "hires", os.path.relpath(relative, "data"))


def fontPath(name):
    return os.path.join(FONT_DIR, name)


def rng(seed):
    return np.random.default_rng(seed)


def finer(spectrum, height, width, scale):
    """The field of a height x width spectrum (rfft2) sampled scale times more
    densely, by band-limited interpolation: the larger picture's pixels cover
    each normal pixel's square, so box-averaging them gives the normal field back."""
    bigHeight, bigWidth = height * scale, width * scale
    big = np.zeros((bigHeight, bigWidth // 2 + 1), np.complex128)
    half = height // 2  # the Nyquist row and column are left out
    big[:half, :width // 2] = spectrum[:half, :width // 2]
    big[bigHeight - half + 1:, :width // 2] = spectrum[half + 1:, :width // 2]
    shift = 0.5 / scale - 0.5  # in normal pixels: where the first finer pixel's centre lies
    fy = np.fft.fftfreq(bigHeight)[:, None] * scale
    fx = np.fft.rfftfreq(bigWidth)[None, :] * scale
    big *= np.exp(2j * np.pi * (fy + fx) * shift)
    return (np.fft.irfft2(big, s=(bigHeight, bigWidth)) * (scale * scale)).astype(np.float32)


def fractalNoise(random, height, width, beta, yScale=1.0, minWavelength=0.0, scale=1):
    """Spectral-synthesis noise: white noise shaped by 1/f^beta, normalised to 0..1.

    yScale is the number of world units per row: a picture that the screen
    shows stretched or squashed is drawn the other way, so it looks round there.
    minWavelength (in pixels) cuts off detail finer than that. The same random
    numbers make the same field at any scale (pixels per unit).
    """
    white = random.standard_normal((height, width)).astype(np.float32)
    spectrum = np.fft.rfft2(white)
    fy = np.fft.fftfreq(height)[:, None] / yScale
    fx = np.fft.rfftfreq(width)[None, :]
    f = np.sqrt(fx * fx + fy * fy)
    f[0, 0] = 1.0
    shape = f ** (-beta / 2.0)
    shape[0, 0] = 0.0
    if minWavelength > 0:
        shape *= np.exp(-(f * minWavelength) ** 2)
    if scale != 1:
        return normalise(finer(spectrum * shape, height, width, scale))
    field = np.fft.irfft2(spectrum * shape, s=(height, width)).astype(np.float32)
    return normalise(field)


def bandNoise(random, height, width, wavelength, yScale=1.0, scale=1):
    """Noise made of features about 'wavelength' world units across, mostly in -1..1
    (yScale and scale as for fractalNoise)."""
    white = random.standard_normal((height, width)).astype(np.float32)
    fy = np.fft.fftfreq(height)[:, None] / yScale
    fx = np.fft.rfftfreq(width)[None, :]
    f0 = 1.0 / wavelength
    shape = np.exp(-((np.sqrt(fx * fx + fy * fy) - f0) / (0.45 * f0)) ** 2)
    if scale != 1:
        field = finer(np.fft.rfft2(white) * shape, height, width, scale)
    else:
        field = np.fft.irfft2(np.fft.rfft2(white) * shape, s=(height, width)).astype(np.float32)
    return field / (3.0 * field.std())


def normalise(a):
    lo, hi = float(a.min()), float(a.max())
    return ((a - lo) / (hi - lo if hi > lo else 1.0)).astype(np.float32)


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def gaussianBlur(a, sigma):
    """Gaussian blur of a 2-D array (or each channel of a 3-D one), zero outside.

    Done in the frequency domain on a padded copy, so large glows cost the same
    as small ones and nothing wraps around the edges.
    """
    if a.ndim == 3:
        return np.stack([gaussianBlur(a[..., c], sigma) for c in range(a.shape[2])], axis=-1)
    pad = int(np.ceil(3.5 * sigma)) + 1
    h, w = a.shape
    padded = np.zeros((h + 2 * pad, w + 2 * pad), np.float32)
    padded[pad:pad + h, pad:pad + w] = a
    fy = np.fft.fftfreq(padded.shape[0])[:, None]
    fx = np.fft.rfftfreq(padded.shape[1])[None, :]
    kernel = np.exp(-2.0 * (np.pi * sigma) ** 2 * (fx * fx + fy * fy))
    out = np.fft.irfft2(np.fft.rfft2(padded) * kernel, s=padded.shape)
    return out[pad:pad + h, pad:pad + w].astype(np.float32)


def toBytes(a):
    return (np.clip(a, 0.0, 1.0) * 255.0 + 0.5).astype(np.uint8)


def maskFromImage(image):
    return np.asarray(image, np.float32) / 255.0


def saveRgbPng(rgb, path):
    Image.fromarray(toBytes(rgb), "RGB").save(path, optimize=True)


def saveRgbaPng(rgb, alpha, path):
    """Straight-alpha RGBA; the caller gives transparent pixels a sensible colour."""
    rgba = np.concatenate([toBytes(rgb), toBytes(alpha)[..., None]], axis=-1)
    Image.fromarray(rgba, "RGBA").save(path, optimize=True)


def unpremultiply(premultiplied, alpha, fallbackRgb):
    """Straight colour from premultiplied colour and alpha.

    Where nothing is left (alpha rounds to 0) the colour is fallbackRgb, so
    linear filtering at a soft rim never pulls in dark or random texels.
    """
    fallbackRgb = np.asarray(fallbackRgb, np.float32)
    visible = (toBytes(alpha) > 0)[..., None]
    safe = np.where(alpha > 1e-6, alpha, 1.0)[..., None]
    return np.where(visible, np.clip(premultiplied / safe, 0.0, 1.0), fallbackRgb).astype(np.float32)
