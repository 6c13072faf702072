#!/usr/bin/env bash
# The fuzz targets in `make test`: every target over its committed corpus and the kept crash
# reproducers, so that a fault found once is found again, then fuzzing for its share of a fixed
# time. The clang tree is kept in BUILD_DIR between runs, so a run after a change rebuilds only
# what changed, and the whole run, build included, stays within FUZZ_TOTAL_SECONDS (50 unless set)
# once the tree is built; `make fuzz` is the long run.
#
#   fuzz-smoke.sh [BUILD_DIR]   (default build-fuzz)
set -euo pipefail
FUZZ_TOTAL_SECONDS=${FUZZ_TOTAL_SECONDS:-50} exec "$(dirname "$0")/fuzz.sh" "$@"
