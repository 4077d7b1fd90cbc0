#!/usr/bin/env bash
# Installs what the benchmarks need (ImageMagick for the comparison), then runs them all
# and ends with every comparison's line (medians, ratio and goal) in one place.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --bench
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for part in imaging banner export sizecap overview zoom resample attention; do
  scripts/bench-$part.sh 2>&1 | tee -a "$log"
done
bench/formats/bench-formats.sh 2>&1 | tee -a "$log"
bench/batch-cli.sh 2>&1 | tee -a "$log"
echo
echo "=== Every comparison of this run ==="
grep -E '\(goal |peak memory|of batch\)' "$log" || true
