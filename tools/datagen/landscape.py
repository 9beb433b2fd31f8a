"""The flyby picture (data/flyby.jpg, 1024 x 2048): a landscape seen from above,
and the same landscape at HIRES_SCALE times the size (data/hires/flyby.jpg)
for render scales above 1.

The land rises from a coast at the foot of the picture through river plains
with fields, villages and roads to forested hills and snowy mountains at the
top, so the elliptical pan crosses every kind of ground.

Two things happen to the picture on its way to the screen, and it is painted
to come out right after both:
- The pan stretches a window of 640 x 320 texels over 640 x 480 pixels, and
  the layer composite shows the left 512 x 450 pixels of that in a 640 x 320
  band. A texel ends up 1.25 pixels wide and 1.065 tall, so everything is laid
  out in "world" units in which a row is 1.065 / 1.25 units tall.
- The composite blends the layer onto black by its own colour, which squares
  it; the picture stores the square root of the colours meant to be seen.

Sizes are in world units, so the larger picture is the same land on more
pixels: its noise fields are the normal ones finely resampled (the same random
numbers), what is drawn (roads, houses, field edges, furrows, shore lines) is
drawn again at the finer pixel, and where villages and houses go is decided on
the normal picture's terrain, so both pictures have them in the same places.
At render scale 4 the pan shows a normal texel 4 frame pixels wide and 4.26
screen pixels tall: four times would be 4096 x 8192, 128 MiB of texture (171
with mipmaps), for a pan that only ever crosses 70% x 75% of the picture.
Twice is 2048 x 4096, 32 MiB (43 with mipmaps): a texel per pixel at scale 2,
two pixels per texel at scale 4. (Four times, tried: the scale-3 frames of the
pan, averaged down, drift below 30 dB of the scale-1 frames, which show the
normal picture magnified.)
"""

import numpy as np
from PIL import Image, ImageDraw

from common import bandNoise, fractalNoise, gaussianBlur, hiresPath, normalise, outPath, rng, smoothstep, toBytes

WIDTH, HEIGHT = 1024, 2048
ROW_UNITS = (480 / 320 * 320 / (0.88 * 512)) / (640 / 512)  # world units per picture row, about 0.85
SUPERSAMPLE = 3          # drawn roads and houses are anti-aliased by this factor
SEA_LEVEL = 0.30
JPEG_QUALITY = 90
HIRES_SCALE = 2
HIRES_JPEG_QUALITY = 88

FIELD_COLOURS = np.array([
    (0.80, 0.69, 0.38),   # wheat
    (0.87, 0.77, 0.47),   # ripe barley
    (0.43, 0.58, 0.22),   # young crop
    (0.31, 0.46, 0.19),   # maize
    (0.46, 0.35, 0.23),   # ploughed
    (0.59, 0.48, 0.33),   # stubble
    (0.50, 0.63, 0.31),   # pasture
    (0.89, 0.83, 0.27),   # rapeseed
    (0.58, 0.50, 0.66),   # lavender
], np.float32)
FIELD_WEIGHTS = np.array([14, 8, 14, 9, 11, 8, 14, 3, 0.7], np.float64)


class Terrain:
    """Per-pixel world coordinates, the height map and what is derived from it,
    at `scale` pixels per world unit across (the normal picture's pixel is one)."""

    def __init__(self, random, scale=1):
        self.scale = scale
        rows, cols = np.mgrid[0:HEIGHT * scale, 0:WIDTH * scale].astype(np.float32)
        # A pixel's centre in normal pixels: the finer pixels tile each normal one.
        self.x = (cols + 0.5) / scale - 0.5
        self.y = ((rows + 0.5) / scale - 0.5) * ROW_UNITS
        self.height = self.makeHeight(random)
        self.river, self.riverBank = self.makeRivers(random)
        self.height = self.height - 0.025 * self.riverBank
        gy, gx = np.gradient(self.height)
        self.gradX = gx * scale
        self.gradY = gy * scale / ROW_UNITS
        self.slope = np.hypot(self.gradX, self.gradY) * 400.0

    def noise(self, random, beta, minWavelength=0.0):
        return fractalNoise(random, HEIGHT, WIDTH, beta, ROW_UNITS, minWavelength, self.scale)

    def band(self, random, wavelength, yScale=ROW_UNITS):
        return bandNoise(random, HEIGHT, WIDTH, wavelength, yScale, self.scale)

    def above(self):
        """Height above the sea, 0 at the shore and 1 at the highest peaks."""
        return (self.height - SEA_LEVEL) / (1.0 - SEA_LEVEL)

    def makeHeight(self, random):
        macro = self.noise(random, 3.6)
        # Rolling hills: octaves of band-limited noise, fine ones weak.
        hills = sum(self.band(random, wavelength) * (wavelength / 160.0) ** 0.9
                    for wavelength in (160.0, 80.0, 40.0, 20.0, 10.0))
        # Mountains: ridged octaves (sharp crests where the noise crosses zero).
        ridges = sum((1.0 - np.clip(np.abs(self.band(random, wavelength)), 0, 1)) ** 2
                     * (wavelength / 220.0) ** 0.8
                     for wavelength in (220.0, 110.0, 55.0, 27.0, 13.0))
        ridges = normalise(ridges)
        # Mountains at the top, plains in the middle, the coast at the foot,
        # with noise enough to push hills and bays across that slope.
        rows = (np.arange(HEIGHT * self.scale, dtype=np.float32) + 0.5) / self.scale - 0.5
        profile = np.interp(rows, [0, 480, 900, 1500, HEIGHT], [0.66, 0.54, 0.38, 0.10, -0.20])[:, None]
        above = profile + 0.55 * (macro - 0.5)
        hilliness = 0.015 + 0.06 * smoothstep(0.15, 0.5, above)
        above = above + hilliness * hills
        mountains = smoothstep(0.50, 0.80, above)
        above = above + mountains * 0.40 * (ridges - 0.35)
        return (SEA_LEVEL + (1.0 - SEA_LEVEL) * above).astype(np.float32)

    def makeRivers(self, random):
        # Rivers follow the zero line of a smooth noise field that is stretched
        # along the rows, so they run from the hills down towards the coast; a
        # second field bends them into meanders. Dividing by the gradient turns
        # the field's value into a distance in pixels.
        course = self.band(random, 420.0, ROW_UNITS / 3.0)
        bend = self.band(random, 150.0)
        field = gaussianBlur(course + 0.07 * bend, 2.0 * self.scale)
        gy, gx = np.gradient(field)
        steepness = np.hypot(gx, gy / ROW_UNITS) * self.scale
        distance = np.abs(field) / np.maximum(steepness, 0.5 * float(np.median(steepness)))
        above = self.above()
        lowland = 1.0 - smoothstep(0.36, 0.50, above)
        widthPx = 1.2 + 3.8 * (1.0 - smoothstep(0.0, 0.35, above))
        # A river's edge is a pixel's anti-aliasing wide, at any scale.
        edge = 0.7 / self.scale
        water = (1.0 - smoothstep(widthPx - edge, widthPx + edge, distance)) * smoothstep(0.3, 0.6, lowland)
        bank = np.exp(-(distance / 26.0) ** 2) * lowland
        return water.astype(np.float32), bank.astype(np.float32)


def fieldPattern(terrain, random, cellSize=46.0):
    """Irregular fields from a jittered Voronoi grid: colour, furrows, edges and tracks."""
    x, y = terrain.x, terrain.y
    cellsX = int(WIDTH / cellSize) + 3
    cellsY = int(HEIGHT * ROW_UNITS / cellSize) + 3
    jitter = random.uniform(0.1, 0.9, (cellsY, cellsX, 2)).astype(np.float32)
    kind = random.choice(len(FIELD_COLOURS), size=(cellsY, cellsX), p=FIELD_WEIGHTS / FIELD_WEIGHTS.sum())
    angle = random.uniform(0, np.pi, (cellsY, cellsX)).astype(np.float32)
    period = random.uniform(2.2, 5.0, (cellsY, cellsX)).astype(np.float32)
    tone = random.uniform(-0.06, 0.06, (cellsY, cellsX)).astype(np.float32)
    cx = np.floor(x / cellSize).astype(np.int32)
    cy = np.floor(y / cellSize).astype(np.int32)
    best = np.full(x.shape, 1e9, np.float32)
    second = np.full(x.shape, 1e9, np.float32)
    bestId = np.zeros(x.shape, np.int32)
    secondId = np.zeros(x.shape, np.int32)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            ix = np.clip(cx + dx, 0, cellsX - 1)
            iy = np.clip(cy + dy, 0, cellsY - 1)
            sx = (ix + jitter[iy, ix, 0]) * cellSize
            sy = (iy + jitter[iy, ix, 1]) * cellSize
            d = np.hypot(x - sx, y - sy)
            cell = iy * cellsX + ix
            closer = d < best
            second = np.where(closer, best, np.minimum(second, d))
            secondId = np.where(closer, bestId, np.where(d < second, cell, secondId))
            best = np.where(closer, d, best)
            bestId = np.where(closer, cell, bestId)
    iy, ix = bestId // cellsX, bestId % cellsX
    colour = FIELD_COLOURS[kind[iy, ix]] * (1.0 + tone[iy, ix])[..., None]
    a = angle[iy, ix]
    furrows = np.sin(2 * np.pi * (x * np.cos(a) + y * np.sin(a)) / period[iy, ix])
    colour = colour * (1.0 + 0.07 * furrows)[..., None]
    edge = 1.0 - smoothstep(0.6, 2.2, second - best)
    # Some edges are farm tracks, the rest hedgerows.
    track = ((bestId * 7 + secondId * 13) % 5 == 0).astype(np.float32)
    return colour.astype(np.float32), edge.astype(np.float32), track


def canopy(terrain, random, size):
    """Tree crowns: bright blobs with dark gaps, about 'size' world units across."""
    crowns = terrain.noise(random, 0.6, minWavelength=size)
    return smoothstep(0.45, 0.62, crowns)


def groundColour(terrain, random):
    h = terrain.height
    above = np.clip((h - SEA_LEVEL) / (1.0 - SEA_LEVEL), 0.0, 1.0)
    grain = terrain.noise(random, 1.6)
    blotch = terrain.noise(random, 2.6)

    meadow = np.stack([0.40 + 0.10 * blotch, 0.53 + 0.08 * blotch, 0.24 + 0.04 * grain], -1)
    rock = np.stack([0.47 + 0.12 * grain, 0.44 + 0.10 * grain, 0.40 + 0.09 * grain], -1)
    alpine = np.stack([0.44 + 0.06 * blotch, 0.50 + 0.05 * blotch, 0.32 + 0.04 * blotch], -1)
    sand = np.stack([0.86 + 0.05 * grain, 0.79 + 0.05 * grain, 0.60 + 0.04 * grain], -1)
    snow = np.stack([0.93 + 0.05 * grain, 0.95 + 0.04 * grain, 0.98 + 0.02 * grain], -1)

    colour = meadow.copy()
    fields, edges, tracks = fieldPattern(terrain, random)
    farmland = (1.0 - smoothstep(0.36, 0.46, above)) * (1.0 - smoothstep(1.2, 2.4, terrain.slope))
    farmland *= smoothstep(0.33, 0.45, terrain.noise(random, 3.2))
    colour = mix(colour, fields, farmland)
    hedge = np.array([0.16, 0.27, 0.11], np.float32) * (0.8 + 0.4 * grain[..., None])
    lane = np.array([0.74, 0.67, 0.52], np.float32)
    colour = mix(colour, hedge, edges * farmland * (1.0 - tracks))
    colour = mix(colour, lane, edges * farmland * tracks * 0.9)

    # Forests: patchy in the plains, closed on the hills, thinning at the tree line.
    woods = terrain.noise(random, 2.4)
    forestLine = 1.0 - smoothstep(0.62, 0.72, above)
    threshold = 0.62 - 0.22 * smoothstep(0.25, 0.5, above)
    forest = smoothstep(threshold, threshold + 0.02, woods) * forestLine
    # Strips of trees along the rivers and single trees dotted over the fields.
    clumps = terrain.noise(random, 1.0, minWavelength=4.0)
    riparian = smoothstep(0.35, 0.7, terrain.riverBank * 1.6) * smoothstep(0.45, 0.6, clumps)
    scattered = smoothstep(0.72, 0.80, clumps) * (1.0 - smoothstep(0.2, 0.4, above))
    forest = np.maximum(forest, np.maximum(riparian, scattered) * forestLine)
    crowns = canopy(terrain, random, 3.0)
    conifer = smoothstep(0.40, 0.60, above)
    forestDark = mix(np.array([0.10, 0.22, 0.08], np.float32), np.array([0.07, 0.16, 0.10], np.float32), conifer)
    forestLight = mix(np.array([0.24, 0.40, 0.14], np.float32), np.array([0.15, 0.28, 0.15], np.float32), conifer)
    colour = mix(colour, mix(forestDark, forestLight, crowns), forest)

    mountain = smoothstep(0.55, 0.70, above)
    colour = mix(colour, alpine, mountain * (1.0 - forest))
    colour = mix(colour, rock, smoothstep(0.66, 0.80, above) * 0.6 + smoothstep(2.0, 4.0, terrain.slope) * mountain)
    snowLine = 0.80 + 0.08 * (blotch - 0.5) + 0.03 * terrain.slope
    colour = mix(colour, snow, smoothstep(snowLine, snowLine + 0.03, above))

    beach = (1.0 - smoothstep(0.0, 0.022, above)) * (1.0 - smoothstep(1.5, 3.0, terrain.slope))
    colour = mix(colour, sand, beach)
    return colour.astype(np.float32), forest.astype(np.float32)


def mix(a, b, t):
    t = np.asarray(t, np.float32)
    if t.ndim == 2:
        t = t[..., None]
    return a + (b - a) * t


def shade(terrain, colour, relief=420.0):
    """Hill shading lit from the upper left, so the relief reads at a glance."""
    nx, ny = -terrain.gradX * relief, -terrain.gradY * relief
    nz = np.ones_like(nx)
    norm = np.sqrt(nx * nx + ny * ny + nz * nz)
    light = np.array([-0.55, -0.60, 0.58], np.float32)
    light /= np.linalg.norm(light)
    # Image rows grow downwards, so "up" on screen is negative y here.
    lit = (nx * light[0] + ny * light[1] + nz * light[2]) / norm
    factor = 0.50 + 0.68 * np.clip(lit, 0.0, 1.0)
    return colour * factor[..., None]


def waterColour(terrain, random, colour):
    depth = np.clip((SEA_LEVEL - terrain.height) / 0.18, 0.0, 1.0)
    ripple = terrain.noise(random, 1.2, minWavelength=2.0)
    shallow = np.array([0.22, 0.58, 0.62], np.float32)
    deep = np.array([0.03, 0.15, 0.31], np.float32)
    sea = mix(shallow, deep, np.sqrt(depth)) * (0.94 + 0.12 * ripple[..., None])
    # Surf: broken white lines just off the beach.
    surfBand = np.exp(-((depth - 0.015) / 0.009) ** 2) * smoothstep(0.45, 0.7, ripple)
    sea = mix(sea, np.array([0.90, 0.95, 0.95], np.float32), 0.7 * surfBand)
    inSea = smoothstep(SEA_LEVEL + 0.002, SEA_LEVEL - 0.004, terrain.height)
    colour = mix(colour, sea, inSea)
    riverColour = np.array([0.13, 0.30, 0.38], np.float32) * (0.9 + 0.2 * ripple[..., None])
    return mix(colour, riverColour, terrain.river * (1.0 - inSea))


def catmullRom(points, samplesPerSegment=24):
    p = np.asarray(points, np.float64)
    p = np.vstack([p[0], p, p[-1]])
    out = []
    for i in range(1, len(p) - 2):
        t = np.linspace(0, 1, samplesPerSegment, endpoint=False)[:, None]
        p0, p1, p2, p3 = p[i - 1], p[i], p[i + 1], p[i + 2]
        out.append(0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t ** 2
                          + (-p0 + 3 * p1 - 3 * p2 + p3) * t ** 3))
    out.append(p[-2][None, :])
    return np.vstack(out)


def toCanvas(points, scale):
    """World points to supersampled picture coordinates."""
    p = np.asarray(points, np.float64)
    return [(float(px) * SUPERSAMPLE * scale, float(py) / ROW_UNITS * SUPERSAMPLE * scale) for px, py in p]


def pickSites(terrain, random, count, lowAbove, highAbove, minSpacing):
    """Village centres, decided on the normal picture's terrain."""
    above = terrain.above()
    sites = []
    for _ in range(4000):
        if len(sites) == count:
            break
        col = int(random.uniform(60, WIDTH - 60))
        row = int(random.uniform(40, HEIGHT - 40))
        if not (lowAbove < above[row, col] < highAbove) or terrain.river[row, col] > 0.1:
            continue
        wx, wy = float(col), row * ROW_UNITS
        if all(np.hypot(wx - sx, wy - sy) > minSpacing for sx, sy in sites):
            sites.append((wx, wy))
    return sites


def drawRoads(terrain, random, towns):
    """Roads join the villages from the foot of the picture to the hills."""
    scale = terrain.scale
    size = (WIDTH * SUPERSAMPLE * scale, HEIGHT * SUPERSAMPLE * scale)
    asphalt = Image.new("L", size, 0)
    verge = Image.new("L", size, 0)
    drawA, drawV = ImageDraw.Draw(asphalt), ImageDraw.Draw(verge)
    ordered = sorted(towns, key=lambda p: -p[1])
    routes = [ordered]
    # Side roads from each village to the nearest picture edge.
    for wx, wy in ordered:
        edgeX = -30.0 if wx < WIDTH / 2 else WIDTH + 30.0
        mid = ((wx + edgeX) / 2 + random.uniform(-40, 40), wy + random.uniform(-120, 120))
        routes.append([(wx, wy), mid, (edgeX, wy + random.uniform(-200, 200))])
    for index, route in enumerate(routes):
        wiggled = [route[0]]
        for a, b in zip(route[:-1], route[1:]):
            for f in (0.33, 0.66):
                wiggled.append((a[0] + (b[0] - a[0]) * f + random.uniform(-35, 35),
                                a[1] + (b[1] - a[1]) * f + random.uniform(-35, 35)))
            wiggled.append(b)
        path = toCanvas(catmullRom(wiggled), scale)
        widthPx = (3.2 if index == 0 else 2.2) * SUPERSAMPLE * scale
        drawV.line(path, fill=255, width=int(widthPx + 2.5 * SUPERSAMPLE * scale), joint="curve")
        drawA.line(path, fill=255, width=int(widthPx), joint="curve")
    shrink = (WIDTH * scale, HEIGHT * scale)
    road = np.asarray(asphalt.resize(shrink, Image.BOX), np.float32) / 255.0
    side = np.asarray(verge.resize(shrink, Image.BOX), np.float32) / 255.0
    above = terrain.above()
    keep = smoothstep(0.0, 0.02, above) * (1.0 - smoothstep(0.55, 0.62, above))
    return road * keep, side * keep


def drawVillages(terrain, decided, random, towns):
    """Houses around each village centre and scattered farmsteads, with shadows;
    which houses stand is decided on the normal picture's terrain."""
    scale = terrain.scale
    size = (WIDTH * SUPERSAMPLE * scale, HEIGHT * SUPERSAMPLE * scale)
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    shadow = Image.new("L", size, 0)
    ground = Image.new("L", size, 0)
    draw, drawShadow, drawGround = ImageDraw.Draw(layer), ImageDraw.Draw(shadow), ImageDraw.Draw(ground)
    above = decided.above()
    roofs = [(0.66, 0.27, 0.18), (0.72, 0.36, 0.22), (0.55, 0.24, 0.20), (0.50, 0.50, 0.52), (0.38, 0.40, 0.44),
             (0.80, 0.55, 0.35)]
    houses = []
    for wx, wy in towns:
        radius = random.uniform(45, 70)
        drawGround.ellipse([c * SUPERSAMPLE * scale for c in (wx - radius, (wy - radius) / ROW_UNITS,
                                                      wx + radius, (wy + radius) / ROW_UNITS)], fill=150)
        for _ in range(int(radius * 1.3)):
            r = radius * np.sqrt(random.uniform(0.0, 1.0))
            a = random.uniform(0, 2 * np.pi)
            houses.append((wx + r * np.cos(a), wy + r * np.sin(a), random.uniform(6, 10), random.uniform(5, 7),
                           np.round(random.uniform(0, 2)) * np.pi / 2 + random.uniform(-0.2, 0.2)))
    for _ in range(140):
        wx, wy = random.uniform(20, WIDTH - 20), random.uniform(20, HEIGHT * ROW_UNITS - 20)
        a = random.uniform(0, np.pi)
        for k in range(int(random.integers(1, 4))):
            houses.append((wx + 9 * k * np.cos(a + 1.3), wy + 9 * k * np.sin(a + 1.3), random.uniform(6, 11),
                           random.uniform(4, 6), a))
    for wx, wy, length, depth, a in houses:
        row, col = int(wy / ROW_UNITS), int(wx)
        if not (0 <= row < HEIGHT and 0 <= col < WIDTH):
            continue
        if not (0.015 < above[row, col] < 0.5) or decided.river[row, col] > 0.05 or decided.slope[row, col] > 2.0:
            continue
        u = np.array([np.cos(a), np.sin(a)]) * length / 2
        v = np.array([-np.sin(a), np.cos(a)]) * depth / 2
        centre = np.array([wx, wy])
        corners = [centre - u - v, centre + u - v, centre + u + v, centre - u + v]
        drawShadow.polygon(toCanvas([c + np.array([2.2, 2.6]) for c in corners], scale), fill=170)
        roof = np.array(roofs[int(random.integers(len(roofs)))])
        light = tuple(int(c * 255) for c in np.clip(roof * 1.18, 0, 1)) + (255,)
        dark = tuple(int(c * 255) for c in roof * 0.78) + (255,)
        # A pitched roof: the half facing the light is brighter.
        draw.polygon(toCanvas([corners[0], corners[1], centre + u, centre - u], scale), fill=light)
        draw.polygon(toCanvas([centre - u, centre + u, corners[2], corners[3]], scale), fill=dark)
    shrink = (WIDTH * scale, HEIGHT * scale)
    rgba = np.asarray(layer.resize(shrink, Image.BOX), np.float32) / 255.0
    shadowMask = np.asarray(shadow.resize(shrink, Image.BOX), np.float32) / 255.0
    groundMask = gaussianBlur(np.asarray(ground.resize(shrink, Image.BOX), np.float32) / 255.0, 6.0 * scale)
    return rgba, shadowMask, groundMask


def paint(scale, decided=None):
    """The picture's colours at `scale` pixels per world unit, and its terrain;
    `decided` is the terrain that places villages and houses (its own if none)."""
    random = rng(0x5EA1A4D)
    terrain = Terrain(random, scale)
    decided = decided or terrain
    colour, forest = groundColour(terrain, random)
    towns = pickSites(decided, random, 7, 0.04, 0.30, 300.0)
    houses, houseShadow, settled = drawVillages(terrain, decided, random, towns)
    colour = mix(colour, np.array([0.52, 0.52, 0.44], np.float32) * (0.9 + 0.2 * colour), 0.45 * settled)
    road, verge = drawRoads(terrain, random, towns)
    colour = mix(colour, np.array([0.78, 0.74, 0.64], np.float32), verge * (1.0 - road))
    colour = mix(colour, np.array([0.33, 0.33, 0.34], np.float32), road)
    colour = shade(terrain, colour)
    colour = waterColour(terrain, random, colour)
    # Bridges: the road drawn again over the rivers, on a paler deck.
    colour = mix(colour, np.array([0.55, 0.53, 0.50], np.float32), road * terrain.river)
    # Trees stand up: crowns cast a soft shadow towards the lower right.
    forestShadow = np.roll(np.roll(gaussianBlur(forest, 1.5 * scale), 2 * scale, axis=1), scale, axis=0)
    colour *= (1.0 - 0.25 * np.clip(forestShadow - forest, 0, 1))[..., None]
    colour *= (1.0 - 0.45 * houseShadow * (1.0 - houses[..., 3]))[..., None]
    # Pillow resizes RGBA with premultiplied alpha and hands back straight colour.
    colour = mix(colour, houses[..., :3], houses[..., 3])
    # Lift the mid-tones a little (the shading leaves the land rather dark),
    # then undo in advance the squaring of the layer composite.
    return np.clip(colour, 0.0, 1.0) ** (0.92 * 0.5), terrain


def saveJpeg(colour, path, quality):
    Image.fromarray(toBytes(colour), "RGB").save(path, quality=quality, optimize=True, progressive=False)


def makeFlyby():
    paths = [outPath("data", "flyby.jpg"), hiresPath("data/flyby.jpg")]
    colour, terrain = paint(1)
    saveJpeg(colour, paths[0], JPEG_QUALITY)
    del colour
    colour, _ = paint(HIRES_SCALE, terrain)
    saveJpeg(colour, paths[1], HIRES_JPEG_QUALITY)
    return paths
