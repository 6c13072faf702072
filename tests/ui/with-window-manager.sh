#!/usr/bin/env bash
# Runs a command on the X display of xvfb-run with the window manager openbox managing the screen,
# as an operator's desktop has one: it frames the windows with borders and title bars and places
# them. The command starts once openbox has taken over the screen; openbox ends with it.
# Usage: xvfb-run -a with-window-manager.sh COMMAND [ARGUMENT...]
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "with-window-manager: needs an X display (run it under xvfb-run -a)" >&2; exit 1; }
command -v openbox >/dev/null ||
  { echo "with-window-manager: openbox is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }

# Openbox keeps its cache and reads its settings in a folder of this run; the defaults apply.
home=$(mktemp -d)
wm=
cleanup() {
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  rm -rf "$home"
}
trap cleanup EXIT
XDG_CONFIG_HOME="$home" XDG_CACHE_HOME="$home" openbox --startup "touch $home/managing" &
wm=$!
for _ in $(seq 300); do
  [ ! -e "$home/managing" ] || break
  kill -0 "$wm" 2>/dev/null || { echo "with-window-manager: openbox ended before it managed the screen" >&2; exit 1; }
  sleep 0.1
done
[ -e "$home/managing" ] || { echo "with-window-manager: openbox did not manage the screen within 30 seconds" >&2; exit 1; }
"$@"
