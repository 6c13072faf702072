#!/usr/bin/env bash
# The fuzz targets in CI: a short, fixed number of runs each over the committed corpus and the kept
# crash reproducers, so that a fault found once is found again.
#
#   fuzz-smoke.sh [BUILD_DIR]   (default build-fuzz)
set -euo pipefail
FUZZ_RUNS=${FUZZ_RUNS:-2000} exec "$(dirname "$0")/fuzz.sh" "$@"
