#!/usr/bin/env python3
"""Checks the generated files against what the demo relies on and prints the
figures worth reading: PNG colour types, baseline JFIF, power-of-two sizes,
black borders, the 5-6-5 bitmap's header, that the glow's turn shows, the
soundtrack's loudness and true peak as ffmpeg's ebur128 filter measures them,
and where its ending sits; that every larger picture (data/hires/) scaled down
is the normal one; and the example production's mesh, texture, card and
soundtrack. Exits non-zero on any failure.

    python3 tools/datagen/check.py [--imgcheck PATH]
"""

import argparse
import glob
import itertools
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

from bootstrap import ensureDebianPython

ensureDebianPython()

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import illum  # noqa: E402
import landscape  # noqa: E402
import lantern  # noqa: E402
import titles  # noqa: E402
import turntable  # noqa: E402
import turntableSync  # noqa: E402
from common import REPO_ROOT, gaussianBlur  # noqa: E402
from music import HIT_BAR, at  # noqa: E402

TITLES = ["data/kelvador.png", "data/credits.png"] + [
    "data/text/%s.png" % name
    for name in ("get_ready", "for_a", "world", "premiere", "behold", "first_2d", "take_that", "flyby_ever")]
ICONS = ["productions/kelvador/icons/icon-256.png", "productions/kelvador/icons/icon-48.png", "productions/kelvador/icons/icon-32.png"]
# Share of the glow's light that lands elsewhere after a quarter turn: 0 for a
# round glow, whose turn nobody can see.
MIN_QUARTER_TURN_CHANGE = 0.15
RATE = 44100
# The program exits 30 s of picture after the production clock starts, which is
# 30 s of music plus the start-up lead (never negative): the sound has to be over
# by 30 s of music for the exit never to cut it.
PRODUCTION_SECONDS = 30.0
MIN_RING_SECONDS = 1.5  # how long the closing hit is still heard
MIN_HIT_RISE_DB = 4.0
SILENCE_DBFS = -60.0
# A larger picture box-filtered down to the normal size, against the normal
# one, both blurred by a normal pixel (what a frame shows at scale 1): the
# least PSNR in dB. Letters placed a fraction of a pixel apart and furrows that
# the normal picture aliases differ below that blur.
MIN_HIRES_PSNR = {"data/illum.png": 40.0, "data/flyby.jpg": 35.0}
MIN_CARD_PSNR = 28.0
MAX_INK_CHANGE = 0.03  # relative change of the share of opaque texels: the letters keep their weight
EXAMPLE = "examples/turntable/data/"
failures = []
current = [""]


def begin(relative):
    current[0] = relative


def check(condition, what):
    """Quiet when it holds; figures worth reading go through report()."""
    if not condition:
        print("FAIL %s: %s" % (current[0], what))
        failures.append(what)


def report(text):
    print("%-28s %s" % (current[0], text))


def read(relative):
    with open(os.path.join(REPO_ROOT, relative), "rb") as f:
        return f.read()


def powerOfTwo(n):
    return n > 0 and n & (n - 1) == 0


def checkPng(relative, colourType, size, texture=True):
    begin(relative)
    data = read(relative)
    check(data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "PNG signature and IHDR first")
    width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", data[16:29])
    check((width, height) == size, "size %dx%d" % (width, height))
    check(depth == 8 and ctype == colourType, "8 bits, colour type %d" % ctype)
    check(interlace == 0, "not interlaced")
    if texture:
        check(powerOfTwo(width) and powerOfTwo(height), "power-of-two size")
    image = Image.open(os.path.join(REPO_ROOT, relative))
    check(image.mode == ("RGBA" if colourType == 6 else "RGB"), "Pillow reads it as %s" % image.mode)
    report("PNG colour type %d, %dx%d %s, %d bytes" % (ctype, width, height, image.mode, len(data)))
    return np.asarray(image)


def borderOf(a):
    return np.concatenate([a[0], a[-1], a[:, 0], a[:, -1]])


def quarterTurnChange(rgb):
    """How much of the light moves when the picture turns by a quarter, weighed
    as the screen shows it: the composite squares the grid's brightness."""
    shown = (rgb.astype(np.float64).mean(axis=2) / 255.0) ** 2
    return np.abs(shown - np.rot90(shown)).sum() / (2.0 * shown.sum())


def checkPictures():
    illum = checkPng("data/illum.png", 2, (256, 256))
    check(borderOf(illum).max() == 0, "border pure black")
    check(illum[128, 128].min() > 240, "bright centre")
    change = quarterTurnChange(illum)
    check(change >= MIN_QUARTER_TURN_CHANGE,
          "a quarter turn moves %.2f of the light, below %.2f" % (change, MIN_QUARTER_TURN_CHANGE))
    report("a quarter turn moves %.2f of the light" % change)
    for relative in TITLES:
        checkCard(relative, (titles.WIDTH, titles.HEIGHT))
    for relative in ICONS:
        size = int(re.search(r"(\d+)", os.path.basename(relative)).group(1))
        checkPng(relative, 6, (size, size), texture=False)


def checkCard(relative, size):
    card = checkPng(relative, 6, size)
    check(borderOf(card[..., 3]).max() == 0, "border fully transparent")
    clear = card[..., 3] == 0
    check(clear.mean() > 0.2 and card[..., 3].max() == 255, "transparent background, opaque letters")
    check(len(np.unique(card[clear][:, :3], axis=0)) == 1, "one colour under alpha 0 (the glow colour)")
    return card


def hiresOf(relative):
    return "data/hires/" + os.path.relpath(relative, "data")


def blurredPsnr(ours, reference):
    """PSNR in dB after a Gaussian blur of one pixel, so sub-pixel placement does not count."""
    ours, reference = gaussianBlur(ours.astype(np.float32), 1.0), gaussianBlur(reference.astype(np.float32), 1.0)
    return 10.0 * np.log10(255.0 ** 2 / max(float(((ours - reference) ** 2).mean()), 1e-12))


def scaledDown(large, like):
    return np.asarray(Image.fromarray(large).resize((like.shape[1], like.shape[0]), Image.BOX), np.float64)


def premultiplied(rgba):
    rgba = np.asarray(rgba, np.float64)
    return rgba[..., :3] * rgba[..., 3:] / 255.0


def checkLikeNormal(relative, large, minPsnr):
    """The larger picture, box-filtered to the normal size, looks like the normal one."""
    normal = np.asarray(Image.open(os.path.join(REPO_ROOT, relative)))
    small = scaledDown(large, normal)
    if normal.shape[2] == 4:
        inkNormal, inkSmall = (normal[..., 3] > 127).mean(), (small[..., 3] > 127).mean()
        inkChange = abs(inkSmall - inkNormal) / inkNormal
        check(inkChange <= MAX_INK_CHANGE, "opaque share %.4f against %.4f normally" % (inkSmall, inkNormal))
        small, normal = premultiplied(small), premultiplied(normal)
    psnr = blurredPsnr(small, normal)
    check(psnr >= minPsnr, "scaled down, %.1f dB from the normal picture (at least %.0f)" % (psnr, minPsnr))
    report("%dx%d, scaled down %.1f dB from %s" % (large.shape[1], large.shape[0], psnr, relative))


def checkHires():
    """The larger set: same formats, the sizes the places that show them need, the same look."""
    cardSize = (titles.WIDTH * titles.HIRES_SCALE, titles.HEIGHT * titles.HIRES_SCALE)
    for relative in TITLES:
        checkLikeNormal(relative, checkCard(hiresOf(relative), cardSize), MIN_CARD_PSNR)
    relative = "data/illum.png"
    glow = checkPng(hiresOf(relative), 2, (illum.HIRES_SIZE, illum.HIRES_SIZE))
    check(borderOf(glow).max() == 0, "border pure black")
    checkLikeNormal(relative, glow, MIN_HIRES_PSNR[relative])
    relative = "data/flyby.jpg"
    size = (landscape.WIDTH * landscape.HIRES_SCALE, landscape.HEIGHT * landscape.HIRES_SCALE)
    checkLikeNormal(relative, checkJpeg(hiresOf(relative), size, 4_000_000), MIN_HIRES_PSNR[relative])


def checkJpeg(relative, size, maxBytes):
    begin(relative)
    data = read(relative)
    check(data[:2] == b"\xff\xd8" and data[6:10] == b"JFIF", "JFIF at bytes 6..9")
    markers = set()
    i = 2
    while i + 4 <= len(data) and data[i] == 0xFF:
        marker = data[i + 1]
        markers.add(marker)
        if marker == 0xDA:
            break
        i += 2 + struct.unpack(">H", data[i + 2:i + 4])[0]
    check(0xC0 in markers and not markers & {0xC2, 0xC6, 0xCA, 0xCE}, "baseline (SOF0), not progressive")
    image = Image.open(os.path.join(REPO_ROOT, relative))
    check(image.mode == "RGB" and image.size == size, "RGB %dx%d" % size)
    check(powerOfTwo(image.size[0]) and powerOfTwo(image.size[1]), "power-of-two size")
    check(len(data) <= maxBytes, "larger than %d bytes" % maxBytes)
    report("baseline JFIF, %dx%d %s, %d bytes" % (image.size + (image.mode, len(data))))
    return np.asarray(image)


def readObj(relative):
    """Positions, texture coordinates, normals, faces (corners as 0-based
    (v, vt, vn) triples), the materials used and the libraries named."""
    mesh = {"v": [], "vt": [], "vn": [], "f": [], "usemtl": set(), "mtllib": []}
    with open(os.path.join(REPO_ROOT, relative)) as f:
        for line in f:
            tokens = line.split("#", 1)[0].split()
            if not tokens:
                continue
            keyword, rest = tokens[0], tokens[1:]
            if keyword in ("v", "vt", "vn"):
                mesh[keyword].append([float(t) for t in rest])
            elif keyword == "f":
                mesh["f"].append([tuple(int(i) - 1 if i else -1 for i in corner.split("/")) for corner in rest])
            elif keyword == "usemtl":
                mesh["usemtl"].add(" ".join(rest))
            elif keyword == "mtllib":
                mesh["mtllib"] += rest
            else:
                check(keyword in ("o", "g", "s"), "unexpected line %r" % line.strip())
    return mesh


def readMtl(relative):
    materials, current = {}, None
    with open(os.path.join(REPO_ROOT, relative)) as f:
        for line in f:
            tokens = line.split("#", 1)[0].split()
            if tokens and tokens[0] == "newmtl":
                current = materials.setdefault(" ".join(tokens[1:]), {})
            elif tokens and current is not None:
                current[tokens[0]] = tokens[1:]
    return materials


def checkMesh(relative):
    """Loads as the project's OBJ reader counts it, with every corner complete,
    closed, wound outwards the way its normals point."""
    begin(relative)
    mesh = readObj(relative)
    positions, normals = np.array(mesh["v"]), np.array(mesh["vn"])
    corners = [corner for face in mesh["f"] for corner in face]
    counts = (len(mesh["v"]), len(mesh["vt"]), len(mesh["vn"]))
    complete = all(len(c) == 3 and all(0 <= c[i] < counts[i] for i in range(3)) for c in corners)
    check(complete, "every corner v/vt/vn and in range")
    if not complete:
        return mesh
    triangles = sum(len(face) - 2 for face in mesh["f"])
    # The reader gives a position one more vertex for every further texture coordinate it meets.
    texCoordsOf = {}
    for v, vt, _ in corners:
        texCoordsOf.setdefault(v, set()).add(vt)
    vertices = len(positions) + sum(len(uses) - 1 for uses in texCoordsOf.values())
    check((triangles, vertices) == (turntable.TRIANGLES, turntable.VERTICES),
          "%d triangles and %d vertices, not %d and %d" % (triangles, vertices, turntable.TRIANGLES,
                                                          turntable.VERTICES))
    check(all(0.0 <= x <= 1.0 for uv in mesh["vt"] for x in uv[:2]), "texture coordinates within 0..1")
    edges = [(face[i][0], face[(i + 1) % len(face)][0]) for face in mesh["f"] for i in range(len(face))]
    check(len(set(edges)) == len(edges) and all((b, a) in set(edges) for a, b in edges),
          "closed, every edge shared by two faces turning opposite ways")
    disagreeing = 0
    for face in mesh["f"]:
        a, b, c = (positions[face[i][0]] for i in range(3))
        disagreeing += np.dot(np.cross(b - a, c - a), sum(normals[corner[2]] for corner in face)) <= 0
    check(disagreeing == 0, "%d faces turn against their normals" % disagreeing)
    lengths = np.linalg.norm(normals, axis=1)
    check(np.abs(lengths - 1).max() < 1e-3, "unit normals")
    report("%d positions, %d texture coordinates, %d normals: %d triangles, %d vertices as loaded"
           % (counts + (triangles, vertices)))
    return mesh


def checkExample():
    mesh = checkMesh(EXAMPLE + "vase.obj")
    check(mesh["mtllib"] == ["vase.mtl"], "one material library, vase.mtl")
    begin(EXAMPLE + "vase.mtl")
    materials = readMtl(EXAMPLE + "vase.mtl")
    check(mesh["usemtl"] and mesh["usemtl"] <= set(materials), "every material used is defined")
    for name, material in materials.items():
        check(all(len(material.get(k, [])) == 3 and all(0 <= float(x) <= 1 for x in material[k])
                  for k in ("Ka", "Kd", "Ks")), "%s: Ka, Kd and Ks as three values in 0..1" % name)
        check(len(material.get("Ns", [])) == 1 and 0 <= float(material["Ns"][0]) <= 1000, "%s: Ns" % name)
        check(material.get("map_Kd") == ["vase.png"], "%s: map_Kd vase.png" % name)
        report("%s: %s" % (name, ", ".join("%s %s" % (k, " ".join(v)) for k, v in material.items())))
    checkPng(EXAMPLE + "vase.png", 2, (turntable.TEXTURE_SIZE, turntable.TEXTURE_SIZE))
    checkCard(EXAMPLE + "title.png", (titles.WIDTH, titles.HEIGHT))
    for name, keys in turntableSync.TRACKS.items():
        relative = EXAMPLE + "sync/" + turntableSync.trackFileName(name)
        begin(relative)
        with open(relative, "rb") as file:
            check(file.read() == turntableSync.trackBytes(keys), "the keys of %s as the generator writes them" % name)
    checkExampleSoundtrack(EXAMPLE + "soundtrack.mp3", turntable.SOUNDTRACK_SECONDS, 400_000)


def checkExampleSoundtrack(relative, seconds, maxBytes):
    """An example's soundtrack: sound from its start, silence from its end."""
    samples = measureMp3(relative, seconds, maxBytes)
    if samples is not None:
        end = int(seconds * RATE)
        check(levelDb(samples, 0.0, 1.0) > -40.0, "silent at the start")
        tail = samples[end:]
        check(not len(tail) or 20.0 * np.log10(np.abs(tail).max() + 1e-20) <= SILENCE_DBFS,
              "sound after %.0f s" % seconds)


def checkBitmap():
    relative = "demosystem/resources/setup.bmp"
    begin(relative)
    data = read(relative)
    magic, fileSize, _, _, offset = struct.unpack("<2sIHHI", data[:14])
    (headerSize, width, height, planes, bits, compression, imageSize, _, _, _, _) = struct.unpack("<IiiHHIIiiII",
                                                                                                 data[14:54])
    masks = struct.unpack("<III", data[54:66])
    check(magic == b"BM" and fileSize == len(data), "BM, file size %d" % fileSize)
    check(headerSize == 40 and planes == 1 and bits == 16 and compression == 3,
          "BITMAPINFOHEADER, 16 bpp, BI_BITFIELDS")
    check((width, height) == (358, 165), "358 x 165, bottom-up (positive height)")
    check(masks == (0xF800, 0x07E0, 0x001F) and offset == 66, "5-6-5 masks, pixels at 66")
    check(imageSize == 716 * 165 and len(data) == 66 + 716 * 165, "716 bytes per row")
    report("BMP %dx%d, %d bpp, compression %d, masks %s, pixels at %d" % (width, height, bits, compression,
                                                                        "/".join("%04X" % m for m in masks), offset))


def decodeMp3(path):
    """The decoded samples, stereo, -1..1, as ffmpeg decodes them."""
    pcm = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "s16le", "-ac", "2", "-ar", str(RATE), "-"],
                         capture_output=True, check=True).stdout
    return np.frombuffer(pcm, "<i2").reshape(-1, 2) / 32768.0


def levelDb(samples, fromSeconds, toSeconds):
    part = samples[int(fromSeconds * RATE):int(toSeconds * RATE)]
    return 10.0 * np.log10((part ** 2).mean() + 1e-20)


def flatRuns(samples):
    """Neighbouring samples that both sit at their channel's peak: the flat tops of clipping."""
    magnitude = np.abs(samples)
    atPeak = magnitude == magnitude.max(axis=0)
    return int((atPeak[1:] & atPeak[:-1]).sum())


def checkEnding(samples):
    """The closing hit lands where it was written, rings down and is over before
    the exit can cut it."""
    window, before = 0.05, 10  # 50 ms levels; a hit rises above the half second before it
    starts = np.arange(PRODUCTION_SECONDS - 4.0, PRODUCTION_SECONDS, window)
    levels = np.array([levelDb(samples, t, t + window) for t in starts])
    rises = np.array([levels[i] - levels[i - before:i].max() for i in range(before, len(levels))])
    hitAt, rise = starts[before + rises.argmax()], rises.max()
    designed = at(HIT_BAR)
    check(abs(hitAt - designed) <= window, "the closing hit at %.2f s, not at %.2f s" % (hitAt, designed))
    check(rise >= MIN_HIT_RISE_DB, "the closing hit rises only %.1f dB" % rise)
    steps = np.arange(designed, PRODUCTION_SECONDS, 0.5)
    decay = [levelDb(samples, t, t + 0.5) for t in steps]
    check(all(later < earlier for earlier, later in zip(decay, decay[1:])), "the hit's decay does not fall steadily")
    ringing = levelDb(samples, designed + MIN_RING_SECONDS - 0.5, designed + MIN_RING_SECONDS)
    check(ringing > SILENCE_DBFS, "the hit has died away %.1f s after it" % MIN_RING_SECONDS)
    tail = samples[int(PRODUCTION_SECONDS * RATE):]
    tailDb = 20.0 * np.log10(np.abs(tail).max() + 1e-20) if len(tail) else -np.inf
    check(tailDb <= SILENCE_DBFS, "sound after %.0f s (peak %.1f dBFS)" % (PRODUCTION_SECONDS, tailDb))
    report("closing hit at %.2f s (%.1f dB up), falling %.0f dB by its last half second; from %.0f s on at most "
           "%.0f dBFS" % (hitAt, rise, decay[0] - decay[-1], PRODUCTION_SECONDS, tailDb))


def measureMp3(relative, seconds, maxBytes):
    """Format, length, loudness, true peak and clipping of a soundtrack meant to
    last `seconds`; its decoded samples, or None without ffmpeg."""
    begin(relative)
    path = os.path.join(REPO_ROOT, relative)
    size = os.path.getsize(path)
    check(size <= maxBytes, "larger than %d bytes" % maxBytes)
    if shutil.which("ffmpeg") is None or shutil.which("ffprobe") is None:
        report("%d bytes; nothing measured (ffmpeg not installed)" % size)
        return None
    probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=sample_rate,channels:format=duration",
                            "-of", "default=nw=1", path], capture_output=True, text=True).stdout
    fields = dict(line.split("=", 1) for line in probe.split())
    check(fields.get("sample_rate") == str(RATE) and fields.get("channels") == "2", "44.1 kHz stereo")
    duration = float(fields.get("duration", 0))
    check(seconds <= duration <= seconds + 2.5, "lasts %.2f s, not %.0f s and a little silence" % (duration, seconds))
    log = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128=peak=true", "-f", "null",
                          "-"], capture_output=True, text=True).stderr
    summary = log[log.rfind("Summary:"):]
    loudness = float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+) dBFS", summary).group(1))
    check(abs(loudness + 14.0) <= 0.5, "integrated loudness %.1f LUFS, not -14" % loudness)
    check(peak < -1.0, "true peak %.1f dBFS, not below -1" % peak)
    samples = decodeMp3(path)
    check(flatRuns(samples) == 0, "clipped (flat runs at the peak)")
    report("%.2f s, %d bytes, %.1f LUFS integrated, true peak %.1f dBFS" % (duration, size, loudness, peak))
    return samples


def checkSoundtrack():
    samples = measureMp3("data/soundtrack.mp3", PRODUCTION_SECONDS, 1_200_000)
    if samples is not None:
        checkEnding(samples)


def readPam(path):
    with open(path, "rb") as f:
        data = f.read()
    end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    header = dict(line.split(" ", 1) for line in data[:end].decode().splitlines()[1:-1])
    shape = (int(header["HEIGHT"]), int(header["WIDTH"]), int(header["DEPTH"]))
    return np.frombuffer(data[end:end + shape[0] * shape[1] * shape[2]], np.uint8).reshape(shape)


def runImgcheck(tool):
    """Decodes every picture with the project's own loader, in the strict recognition the demo
    loads them with and in the wide one that productions may opt into, and compares its pixels
    with Pillow's: the demo must see what the generator drew."""
    tools = [tool] if tool else sorted(glob.glob(os.path.join(REPO_ROOT, "build*", "imgcheck")))
    if not tools:
        print("imgcheck: not built, skipped")
        return
    pictures = ["data/illum.png", "data/flyby.jpg"] + TITLES
    pictures += [hiresOf(relative) for relative in pictures] + [EXAMPLE + "vase.png", EXAMPLE + "title.png"]
    with tempfile.TemporaryDirectory() as folder:
        decoded = os.path.join(folder, "decoded.pam")
        for relative, options in itertools.product(pictures, ([], ["-w"])):
            begin(relative + (" (wide)" if options else ""))
            result = subprocess.run([tools[0], *options, "-o", decoded, relative], cwd=REPO_ROOT, capture_output=True,
                                    text=True)
            lines = (result.stdout + result.stderr).strip().splitlines()
            check(result.returncode == 0, "imgcheck exit %d" % result.returncode)
            if result.returncode != 0:
                continue
            ours = readPam(decoded)
            theirs = np.asarray(Image.open(os.path.join(REPO_ROOT, relative)))
            same = ours.shape == theirs.shape and np.abs(ours.astype(int) - theirs).max() <= 1
            check(same, "imgcheck's pixels differ from Pillow's")
            report("%s%s: %s; pixels %s" % (os.path.relpath(tools[0], REPO_ROOT), " -w" if options else "",
                                            " | ".join(lines), "match Pillow" if same else "DIFFER"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--imgcheck", help="the imgcheck program to decode with (default: the first build*/imgcheck)")
    options = parser.parse_args()
    checkPictures()
    checkJpeg("data/flyby.jpg", (landscape.WIDTH, landscape.HEIGHT), 1_500_000)
    checkHires()
    checkBitmap()
    checkSoundtrack()
    checkExample()
    checkExampleSoundtrack("examples/lantern/data/soundtrack.mp3", lantern.SOUNDTRACK_SECONDS, 500_000)
    runImgcheck(options.imgcheck)
    print("%d failed" % len(failures) if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
