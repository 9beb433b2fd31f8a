"""The glowing light of the quad grid (data/illum.png, 256 x 256 RGB, and
data/hires/illum.png, 1024 x 1024): a six-rayed
star flare in a soft halo.

The grid blends 125 of these by their own colour (result = quad x quad +
previous x (1 - quad)), so black means "leave the picture behind alone": the
border and corners must be exactly (0, 0, 0), and the light fades into them
smoothly so no quad shows a square edge.

Every quad turns about its centre, and a round glow would hide that; the rays
show it. Six of them, because the grid is often seen a quarter turn apart: a
four- or two-rayed star would look the same there, a six-rayed one looks its
most different (its rays fall half-way between where they were).
"""

import numpy as np

from common import hiresPath, outPath, saveRgbPng, smoothstep

SIZE = 256
# The nearest quads (1.2 units across, 2 units from the eye) are 1235 frame
# pixels across at render scale 4: the picture's four times, 1024, is still
# magnified there.
HIRES_SIZE = 1024
RAYS = 6
RAY_LENGTH = 0.92  # radius (1 = middle of an edge) at which a ray has tapered away
RAY_WIDTH = 0.06  # half-width of a ray at its root, same unit
EDGE = 0.93  # black from here out, so a turned quad's corners never show


def starFlare(r, angle):
    """Brightness at radius r and angle (radians)."""
    period = 2.0 * np.pi / RAYS
    offRay = (angle + period / 2.0) % period - period / 2.0
    across = r * np.abs(np.sin(offRay))
    taper = np.clip(1.0 - r / RAY_LENGTH, 0.0, 1.0)
    ray = 0.95 * np.exp(-(across / (RAY_WIDTH * (0.25 + 0.75 * taper))) ** 2) * taper ** 1.5
    core = np.exp(-(r / 0.13) ** 2)
    halo = 0.75 * np.exp(-(r / 0.3) ** 2)
    # Added like light (screen), so where they meet nothing flattens into a white plateau.
    light = 1.0 - (1.0 - core) * (1.0 - halo) * (1.0 - ray)
    return light * (1.0 - smoothstep(0.6, EDGE, r))


def drawIllum(size, path):
    centre = (size - 1) / 2.0
    y, x = np.mgrid[0:size, 0:size].astype(np.float32)
    r = np.hypot(x - centre, y - centre) / (size / 2.0)
    f = starFlare(r, np.arctan2(y - centre, x - centre))
    # Icy tint: the hot centre stays white, the halo leans to cyan-blue.
    rgb = np.stack([f ** 1.6, f ** 1.08, f ** 0.85], axis=-1)
    rgb[r >= EDGE] = 0.0
    # The layer composite squares the grid's picture on screen; a softer curve
    # here keeps some of the halo visible without greying the black between.
    rgb = rgb ** 0.72
    saveRgbPng(rgb, path)


def makeIllum():
    """The normal picture and the larger one: the flare is a function of the
    radius, so it is simply drawn on more pixels."""
    paths = [outPath("data", "illum.png"), hiresPath("data/illum.png")]
    drawIllum(SIZE, paths[0])
    drawIllum(HIRES_SIZE, paths[1])
    return paths
