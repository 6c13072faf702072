#!/usr/bin/env bash
# Fails when a core folder includes a Qt header, or when a folder under src/ includes from a folder
# that stands above it. Each folder may include itself and the folders listed after it.
#
#   check-layers.sh [SRC_DIR]      (default: src beside this script)
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

declare -A allowed=(
  [platform]="platform"
  [directories]="directories platform"
  [records]="records directories platform"
  [arrange]="arrange records directories platform"
  [settings]="settings platform"
  [session]="session arrange records directories settings platform"
  [ui/services]="ui/services records settings platform"
  [ui]="ui ui/services session arrange records directories settings platform"
  [app]="app ui ui/services session arrange records directories settings platform"
)
core="platform directories records arrange settings session"

failed=0
for folder in $core; do
  if grep -nE '#\s*include\s*<Q' "$src/$folder"/* ; then
    echo "check-layers: a core folder ($folder) includes Qt"
    failed=1
  fi
done
for folder in "${!allowed[@]}"; do
  while IFS= read -r line; do
    target=${line#*\"}
    target=${target%/*}
    case " ${allowed[$folder]} " in
      *" $target "*) ;;
      *) echo "check-layers: $folder includes from $target: $line"; failed=1 ;;
    esac
  done < <(grep -hE '#\s*include\s*"[a-z/]+/[^/"]+"' "$src/$folder"/*.h "$src/$folder"/*.cpp 2>/dev/null || true)
done
[ "$failed" -eq 0 ] && echo "check-layers: every include stays within its layer"
exit "$failed"
