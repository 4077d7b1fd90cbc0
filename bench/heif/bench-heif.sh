#!/usr/bin/env bash
# A 12 MP HEIC photo decoded by the window's loader, by libheif alone and by heif-convert
# (see bench_heif.cpp). Builds in build-bench/ (Release); makes the photo once into
# build-bench/bench-photo.jpg.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh --bench
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bench_heif
photo=build-bench/bench-photo.jpg
[ -s "$photo" ] || scripts/make-bench-picture.sh "$photo"
uptime
BANNERCUT_BENCH_PHOTO=$PWD/$photo exec build-bench/bench/heif/bench_heif "$@"
