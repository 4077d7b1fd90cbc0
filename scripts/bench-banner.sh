#!/usr/bin/env bash
# Builds the banner benchmarks (Release, in build-bench/) and runs them: bannercore's
# grid cut and tiles, then the same largest grid cut through the main window.
# Extra arguments go to both benchmark programs (e.g. --benchmark_filter=GridCut).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bench_banner bench_grid_window
build-bench/bench/banner/bench_banner "$@"
QT_QPA_PLATFORM=offscreen build-bench/bench/banner/bench_grid_window "$@"
