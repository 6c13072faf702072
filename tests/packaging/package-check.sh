#!/usr/bin/env bash
# Builds the package in two copies of this source tree, in folders of different names and each
# with its build folder inside, without a compiler cache, and compares the two .deb files and the
# two .ddeb files byte for byte; on a difference diffoscope (when installed) shows where it lies.
# The copies hold the tree's files as they stand, changes not yet committed included, and both
# take the time of the last commit as their source date.
#
#   package-check.sh SOURCE_DIR [JOBS]
set -euo pipefail
source=$(cd "$1" && pwd)
jobs=${2:-2}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}

copies=("$scratch/one/arrange" "$scratch/second-folder/arrange-copy")
for copy in "${copies[@]}"; do
  mkdir -p "$copy"
  (cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy")
  echo "building in $copy"
  env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER \
    cmake -S "$copy" -B "$copy/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARRANGE_BUILD_TESTS=OFF >"$copy.log"
  cmake --build "$copy/build" -j"$jobs" >>"$copy.log" 2>&1 || { tail -n 30 "$copy.log"; exit 1; }
  (cd "$copy/build" && cpack -G DEB >>"$copy.log" 2>&1) || { tail -n 30 "$copy.log"; exit 1; }
done

status=0
for package in "${copies[0]}"/build/*.deb "${copies[0]}"/build/*.ddeb; do
  other="${copies[1]}/build/$(basename "$package")"
  if cmp "$package" "$other"; then
    echo "same: $(basename "$package") ($(sha256sum <"$package" | cut -c1-16))"
  else
    status=1
    if command -v diffoscope >/dev/null; then diffoscope "$package" "$other" || true; fi
    echo "FAIL: $(basename "$package") differs between the two folders"
  fi
done
exit "$status"
