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
import shutil
import struct
import subprocess
import sys
import tempfile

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
    check(image.mode == "RGB" and image.size == (1024, 2048), "RGB 1024x2048")
    check(len(data) <= 1_500_000, "larger than 1.5 MB")
    report("baseline JFIF, %dx%d %s, %d bytes" % (image.size + (image.mode, len(data))))


def checkBitmap():
    relative = "resources/setup.bmp"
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


def checkSoundtrack():
    relative = "data/soundtrack.mp3"
    begin(relative)
    path = os.path.join(REPO_ROOT, relative)
    size = os.path.getsize(path)
    check(size <= 1_200_000, "larger than 1.2 MB")
    missing = [tool for tool in ("ffprobe", "ffmpeg", "sox") if shutil.which(tool) is None]
    if missing:
        report("%d bytes; loudness not measured (%s not installed)" % (size, ", ".join(missing)))
        return
    probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=sample_rate,channels:format=duration",
                            "-of", "default=nw=1", path], capture_output=True, text=True).stdout
    fields = dict(line.split("=", 1) for line in probe.split())
    check(fields.get("sample_rate") == "44100" and fields.get("channels") == "2", "44.1 kHz stereo")
    duration = float(fields.get("duration", 0))
    check(duration >= 40.0, "shorter than 40 s")
    log = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128=peak=true", "-f", "null",
                          "-"], capture_output=True, text=True).stderr
    summary = log[log.rfind("Summary:"):]
    loudness = float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+) dBFS", summary).group(1))
    check(abs(loudness + 14.0) <= 0.5, "integrated loudness %.1f LUFS, not -14" % loudness)
    check(peak < -1.0, "true peak %.1f dBFS, not below -1" % peak)
    stats = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True).stderr
    clipped = re.search(r"Flat factor\s+([\d.]+)", stats)
    check(clipped is not None and float(clipped.group(1)) == 0.0, "clipped (flat factor above 0)")
    report("%.2f s, %d bytes, %.1f LUFS integrated, true peak %.1f dBFS" % (duration, size, loudness, peak))


def readPam(path):
    with open(path, "rb") as f:
        data = f.read()
    end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    header = dict(line.split(" ", 1) for line in data[:end].decode().splitlines()[1:-1])
    shape = (int(header["HEIGHT"]), int(header["WIDTH"]), int(header["DEPTH"]))
    return np.frombuffer(data[end:end + shape[0] * shape[1] * shape[2]], np.uint8).reshape(shape)


def runImgcheck():
    """Decodes every picture with the project's own loader and compares its
    pixels with Pillow's: the demo must see what the generator drew."""
    tools = sorted(glob.glob(os.path.join(REPO_ROOT, "build*", "imgcheck")))
    if not tools:
        print("imgcheck: not built, skipped")
        return
    pictures = ["data/illum.png", "data/flyby.jpg"] + TITLES
    with tempfile.TemporaryDirectory() as folder:
        decoded = os.path.join(folder, "decoded.pam")
        for relative in pictures:
            begin(relative)
            result = subprocess.run([tools[0], "-o", decoded, relative], cwd=REPO_ROOT, capture_output=True, text=True)
            lines = (result.stdout + result.stderr).strip().splitlines()
            check(result.returncode == 0, "imgcheck exit %d" % result.returncode)
            if result.returncode != 0:
                continue
            ours = readPam(decoded)
            theirs = np.asarray(Image.open(os.path.join(REPO_ROOT, relative)))
            same = ours.shape == theirs.shape and np.abs(ours.astype(int) - theirs).max() <= 1
            check(same, "imgcheck's pixels differ from Pillow's")
            report("%s: %s; pixels %s" % (os.path.relpath(tools[0], REPO_ROOT), " | ".join(lines),
                                          "match Pillow" if same else "DIFFER"))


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
