#!/usr/bin/env bash
# Builds the banner-writing benchmarks (Release, in build-bench/) and runs them on the
# photo-like test picture (made once into build-bench/bench-photo.jpg; needs ImageMagick
# and libjpeg-turbo's djpeg and cjpeg). Output files go under build-bench/.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=OneCut).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bench_export bannercut
photo=build-bench/bench-photo.jpg
[ -s "$photo" ] || scripts/make-bench-picture.sh "$photo"
BANNERCUT_BENCH_PHOTO=$PWD/$photo BANNERCUT_BENCH_OUT=$PWD/build-bench \
  exec build-bench/bench/export/bench_export "$@"
