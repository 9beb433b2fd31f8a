"""Makes sure the generator runs on the Python that has Debian's Pillow and NumPy.

Debian installs python3-pil and python3-numpy for /usr/bin/python3; a pyenv or
venv python3 found first on PATH would not see them, so the scripts hand over
to the system interpreter with the same arguments.
"""

import os
import sys


def ensureDebianPython():
    try:
        import numpy  # noqa: F401
        import PIL  # noqa: F401
    except ImportError:
        system = "/usr/bin/python3"
        if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
            os.execv(system, [system] + sys.argv)
        raise
