#!/usr/bin/env bash
# File size and encoding time of one 1500 x 500 banner of the bench photo as JPEG (q100,
# q90, q85, q85 progressive), WebP (q85, lossless), PNG and AVIF (q60), against ImageMagick's
# convert, cwebp and avifenc with the same settings (see bench_formats.cpp). Builds in build-bench/ (Release),
# makes the photo once into build-bench/bench-photo.jpg, prints a Markdown table.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh --bench
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bench_formats bannercut
photo=build-bench/bench-photo.jpg
[ -s "$photo" ] || scripts/make-bench-picture.sh "$photo"
BANNERCUT_BENCH_PHOTO=$PWD/$photo exec build-bench/bench/formats/bench_formats "$@"
