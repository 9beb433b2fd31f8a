#!/usr/bin/env python3
"""Regenerates every data file of the production, its larger pictures for
render scales above 1 (data/hires/) and the example production's data
(examples/turntable/data/) and the shader example's soundtrack (examples/lantern/data/),
from fixed seeds.

    python3 tools/datagen/generate.py            # everything
    python3 tools/datagen/generate.py titles     # only some kinds

Needs Debian's python3-pil and python3-numpy, lame for the soundtrack and the
DejaVu fonts. The outputs are committed, so building and running the demo
never needs this script.
"""

import os
import sys
import time

from bootstrap import ensureDebianPython

ensureDebianPython()

import icons  # noqa: E402
import illum  # noqa: E402
import landscape  # noqa: E402
import lantern  # noqa: E402
import music  # noqa: E402
import setup_bitmap  # noqa: E402
import titles  # noqa: E402
import turntable  # noqa: E402
from common import REPO_ROOT  # noqa: E402

KINDS = {
    "illum": illum.makeIllum,
    "flyby": landscape.makeFlyby,
    "titles": titles.makeTitles,
    "setup": setup_bitmap.makeSetupBitmap,
    "icons": icons.makeIcons,
    "music": music.makeSoundtrack,
    "example": turntable.makeTurntable,
    "lantern": lantern.makeLantern,
}


def main(argv):
    wanted = argv or list(KINDS)
    unknown = [k for k in wanted if k not in KINDS]
    if unknown:
        print("unknown kind(s): %s; choose from %s" % (", ".join(unknown), ", ".join(KINDS)))
        return 2
    for kind in wanted:
        started = time.monotonic()
        paths = KINDS[kind]()
        for path in paths:
            print("%-8s %-40s %9d bytes" % (kind, os.path.relpath(path, REPO_ROOT), os.path.getsize(path)))
        print("%-8s done in %.1f s" % (kind, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
