"""The title cards (512 x 128 RGBA): the KELVADOR logo, the credits and the
eight word cards that fly at the viewer.

A card is drawn with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) over black and then laid
over the quad grid by its colour, so the letters are near white (they cover the
grid) and the glow is a soft coloured alpha around them. The glow's hue walks
from warm orange to cyan through the sequence, following the music's build.
The texture wraps, so alpha reaches zero well before the card's border.

Every card is also made at HIRES_SCALE times the size for render scales above
1 (data/hires/...): the same outlines at a font size that many times larger,
with every distance in pixels scaled alike. At render scale 4 a card, opaque
until 1.5 units from the eye, is 2745 x 686 frame pixels there and 3431 x 488
on screen after the composite, so 2048 x 512 texels are still magnified.

The layer composite shows the left 512 x 450 pixels of each frame in a
640 x 320 band, which widens everything 1.76 times against its height. So a
card is painted on a canvas that much wider and then narrowed to 512 texels:
on screen the letters have their true proportions.
"""

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from common import fontPath, gaussianBlur, hiresPath, maskFromImage, outPath, saveRgbaPng, smoothstep, unpremultiply

WIDTH, HEIGHT = 512, 128
SCREEN_WIDENING = (640 / 512) / (320 / (0.88 * 512))
MAX_TEXT_HEIGHT = 78
HIRES_SCALE = 4

# (file, lines, glow colour), in load order.
CARDS = [
    ("data/text/get_ready.png", ["GET READY"], (1.00, 0.36, 0.16)),
    ("data/text/for_a.png", ["FOR A"], (1.00, 0.26, 0.42)),
    ("data/text/world.png", ["WORLD"], (0.86, 0.26, 0.90)),
    ("data/text/premiere.png", ["PREMIERE"], (0.56, 0.34, 1.00)),
    ("data/text/behold.png", ["BEHOLD"], (0.28, 0.50, 1.00)),
    ("data/text/first_2d.png", ["THE FIRST 2D"], (0.16, 0.72, 1.00)),
    ("data/text/take_that.png", ["TAKE THAT"], (0.14, 0.90, 0.78)),
    ("data/text/flyby_ever.png", ["FLYBY EVER"], (0.22, 0.95, 1.00)),
]
CREDITS = ("data/credits.png", ["CODE \u00b7 MUSIC \u00b7 GRAPHICS", "BY KELVADOR"], (1.00, 0.58, 0.16))
LOGO_GLOW = (1.00, 0.42, 0.06)


def trackedWidth(font, text, tracking):
    return sum(font.getlength(ch) for ch in text) + tracking * (len(text) - 1)


def drawTracked(draw, xy, text, font, tracking):
    # Capitals read better a little spread out than PIL's tight default.
    x, y = xy
    for ch in text:
        draw.text((x, y), ch, font=font, fill=255)
        x += font.getlength(ch) + tracking


def fitFont(name, lines, maxWidth, maxLineHeight, trackingEm):
    for size in range(160, 8, -1):
        font = ImageFont.truetype(fontPath(name), size)
        tracking = trackingEm * size
        top, bottom = font.getbbox("H")[1], font.getbbox("H")[3]
        if max(trackedWidth(font, line, tracking) for line in lines) <= maxWidth and bottom - top <= maxLineHeight:
            return font, tracking
    raise ValueError("text does not fit: %r" % (lines,))


class CardGeometry:
    """A card's size in texels and the wider canvas its letters are painted on.

    scale multiplies every size; widening is how much wider than high the
    place that shows the card draws it (1 for a card shown as it is)."""

    def __init__(self, scale=1, widening=SCREEN_WIDENING):
        self.scale = scale
        self.width, self.height = WIDTH * scale, HEIGHT * scale
        self.canvasWidth = int(round(WIDTH * widening)) * scale
        self.maxTextWidth = int(452 * widening)  # on the normal card's canvas


NORMAL = CardGeometry()


def letterMask(lines, fontName, trackingEm, lineGap=0.42, maxHeight=MAX_TEXT_HEIGHT, card=NORMAL):
    """Anti-aliased coverage of the lines, centred on the card by cap height.

    The font size is fitted on the normal card and multiplied by the scale, so
    a larger card carries exactly the same outlines."""
    lineHeightLimit = maxHeight / (len(lines) + lineGap * (len(lines) - 1))
    font, tracking = fitFont(fontName, lines, card.maxTextWidth, lineHeightLimit, trackingEm)
    if card.scale != 1:
        font = ImageFont.truetype(fontPath(fontName), font.size * card.scale)
        tracking *= card.scale
    capTop, capBottom = font.getbbox("H")[1], font.getbbox("H")[3]
    capHeight = capBottom - capTop
    pitch = capHeight * (1.0 + lineGap)
    blockHeight = capHeight + pitch * (len(lines) - 1)
    canvasWidth, height = card.canvasWidth, card.height
    image = Image.new("L", (canvasWidth, height), 0)
    draw = ImageDraw.Draw(image)
    for i, line in enumerate(lines):
        x = (canvasWidth - trackedWidth(font, line, tracking)) / 2.0
        y = (height - blockHeight) / 2.0 + i * pitch - capTop
        drawTracked(draw, (round(x), round(y)), line, font, tracking)
    return maskFromImage(image)


def glowOf(letters, strength=1.0, scale=1):
    wide = gaussianBlur(letters, 7.0 * scale)
    tight = gaussianBlur(letters, 2.2 * scale)
    return np.clip(strength * (1.5 * wide + 0.7 * tight), 0.0, 0.92)


def borderFade(card):
    # Zero alpha on the outermost texels: GL_REPEAT would blend them with the far edge.
    width, height, scale = card.width, card.height, card.scale
    y, x = np.mgrid[0:height, 0:width].astype(np.float32)
    edge = np.minimum(np.minimum(x, width - 1 - x), np.minimum(y, height - 1 - y))
    return smoothstep(2.0 * scale, 10.0 * scale, edge)


def verticalRamp(card):
    return np.linspace(0.0, 1.0, card.height, dtype=np.float32)[:, None] * np.ones((1, card.canvasWidth), np.float32)


def narrow(channel, card):
    image = Image.fromarray(channel.astype(np.float32), "F").resize((card.width, card.height), Image.LANCZOS)
    return np.clip(np.asarray(image, np.float32), 0.0, 1.0)


def saveCard(path, letters, glow, letterRgb, glowRgb, card):
    """Letters over their glow, narrowed from the canvas to the card with
    premultiplied colour so the glow's rim keeps its hue."""
    glowRgb = np.asarray(glowRgb, np.float32)
    alpha = letters + glow * (1.0 - letters)
    premultiplied = letterRgb * letters[..., None] + glowRgb * (glow * (1.0 - letters))[..., None]
    fade = borderFade(card)
    alpha = narrow(alpha, card) * fade
    premultiplied = np.stack([narrow(premultiplied[..., c], card) for c in range(3)], axis=-1) * fade[..., None]
    saveRgbaPng(unpremultiply(premultiplied, alpha, glowRgb), alpha, path)


def wordCard(path, lines, glowRgb, fontName="DejaVuSans-Bold.ttf", card=NORMAL):
    letters = letterMask(lines, fontName, trackingEm=0.06, card=card)
    ramp = verticalRamp(card)[..., None]
    # White at the top, warming towards the glow's hue at the foot of the letters.
    letterRgb = 1.0 - ramp * 0.28 * (1.0 - np.asarray(glowRgb, np.float32))
    saveCard(path, letters, glowOf(letters, scale=card.scale), letterRgb, glowRgb, card)


def logoCard(path, card=NORMAL):
    letters = letterMask(["KELVADOR"], "DejaVuSans-BoldOblique.ttf", trackingEm=0.04, maxHeight=84, card=card)
    height, canvasWidth, scale = card.height, card.canvasWidth, card.scale
    rows = np.nonzero(letters.max(axis=1) > 0.5)[0]
    top, bottom = rows[0], rows[-1]
    y = np.arange(height, dtype=np.float32)[:, None] * np.ones((1, canvasWidth), np.float32)
    v = np.clip((y - top) / max(bottom - top, 1), 0.0, 1.0)
    # Chrome: white sky above a bright horizon, molten orange below it.
    upper = np.stack([np.ones_like(v), 1.0 - 0.10 * v, 1.0 - 0.35 * v], axis=-1)
    lowerT = np.clip((v - 0.52) / 0.48, 0.0, 1.0)
    lower = np.stack([1.0 - 0.05 * lowerT, 0.78 - 0.40 * lowerT, 0.30 - 0.25 * lowerT], axis=-1)
    letterRgb = np.where((v < 0.52)[..., None], upper, lower).astype(np.float32)
    # Horizontal cuts through the lower half, widening towards the foot; the
    # 0.6-pixel edge stays one pixel's anti-aliasing at any scale.
    capPixels = float(bottom - top)
    cuts = np.ones_like(v)
    for position, halfWidthPx in ((0.64, 0.8), (0.76, 1.2), (0.88, 1.7)):
        distancePx = np.abs(v - position) * capPixels
        cuts *= smoothstep(halfWidthPx * scale - 0.6, halfWidthPx * scale + 0.6, distancePx)
    sliced = letters * cuts
    # A thin underline with its own glow gives the logo a horizon to sit on.
    bar = np.zeros_like(letters)
    barY = int(bottom) + 9 * scale
    x = np.arange(canvasWidth, dtype=np.float32)
    barProfile = smoothstep(60.0 * scale, 190.0 * scale, x) * smoothstep(60.0 * scale, 190.0 * scale,
                                                                        canvasWidth - 1 - x)
    bar[barY:barY + 2 * scale, :] = barProfile[None, :]
    shape = np.maximum(sliced, bar)
    glow = glowOf(letters, strength=1.1, scale=scale)
    saveCard(path, shape, glow, letterRgb, LOGO_GLOW, card)


def makeTitles():
    """The normal cards and the larger set."""
    paths = []
    for card, where in ((NORMAL, outPath), (CardGeometry(HIRES_SCALE), hiresPath)):
        logo = where("data/kelvador.png")
        logoCard(logo, card)
        paths.append(logo)
        credits = where(CREDITS[0])
        wordCard(credits, CREDITS[1], CREDITS[2], fontName="DejaVuSansCondensed-Bold.ttf", card=card)
        paths.append(credits)
        for relative, lines, glowRgb in CARDS:
            path = where(relative)
            wordCard(path, lines, glowRgb, card=card)
            paths.append(path)
    return paths
