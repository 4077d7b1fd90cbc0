#!/usr/bin/env bash
# Builds the attention place benchmark (Release, in build-bench/) and runs it on the
# photo-like test picture (made once into build-bench/bench-photo.jpg; needs ImageMagick):
# 15 interleaved repetitions, medians reported. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bench_attention
photo=build-bench/bench-photo.jpg
[ -s "$photo" ] || scripts/make-bench-picture.sh "$photo"
BANNERCUT_BENCH_PHOTO=$PWD/$photo QT_QPA_PLATFORM=offscreen exec build-bench/bench/attention/bench_attention \
  --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true "$@"
