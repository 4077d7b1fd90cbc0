#!/usr/bin/env bash
# Builds the imaging benchmarks (Release, in build-bench/) and runs them on the photo-like
# test picture (made once into build-bench/bench-photo.jpg; needs ImageMagick).
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=Probe).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bench_imaging
photo=build-bench/bench-photo.jpg
[ -s "$photo" ] || scripts/make-bench-picture.sh "$photo"
BANNERCUT_BENCH_PHOTO=$PWD/$photo exec build-bench/bench/imaging/bench_imaging "$@"
