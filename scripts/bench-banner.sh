#!/usr/bin/env bash
# Builds the banner benchmarks (Release, in build-bench/) and runs them.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=GridCut).
# The ImageMagick comparison needs the Debian package libmagick++-6.q16-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bench_banner
exec build-bench/bench/banner/bench_banner "$@"
