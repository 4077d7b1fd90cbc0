#!/usr/bin/env bash
# Builds the overview benchmark (Release, in build-bench/) and runs it offscreen:
# 15 interleaved repetitions, medians reported. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bench_overview
QT_QPA_PLATFORM=offscreen build-bench/bench/overview/bench_overview \
  --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true "$@"
