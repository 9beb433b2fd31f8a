#!/usr/bin/env python3
"""Checks the generated files against what the demo relies on and prints the
soundtrack's figures: PNG colour types, baseline JFIF, power-of-two sizes,
black borders, the 5-6-5 bitmap's header, and loudness and true peak as
ffmpeg's ebur128 filter measures them. Exits non-zero on any failure.

    python3 tools/datagen/check.py
"""

import glob
import os
import re
import struct
import subprocess
import sys

from bootstrap import ensureDebianPython

ensureDebianPython()

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

from common import REPO_ROOT  # noqa: E402

TITLES = ["data/kelvador.png", "data/credits.png"] + [
    "data/text/%s.png" % name
    for name in ("get_ready", "for_a", "world", "premiere", "behold", "first_2d", "take_that", "flyby_ever")]
ICONS = ["resources/icon-256.png", "resources/icon-48.png", "resources/icon-32.png"]
failures = []


def check(condition, what):
    print("  %s %s" % ("ok  " if condition else "FAIL", what))
    if not condition:
        failures.append(what)


def read(relative):
    with open(os.path.join(REPO_ROOT, relative), "rb") as f:
        return f.read()


def powerOfTwo(n):
    return n > 0 and n & (n - 1) == 0


def checkPng(relative, colourType, size, texture=True):
    print(relative)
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
    return np.asarray(image)


def borderOf(a):
    return np.concatenate([a[0], a[-1], a[:, 0], a[:, -1]])


def checkPictures():
    illum = checkPng("data/illum.png", 2, (256, 256))
    check(borderOf(illum).max() == 0, "border pure black")
    check(illum[128, 128].min() > 240, "bright centre")
    for relative in TITLES:
        card = checkPng(relative, 6, (512, 128))
        check(borderOf(card[..., 3]).max() == 0, "border fully transparent")
        clear = card[..., 3] == 0
        check(clear.mean() > 0.2 and card[..., 3].max() == 255, "transparent background, opaque letters")
        check(len(np.unique(card[clear][:, :3], axis=0)) == 1, "one colour under alpha 0 (the glow colour)")
    for relative in ICONS:
        size = int(re.search(r"(\d+)", os.path.basename(relative)).group(1))
        checkPng(relative, 6, (size, size), texture=False)


def checkJpeg():
    relative = "data/flyby.jpg"
    print(relative)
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
    check(image.mode == "RGB" and image.size == (1024, 2048), "RGB 1024x2048")
    check(len(data) <= 1_500_000, "size %d bytes" % len(data))


def checkBitmap():
    relative = "resources/setup.bmp"
    print(relative)
    data = read(relative)
    magic, fileSize, _, _, offset = struct.unpack("<2sIHHI", data[:14])
    (headerSize, width, height, planes, bits, compression, imageSize, _, _, _, _) = struct.unpack("<IiiHHIIiiII",
                                                                                                 data[14:54])
    masks = struct.unpack("<III", data[54:66])
    check(magic == b"BM" and fileSize == len(data), "BM, file size %d" % fileSize)
    check(headerSize == 40 and planes == 1 and bits == 16 and compression == 3, "BITMAPINFOHEADER, 16 bpp, BI_BITFIELDS")
    check((width, height) == (358, 165), "358 x 165, bottom-up")
    check(masks == (0xF800, 0x07E0, 0x001F) and offset == 66, "5-6-5 masks, pixels at 66")
    check(imageSize == 716 * 165 and len(data) == 66 + 716 * 165, "716 bytes per row")


def checkSoundtrack():
    relative = "data/soundtrack.mp3"
    print(relative)
    path = os.path.join(REPO_ROOT, relative)
    check(os.path.getsize(path) <= 1_200_000, "size %d bytes" % os.path.getsize(path))
    probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=sample_rate,channels:format=duration",
                            "-of", "default=nw=1", path], capture_output=True, text=True).stdout
    fields = dict(line.split("=", 1) for line in probe.split())
    check(fields.get("sample_rate") == "44100" and fields.get("channels") == "2", "44.1 kHz stereo")
    check(float(fields.get("duration", 0)) >= 40.0, "%.2f s long" % float(fields.get("duration", 0)))
    log = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128=peak=true", "-f", "null",
                          "-"], capture_output=True, text=True).stderr
    summary = log[log.rfind("Summary:"):]
    loudness = float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+) dBFS", summary).group(1))
    check(abs(loudness + 14.0) <= 0.5, "integrated loudness %.1f LUFS" % loudness)
    check(peak < -1.0, "true peak %.1f dBFS" % peak)
    stats = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True).stderr
    clipped = re.search(r"Flat factor\s+([\d.]+)", stats)
    check(clipped is not None and float(clipped.group(1)) == 0.0, "no clipping (flat factor 0)")


def runImgcheck():
    tools = sorted(glob.glob(os.path.join(REPO_ROOT, "build*", "imgcheck")))
    if not tools:
        print("imgcheck: not built, skipped")
        return
    pictures = ["data/illum.png", "data/flyby.jpg"] + TITLES
    print("imgcheck (%s)" % os.path.relpath(tools[0], REPO_ROOT))
    for relative in pictures:
        result = subprocess.run([tools[0], relative], cwd=REPO_ROOT, capture_output=True, text=True)
        lines = (result.stdout + result.stderr).strip().splitlines()
        check(result.returncode == 0, "%s: %s" % (relative, lines[-1] if lines else "(no output)"))


def main():
    checkPictures()
    checkJpeg()
    checkBitmap()
    checkSoundtrack()
    runImgcheck()
    print("%d failed" % len(failures) if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
