"""The sync tracks of the example production "turntable" (examples/turntable/data/sync/), as a
sync editor would export them: one file per track, sync_NAME.track with the name escaped, a
little-endian key count, then 9 bytes a key (row, float value, interpolation), in row order.

The production plays at 120 beats a minute and 8 rows a beat: 16 rows a second, a bar every 32
rows, the soundtrack's five bars in 160 rows.
- title:opacity: the title card fades in over the first half second, holds to 3 s and fades out
  by 4.5 s.
- cam:z: the camera holds, then pushes in smoothly over bars 3 and 4, and cuts closer on the
  downbeat of the last bar (row 128, 8 s), drifting back a little after it.
- cam:tilt: the vase leans 15 degrees towards the viewer, and 40 after the cut, easing to 30.

Needs nothing beyond Python itself; runs alone (python3 tools/datagen/turntableSync.py) or as
part of the example's data (generate.py example).
"""

import os
import struct

STEP, LINEAR, SMOOTH, RAMP = range(4)
FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "turntable", "data", "sync")

TRACKS = {
    "title:opacity": [(0, 0.0, LINEAR), (8, 1.0, STEP), (48, 1.0, LINEAR), (72, 0.0, STEP)],
    "cam:z": [(0, -2.6, STEP), (64, -2.6, SMOOTH), (127, -2.25, STEP), (128, -1.75, LINEAR), (160, -1.85, STEP)],
    "cam:tilt": [(0, 15.0, STEP), (128, 40.0, SMOOTH), (160, 30.0, STEP)],
}


def trackFileName(name):
    """sync_NAME.track, every byte outside A-Z a-z 0-9 . _ / as '-' and two hex digits."""
    kept = set(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._/")
    escaped = "".join(chr(byte) if byte in kept else "-%02X" % byte for byte in name.encode("utf-8"))
    return "sync_" + escaped + ".track"


def trackBytes(keys):
    rows = [row for row, _, _ in keys]
    assert rows == sorted(set(rows)), "keys in row order, one a row"
    return struct.pack("<I", len(keys)) + b"".join(struct.pack("<IfB", *key) for key in keys)


def makeSyncTracks():
    os.makedirs(FOLDER, exist_ok=True)
    paths = []
    for name, keys in TRACKS.items():
        path = os.path.join(FOLDER, trackFileName(name))
        with open(path, "wb") as file:
            file.write(trackBytes(keys))
        paths.append(path)
    return paths


if __name__ == "__main__":
    for written in makeSyncTracks():
        print(os.path.relpath(written))
