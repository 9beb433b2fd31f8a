#!/bin/sh
# Makes the golden-frame references again, from what the production draws now. Run it after a
# deliberate change of what the viewer sees (or of the pictures in data/), look at every picture
# in tests/golden/references/ before you commit them, and say in the commit why they changed.
set -eu
cd "$(dirname "$0")/../.."
cmake --build build -j2 --target demo-capture golden_frame_tests
DEMO_BUILD_DIR="$PWD/build" DEMO_GOLDEN_MAKE_REFERENCES=1 build/tests/golden_frame_tests
echo "references written to tests/golden/references/"
