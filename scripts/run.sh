#!/usr/bin/env bash
# Starts the program in the sample workspace.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
if [ -x "$build/src/app/arrange" ]; then
  cd "$(dirname "$0")/../examples/workspace"
  exec "$build/src/app/arrange"
fi
echo "The window is not built yet; the core library and its tests are."
