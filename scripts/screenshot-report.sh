#!/usr/bin/env bash
# Takes the README's second screenshot: the window on the sample workspace under a virtual X
# server with CheckMessages=list, so that the load opens the check report instead of message
# boxes, and the mouse over a marked row for its tooltip.
# Usage: scripts/screenshot-report.sh [BUILD_DIR] [OUTPUT_PNG]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
output=$(realpath -m "${2:-$repo/docs/screenshot-report.png}")
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool (packages xvfb, xdotool, imagemagick)" >&2; exit 1; }
done
workspace=$(mktemp -d)
trap 'rm -rf "$workspace"' EXIT
cp -r "$repo/examples/workspace/." "$workspace"
sed -i "s/^\\[Dolmant\\]\r$/&\nCheckMessages=list\r/" "$workspace/Dolmant.ini"
cd "$workspace"
export ARRANGE_BIN="$build/src/app/arrange" SHOT="$output"
xvfb-run -a -s "-screen 0 1100x760x24" bash -c '
  set -e
  "$ARRANGE_BIN" >/dev/null 2>&1 &
  app=$!
  main=$(xdotool search --sync --onlyvisible --name "Расстановка документов" | head -n 1)
  sleep 1
  xdotool type 0412.out; xdotool key Return
  report=$(xdotool search --sync --onlyvisible --name "Протокол проверки" | head -n 1)
  sleep 0.5
  # The report below the window, the window at the top left.
  xdotool windowmove "$main" 0 0
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool windowmove "$report" 0 $((HEIGHT + 10)) windowsize "$report" "$WIDTH" 230
  sleep 0.5
  # Tooltips show in the active window only: give it the keyboard, then hover the seventh row,
  # which the sample file marks for a wrong key.
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" 300 160
  sleep 0.3
  xdotool mousemove --window "$main" 300 171
  sleep 2
  import -window root -crop "${WIDTH}x$((HEIGHT + 240))+0+0" "$SHOT"
  kill $app
'
echo "wrote $output"
