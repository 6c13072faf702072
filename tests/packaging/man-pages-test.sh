#!/usr/bin/env bash
# Checks the built manual pages: man formats each without a warning, and each page describes
# every option that its program's --help lists.
#
#   man-pages-test.sh MAN_DIR PROGRAM...      (MAN_DIR holds NAME.1 for each program's NAME)
set -euo pipefail
man_dir=$1
shift
failed=0
for program in "$@"; do
  name=$(basename "$program")
  page="$man_dir/$name.1"
  [ -s "$page" ] || { echo "FAIL: no manual page $page"; failed=1; continue; }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "FAIL: man warns about $page:"
    echo "$warnings"
    failed=1
  fi
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES; do
    grep -q "^$section\$" <<<"$text" || { echo "FAIL: $name(1) has no section $section"; failed=1; }
  done
  for option in $(env -u DISPLAY QT_QPA_PLATFORM=offscreen "$program" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
    grep -qF -- "$option" <<<"$text" || { echo "FAIL: $name(1) does not describe $option"; failed=1; }
  done
done
[ "$failed" -eq 0 ] && echo "manual pages of $# programs: formatted without warnings, every option described"
exit "$failed"
