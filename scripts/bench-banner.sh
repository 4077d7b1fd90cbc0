#!/usr/bin/env bash
# Builds the banner benchmarks (Release, in build-bench/) and runs them: bannercore's
# grid cut and tiles, then the same largest grid cut through the main window.
# Extra arguments go to both benchmark programs (e.g. --benchmark_filter=GridCut).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bench_banner bench_grid_window
build-bench/bench/banner/bench_banner "$@"
# 15 runs of each side in random interleaving; the aggregates give the medians.
QT_QPA_PLATFORM=offscreen build-bench/bench/banner/bench_grid_window --benchmark_repetitions=15 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true "$@"
