#!/usr/bin/env bash
# Installs what the benchmarks need (ImageMagick for the comparison), then runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --bench
scripts/bench-imaging.sh
scripts/bench-banner.sh
scripts/bench-export.sh
scripts/bench-overview.sh
