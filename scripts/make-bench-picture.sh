#!/usr/bin/env bash
# Makes the benchmarks' test picture: a photo-like 6000 x 4000 JPEG at quality 90
# (fractal colour clouds with fine detail and sensor-like noise, so that it costs an
# encoder and a decoder what a camera photo costs, unlike a smooth gradient).
#   scripts/make-bench-picture.sh OUT.jpg [WIDTHxHEIGHT]
# The same seed gives the same picture on every run. Needs ImageMagick.
set -euo pipefail
out=${1:?usage: make-bench-picture.sh OUT.jpg [WIDTHxHEIGHT]}
size=${2:-6000x4000}
w=${size%x*}; h=${size#*x}
convert -size "$((w / 4))x$((h / 4))" -seed 7 plasma:fractal -blur 0x1 \
  -resize "${w}x${h}!" -seed 7 -attenuate 0.6 +noise Gaussian \
  -sampling-factor 2x2 -quality 90 "$out"
