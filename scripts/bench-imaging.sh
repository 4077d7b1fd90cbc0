#!/usr/bin/env bash
# Builds the imaging benchmarks (Release, in build-bench/) and runs them.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=Probe).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bench_imaging
exec build-bench/bench/imaging/bench_imaging "$@"
