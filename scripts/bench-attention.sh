#!/usr/bin/env bash
# The attention place's benchmarks (Release, in build-bench/):
#  - its cost: on the photo-like 6000 x 4000 test picture (made once into
#    build-bench/bench-photo.jpg; needs ImageMagick) and a 20000 x 20000 JPEG (made once
#    into build-bench/bench-20000.jpg), 15 interleaved repetitions, medians reported, and
#    the peak memory of one run of the command line's --place attention on each;
#  - its quality: the labelled set of bench/attention/photos.tsv scored against libvips'
#    smartcrop and a centre crop (score_attention; its packages come from
#    scripts/install-deps.sh --bench). Extra arguments go to the cost benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --bench
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- \
  bench_attention score_attention bannercut
photo=build-bench/bench-photo.jpg
[ -s "$photo" ] || scripts/make-bench-picture.sh "$photo"
large=build-bench/bench-20000.jpg
if [ ! -s "$large" ]; then  # soft colour waves, made by libvips in bands
  vips sines build-bench/waves.v 20000 20000 --hfreq 0.0003 --vfreq 0.0002
  vips linear build-bench/waves.v build-bench/grey.v 100 128 --uchar
  vips bandjoin "build-bench/grey.v build-bench/grey.v build-bench/grey.v" build-bench/rgb.v
  vips copy build-bench/rgb.v "$large[Q=80]" --interpretation srgb
  rm -f build-bench/waves.v build-bench/grey.v build-bench/rgb.v
fi
BANNERCUT_BENCH_PHOTO=$PWD/$photo BANNERCUT_BENCH_LARGE=$PWD/$large QT_QPA_PLATFORM=offscreen \
  build-bench/bench/attention/bench_attention \
  --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true "$@"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for picture in "$photo" "$large"; do
  /usr/bin/time -f "--place attention on $(basename "$picture"): %e s wall, %U+%S s CPU, peak memory %M kB" \
    build-bench/app/bannercut --place attention --from 3000x1000 --size 1500x500 \
    --out "$out/banner.jpg" "$picture" >/dev/null
done
build-bench/bench/attention/score_attention
