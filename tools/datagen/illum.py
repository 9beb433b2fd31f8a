"""The glowing light of the quad grid (data/illum.png, 256 x 256 RGB).

The grid blends 125 of these by their own colour (result = quad x quad +
previous x (1 - quad)), so black means "leave the picture behind alone": the
border and corners must be exactly (0, 0, 0), and the light fades into them
smoothly so no quad shows a square edge.
"""

import numpy as np

from common import outPath, saveRgbPng, smoothstep

SIZE = 256


def glowProfile(r):
    """Brightness over the radius r (0 centre, 1 middle of an edge)."""
    core = np.exp(-(r / 0.2) ** 2)
    halo = 0.7 * np.exp(-(r / 0.46) ** 2)
    ring = 0.12 * np.exp(-((r - 0.58) / 0.06) ** 2)
    fade = 1.0 - smoothstep(0.55, 0.93, r)
    return np.clip(core + halo + ring, 0.0, 1.0) * fade


def makeIllum():
    centre = (SIZE - 1) / 2.0
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(np.float32)
    r = np.hypot(x - centre, y - centre) / (SIZE / 2.0)
    f = glowProfile(r)
    # Icy tint: the hot centre stays white, the halo leans to cyan-blue.
    rgb = np.stack([f ** 1.6, f ** 1.08, f ** 0.85], axis=-1)
    rgb[r >= 0.93] = 0.0
    # The layer composite squares the grid's picture on screen; a softer curve
    # here keeps some of the halo visible without greying the black between.
    rgb = rgb ** 0.72
    path = outPath("data", "illum.png")
    saveRgbPng(rgb, path)
    return [path]
