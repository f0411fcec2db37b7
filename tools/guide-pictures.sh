#!/usr/bin/env bash
# Takes the guide's pictures again from the program's screens on the sample school and puts
# them in docs/guide/images, to be committed with the screens that changed. The picture of the
# guide window shows the pictures built into the program: after adding one, run this twice.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh --target app_tst_guidepictures
(cd build && QT_QPA_PLATFORM=offscreen ctest -R app_tst_guidepictures --output-on-failure)
rm -f docs/guide/images/*.png
cp build/guide/images/*.png docs/guide/images/
git status --short docs/guide/images
