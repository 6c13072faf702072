#!/usr/bin/env bash
# Starts the program in a copy of the sample workspace, so that the counters and settings it
# writes stay out of the repository. The copy lives in the build folder and is kept between runs.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
workspace="$build/workspace"
if [ ! -d "$workspace" ]; then
  cp -r "$(dirname "$0")/../examples/workspace" "$workspace"
fi
cd "$workspace"
exec "$build/src/app/arrange"
