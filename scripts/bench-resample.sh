#!/usr/bin/env bash
# Builds the resampling benchmark and the quality table (Release, in build-bench/) and runs
# them on the photo-like test picture (made once into build-bench/bench-photo.jpg; needs
# ImageMagick). With libvips installed (scripts/install-deps.sh --bench) vips_resize is
# compared too. Extra arguments go to the benchmark program (e.g.
# --benchmark_filter=600x200).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bench_resample \
  resample_quality
photo=build-bench/bench-photo.jpg
[ -s "$photo" ] || scripts/make-bench-picture.sh "$photo"
export BANNERCUT_BENCH_PHOTO=$PWD/$photo
echo "load before: $(uptime)"
build-bench/bench/resample/bench_resample "$@"
echo "load after: $(uptime)"
build-bench/bench/resample/resample_quality
