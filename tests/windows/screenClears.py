# screenClears.py SECONDS : watches the whole screen, as the X server has it, until nothing on it
# is lit any more (the demo's window gone, the black root showing), for the Windows tests of how
# a demo ends. Prints two times (seconds since the epoch): when the screen was first seen dark,
# and when what it showed last changed before that. Ends with 1 when it stays lit for SECONDS.
import hashlib
import os
import sys
import time

from PIL import ImageGrab

darkest = 24  # a pixel brighter than this, in grey, is lit
deadline = time.time() + float(sys.argv[1])
seen, changed = None, time.time()
while time.time() < deadline:
    shot = ImageGrab.grab(xdisplay=os.environ["DISPLAY"])
    now = time.time()
    if shot.convert("L").point(lambda v: 255 if v > darkest else 0).getbbox() is None:
        print(f"{now:.3f} {changed:.3f}")
        sys.exit(0)
    digest = hashlib.sha1(shot.tobytes()).digest()
    if digest != seen:
        seen, changed = digest, now
    time.sleep(0.05)
sys.exit(f"the screen stayed lit for {sys.argv[1]} s")
