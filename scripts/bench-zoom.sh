#!/usr/bin/env bash
# Builds the zoomed picture view benchmark (Release, in build-bench/) and runs it offscreen
# on the photo-like test picture (made once into build-bench/bench-photo.jpg; needs
# ImageMagick): 15 interleaved repetitions, medians reported. Extra arguments go to the
# program (e.g. --benchmark_filter=Repaint).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bench_zoom
photo=build-bench/bench-photo.jpg
[ -s "$photo" ] || scripts/make-bench-picture.sh "$photo"
BANNERCUT_BENCH_PHOTO=$PWD/$photo QT_QPA_PLATFORM=offscreen exec build-bench/bench/zoom/bench_zoom \
  --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true "$@"
