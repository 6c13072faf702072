#!/usr/bin/env bash
# Takes the README's screenshot: the window on the sample workspace under a virtual X server,
# with the sample file loaded and its check messages answered.
# Usage: scripts/screenshot.sh [BUILD_DIR] [OUTPUT_PNG]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
output=$(realpath -m "${2:-$repo/docs/screenshot.png}")
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool (packages xvfb, xdotool, imagemagick)" >&2; exit 1; }
done
workspace=$(mktemp -d)
trap 'rm -rf "$workspace"' EXIT
cp -r "$repo/examples/workspace/." "$workspace"
cd "$workspace"
export ARRANGE_BIN="$build/src/app/arrange" SHOT="$output"
xvfb-run -a -s "-screen 0 1000x560x24" bash -c '
  set -e
  "$ARRANGE_BIN" >/dev/null 2>&1 &
  app=$!
  xdotool search --sync --onlyvisible --name "Расстановка документов" >/dev/null
  sleep 1
  xdotool type 0412.out; xdotool key Return
  # Answer the check messages of the failing records, then wait for the list to settle.
  for _ in 1 2 3; do sleep 0.7; xdotool key Return; done
  sleep 1
  window=$(xdotool search --onlyvisible --name "Расстановка документов" | head -n 1)
  import -window root -crop "$(xdotool getwindowgeometry --shell "$window" | awk -F= "/WIDTH/{w=\$2}/HEIGHT/{h=\$2}/^X/{x=\$2}/^Y/{y=\$2}END{print w\"x\"h\"+\"x\"+\"y}")" "$SHOT"
  kill $app
'
echo "wrote $output"
