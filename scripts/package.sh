#!/usr/bin/env bash
# Builds the Debian package: scripts/package.sh [build-dir] (default build-package/).
# The program is built for /usr, without tests or benchmarks; prints the .deb's path.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBANNERCUT_TESTS=OFF -DBANNERCUT_BENCH=OFF >&2
rm -f "$dir"/bannercut_*.deb
(cd "$dir" && cpack -G DEB >&2)
(cd "$dir" && ls "$PWD"/bannercut_*.deb)
