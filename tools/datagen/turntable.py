"""The data of the example production "turntable" (examples/turntable/data/):
a painted vase that turns on a turntable, its title card and a 10 s soundtrack.

- vase.obj, vase.mtl: a lathed vase (foot, belly, shoulder, neck, flared lip
  and the inside of the neck), SEGMENTS around and one ring per profile
  point, closed at both ends by a fan around the axis. Every corner has a
  position, a texture coordinate and a smooth normal (v/vt/vn); faces turn
  counter-clockwise seen from outside. The texture wraps once around: u runs
  0..1 with the seam's column listed twice, v runs up the profile with 0 at
  the foot, as OBJ has it (0 is the picture's bottom row).
- vase.png: the glaze, 256 x 256 RGB: black-figure bands on terracotta.
- title.png: a 512 x 128 RGBA card drawn like the production's, for a place
  that shows it at its own proportions.
- setup.bmp: the setup dialog's picture, 358 x 165, 24 bits: the glaze's
  bands across the dialog's frame.
- soundtrack.mp3: five bars at 120 beats a minute, a pad, a plucked arpeggio
  and soft drums, ending on a chord that dies away by 10 s.
- sync/*.track: the camera, the title's fade and the cut (turntableSync.py).
"""

import numpy as np

import mastering
import titles
from PIL import Image

import turntableSync
from common import outPath, rng, saveRgbPng, smoothstep, toBytes
from synth import (RATE, adsr, convolve, hat, kick, midiHz, movingFilter, pan, pingPongDelay, reverbImpulse, saw,
                   seconds, sine, square, supersaw)

FOLDER = ("examples", "turntable", "data")
SEGMENTS = 20
# (radius, height) from the foot's centre up the outside, over the lip and down
# the inside of the neck to its floor; the first and last points are on the axis.
PROFILE = [(0.00, 0.00), (0.26, 0.00), (0.29, 0.03), (0.22, 0.09), (0.30, 0.22), (0.44, 0.42), (0.50, 0.60),
           (0.47, 0.80), (0.36, 0.98), (0.21, 1.12), (0.18, 1.26), (0.24, 1.38), (0.27, 1.42), (0.23, 1.43),
           (0.15, 1.30), (0.00, 1.22)]
RINGS = len(PROFILE) - 2
# What the project's OBJ reader makes of the file: fans of SEGMENTS triangles at
# both ends and two per quad between rings; a position takes a second vertex
# where it meets a second texture coordinate, which only the seam's column does.
TRIANGLES = 2 * SEGMENTS + 2 * SEGMENTS * (RINGS - 1)
POSITIONS = RINGS * SEGMENTS + 2
VERTICES = POSITIONS + RINGS
TEXTURE_SIZE = 256
TITLE = ["TURNTABLE"]
TITLE_GLOW = (0.20, 0.85, 0.75)
SOUNDTRACK_SECONDS = 10.0


def dataPath(name):
    return outPath(*FOLDER, name)


def profileCoordinates():
    """Per profile point: v (arc length up the profile, 0..1) and the outward
    normal in the (radius, height) plane, averaged over the two segments."""
    points = np.array(PROFILE, np.float64)
    steps = np.diff(points, axis=0)
    lengths = np.hypot(steps[:, 0], steps[:, 1])
    v = np.concatenate([[0.0], np.cumsum(lengths)]) / lengths.sum()
    # Turning a step a quarter clockwise points it outwards: the profile climbs the outside.
    segmentNormals = np.stack([steps[:, 1], -steps[:, 0]], axis=-1) / lengths[:, None]
    normals = np.vstack([segmentNormals[:1], segmentNormals[:-1] + segmentNormals[1:], segmentNormals[-1:]])
    normals /= np.hypot(normals[:, 0], normals[:, 1])[:, None]
    return v, normals


def writeMesh(objPath, mtlPath, textureName):
    v, normals = profileCoordinates()
    lines = ["# A lathed vase, %d triangles; made by tools/datagen" % TRIANGLES, "mtllib vase.mtl", "o vase"]
    angles = 2.0 * np.pi * np.arange(SEGMENTS) / SEGMENTS
    # Positions and normals: the bottom pole, RINGS rings of SEGMENTS, the top pole.
    for ring in range(len(PROFILE)):
        radius, height = PROFILE[ring]
        around = [0.0] if ring in (0, len(PROFILE) - 1) else angles
        for a in around:
            lines.append("v %.5f %.5f %.5f" % (radius * np.cos(a), height, -radius * np.sin(a)))
    for ring in range(len(PROFILE)):
        nr, ny = normals[ring]
        around = [0.0] if ring in (0, len(PROFILE) - 1) else angles
        for a in around:
            lines.append("vn %.5f %.5f %.5f" % (nr * np.cos(a), ny, -nr * np.sin(a)))
    # Texture coordinates: SEGMENTS + 1 columns per ring (the seam twice), one per pole.
    for ring in range(len(PROFILE)):
        if ring in (0, len(PROFILE) - 1):
            lines.append("vt 0.50000 %.5f" % v[ring])
        else:
            lines.extend("vt %.5f %.5f" % (column / SEGMENTS, v[ring]) for column in range(SEGMENTS + 1))

    def position(ring, segment):  # 1-based, as OBJ counts
        if ring == 0:
            return 1
        if ring == len(PROFILE) - 1:
            return POSITIONS
        return 2 + (ring - 1) * SEGMENTS + segment % SEGMENTS

    def texCoord(ring, column):
        if ring == 0:
            return 1
        if ring == len(PROFILE) - 1:
            return 2 + RINGS * (SEGMENTS + 1)
        return 2 + (ring - 1) * (SEGMENTS + 1) + column

    def corner(ring, column):
        p = position(ring, column)
        return "%d/%d/%d" % (p, texCoord(ring, column), p)

    lines += ["usemtl glaze", "s 1"]
    top = len(PROFILE) - 1
    for s in range(SEGMENTS):
        # Angles grow counter-clockwise seen from above (x towards -z), so the
        # outside's counter-clockwise order goes up a ring, then along it.
        lines.append("f %s %s %s" % (corner(0, s), corner(1, s + 1), corner(1, s)))
        for ring in range(1, top - 1):
            lines.append("f %s %s %s" % (corner(ring, s), corner(ring, s + 1), corner(ring + 1, s + 1)))
            lines.append("f %s %s %s" % (corner(ring, s), corner(ring + 1, s + 1), corner(ring + 1, s)))
        lines.append("f %s %s %s" % (corner(top - 1, s), corner(top - 1, s + 1), corner(top, s)))
    with open(objPath, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    with open(mtlPath, "w", newline="\n") as f:
        f.write("# The vase's glaze; made by tools/datagen\n"
                "newmtl glaze\n"
                "Ka 0.25 0.22 0.20\n"
                "Kd 0.90 0.86 0.80\n"
                "Ks 0.55 0.52 0.48\n"
                "Ns 60\n"
                "d 1\n"
                "illum 2\n"
                "map_Kd %s\n" % textureName)


def glaze():
    """Terracotta with black-figure bands, wrapping seamlessly around u."""
    size = TEXTURE_SIZE
    row, column = np.mgrid[0:size, 0:size].astype(np.float32)
    u = (column + 0.5) / size
    v = 1.0 - (row + 0.5) / size  # OBJ's v: 0 at the bottom row
    clay = np.array([0.80, 0.42, 0.20], np.float32)
    black = np.array([0.06, 0.05, 0.05], np.float32)
    ink = np.zeros((size, size), np.float32)
    profileV, _ = profileCoordinates()

    def band(centre, halfWidth):
        return 1.0 - smoothstep(halfWidth - 0.004, halfWidth + 0.004, np.abs(v - centre))

    # The foot and the inside of the neck are black, with the lip's top left bare.
    ink = np.maximum(ink, 1.0 - smoothstep(profileV[3] - 0.004, profileV[3] + 0.004, v))
    ink = np.maximum(ink, smoothstep(profileV[12] - 0.004, profileV[12] + 0.004, v))
    # Thin rules framing the belly's frieze, and the frieze itself: a running wave.
    for centre in (0.30, 0.33, 0.55, 0.58):
        ink = np.maximum(ink, band(centre, 0.006))
    wave = 0.44 + 0.06 * np.sin(2 * np.pi * (8 * u + 0.12 * np.sin(2 * np.pi * 8 * u)))
    ink = np.maximum(ink, (v < wave) * band(0.44, 0.095) * (v > 0.345))
    # A zig-zag band on the shoulder and dots on the neck.
    zig = np.abs((12 * u) % 1.0 - 0.5) * 2.0
    ink = np.maximum(ink, band(0.66 + 0.035 * (zig - 0.5), 0.012))
    dots = np.hypot(((24 * u) % 1.0 - 0.5) / 24.0, (v - 0.76) * 1.2)
    ink = np.maximum(ink, 1.0 - smoothstep(0.010, 0.014, dots))
    # A little unevenness of the firing.
    shade = 1.0 + 0.05 * np.sin(2 * np.pi * (3 * u + 5 * v)) * np.sin(2 * np.pi * 7 * v)
    return (clay * shade[..., None]) * (1.0 - ink[..., None]) + black * ink[..., None]


def soundtrack(path):
    """Five bars of A minor at 120 beats a minute: Am F C G, then Am held to silence."""
    random = rng(0x7AB1E)
    length = int((SOUNDTRACK_SECONDS + 1.0) * RATE)
    mix = np.zeros((length, 2))

    def add(startSeconds, sound, gain, position=0.0):
        sound = pan(sound, position) if sound.ndim == 1 else sound
        start = int(round(startSeconds * RATE))
        end = min(start + len(sound), length)
        mix[start:end] += gain * sound[:end - start]

    chords = [(57, 60, 64), (57, 60, 65), (55, 60, 64), (55, 59, 62), (57, 60, 64)]
    roots = [45, 41, 48, 43, 45]
    for bar, (voicing, root) in enumerate(zip(chords, roots)):
        start = 2.0 * bar
        last = bar == len(chords) - 1
        held = 1.2 if last else 2.0
        t = seconds(held + (0.8 if last else 0.3))
        env = adsr(len(t), 0.15 if bar == 0 else 0.05, 0.6, 0.7, 0.35 if last else 0.12, held)
        for note in voicing:
            add(start, supersaw(midiHz(note), len(t), random) * env[:, None], 0.22)
        add(start, (0.6 * saw(midiHz(root - 12), len(t)) + 0.6 * sine(midiHz(root - 12), len(t))) * env, 0.3)
        if not last:
            for step in range(16):
                note = voicing[(0, 1, 2, 1)[step % 4]] + 12 * (1 + step // 8)
                tp = seconds(0.18)
                pluck = square(midiHz(note), len(tp)) * np.exp(-tp / 0.06) * np.minimum(tp / 0.002, 1.0)
                add(start + 0.125 * step, pluck, 0.12, 0.3 * np.sin(step))
            for beat in range(4):
                add(start + 0.5 * beat, kick(random), 0.55 if bar > 0 else 0.0)
                add(start + 0.5 * beat + 0.25, hat(random, 0.05), 0.25, 0.25)
    cutoff = np.interp(np.arange(length) / RATE, [0, 2, 8, 9, SOUNDTRACK_SECONDS], [600, 1500, 4000, 3000, 500])
    mix = np.stack([movingFilter(mix[:, c], cutoff, 1.1) for c in range(2)], axis=-1)
    mix = pingPongDelay(mix, 0.375, 0.3, taps=4, tone=3000.0)
    mix = mix + 0.35 * convolve(mix, reverbImpulse(random, 1.6))
    # Closed by SOUNDTRACK_SECONDS, so nothing rings past the production's end.
    t = np.arange(length) / RATE
    mix *= (0.5 + 0.5 * np.cos(np.pi * np.clip((t - 8.6) / (SOUNDTRACK_SECONDS - 8.6), 0.0, 1.0)))[:, None]
    mix = mastering.compress(mix / np.abs(mix).max(), -16.0, 1.6)
    return mastering.releaseMp3(mix, path, -14.0, -1.2, 0x7AB1E, "Turntable", "Kelvador")


def saveSetupPicture(path):
    """The glaze stretched over the dialog's frame, as the BMP the dialog takes."""
    picture = Image.fromarray(toBytes(glaze()), "RGB").resize((358, 165), Image.NEAREST)
    picture.save(path, "BMP")


def makeTurntable():
    paths = [dataPath("vase.obj"), dataPath("vase.mtl"), dataPath("vase.png"), dataPath("title.png"),
             dataPath("soundtrack.mp3"), dataPath("setup.bmp")]
    writeMesh(paths[0], paths[1], "vase.png")
    saveRgbPng(glaze(), paths[2])
    saveSetupPicture(paths[5])
    titles.wordCard(paths[3], TITLE, TITLE_GLOW, card=titles.CardGeometry(widening=1.0))
    loudness, peak = soundtrack(paths[4])
    print("example  MP3 at %.2f LUFS integrated, true peak %.2f dBTP" % (loudness, peak))
    return paths + turntableSync.makeSyncTracks()
