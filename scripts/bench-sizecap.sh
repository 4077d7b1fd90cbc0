#!/usr/bin/env bash
# Builds the size-cap benchmark (Release, in build-bench/) and runs it on the photo-like
# test picture (made once into build-bench/bench-photo.jpg; needs ImageMagick): a banner
# encoded within a file size against one encode of it. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bench_sizecap
photo=build-bench/bench-photo.jpg
[ -s "$photo" ] || scripts/make-bench-picture.sh "$photo"
echo "load before: $(uptime)"
BANNERCUT_BENCH_PHOTO=$PWD/$photo build-bench/bench/export/bench_sizecap "$@"
echo "load after: $(uptime)"
