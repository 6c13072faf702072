#!/usr/bin/env bash
# Takes the README's screenshots: the window on the sample workspace under a virtual X server.
#   scripts/screenshot.sh [BUILD_DIR] [OUTPUT_PNG]           the sample file loaded and its check
#                                                            messages answered (docs/screenshot.png)
#   scripts/screenshot.sh --report [BUILD_DIR] [OUTPUT_PNG]  with CheckMessages=list: the check
#                                                            report under the window and the tooltip
#                                                            of a marked row (docs/screenshot-report.png)
set -euo pipefail
mode=window
if [ "${1:-}" = --report ]; then mode=report; shift; fi
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
default_shot=$repo/docs/screenshot.png
[ "$mode" = window ] || default_shot=$repo/docs/screenshot-report.png
output=$(realpath -m "${2:-$default_shot}")
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool (packages xvfb, xdotool, imagemagick)" >&2; exit 1; }
done
workspace=$(mktemp -d)
trap 'rm -rf "$workspace"' EXIT
cp -r "$repo/examples/workspace/." "$workspace"
[ "$mode" = window ] || sed -i "s/^\\[Dolmant\\]\r$/&\nCheckMessages=list\r/" "$workspace/Dolmant.ini"
cd "$workspace"
export ARRANGE_BIN="$build/src/app/arrange" SHOT="$output" MODE="$mode"
xvfb-run -a -s "-screen 0 1100x760x24" bash -c '
  set -e
  crop() {
    import -window root -crop "$(xdotool getwindowgeometry --shell "$1" | awk -F= "/WIDTH/{w=\$2}/HEIGHT/{h=\$2+$2}/^X/{x=\$2}/^Y/{y=\$2}END{print w\"x\"h\"+\"x\"+\"y}")" "$SHOT"
  }
  "$ARRANGE_BIN" >/dev/null 2>&1 &
  app=$!
  main=$(xdotool search --sync --onlyvisible --name "Расстановка документов" | head -n 1)
  sleep 1
  xdotool type 0412.out; xdotool key Return
  if [ "$MODE" = window ]; then
    # Answer the check messages of the failing records, then wait for the list to settle.
    for _ in 1 2 3; do sleep 0.7; xdotool key Return; done
    sleep 1
    crop "$main" 0
  else
    report=$(xdotool search --sync --onlyvisible --name "Протокол проверки" | head -n 1)
    sleep 0.5
    # The window at the top left, the report below it.
    xdotool windowmove "$main" 0 0
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool windowmove "$report" 0 $((HEIGHT + 10)) windowsize "$report" "$WIDTH" 230
    # Tooltips show in the active window only: give it the keyboard, then hover the seventh row,
    # which the sample file marks for a wrong key.
    xdotool windowfocus --sync "$main"
    xdotool mousemove --window "$main" 300 160
    sleep 0.3
    xdotool mousemove --window "$main" 300 171
    sleep 2
    crop "$main" 240
  fi
  kill $app
'
echo "wrote $output"
