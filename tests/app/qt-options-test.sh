#!/usr/bin/env bash
# Qt's own options reach Qt. With no display at all, arrange started with "-platform offscreen"
# comes up and waits in its first question (no Dolmant.ini in the folder), where the same start
# without the option ends at once because Qt finds no display to open.
#
#   qt-options-test.sh ARRANGE
set -euo pipefail
arrange=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Starts arrange in the empty scratch folder for at most 5 seconds; prints its exit status
# (124: still running when stopped).
start() {
  local status=0
  (cd "$scratch" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$scratch" \
     XDG_CONFIG_HOME="$scratch/.config" timeout 5 "$arrange" "$@") >"$scratch/log" 2>&1 || status=$?
  echo "$status"
}

status=$(start)
[ "$status" -ne 124 ] || { echo "FAIL: without a display and without -platform, arrange did not end"; exit 1; }
status=$(start -platform offscreen -style fusion)
if [ "$status" -ne 124 ]; then
  echo "FAIL: arrange -platform offscreen -style fusion ended with status $status:"
  cat "$scratch/log"
  exit 1
fi
echo "arrange ran on the platform named by -platform; without it, it ended with no display"
