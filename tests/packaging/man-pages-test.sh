#!/usr/bin/env bash
# Checks the built manual pages: man formats each without a warning, each page describes every
# option that its program's --help lists, and each form of use that --help shows has a SYNOPSIS
# line naming all of its options.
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
  help=$(env -u DISPLAY QT_QPA_PLATFORM=offscreen "$program" --help)
  for option in $(grep -oE -- '--[a-z][a-z-]+' <<<"$help" | sort -u); do
    grep -qF -- "$option" <<<"$text" || { echo "FAIL: $name(1) does not describe $option"; failed=1; }
  done
  synopsis=$(sed -n '/^SYNOPSIS$/,/^DESCRIPTION$/p' <<<"$text")
  # The usage lines: the first starts with "usage:", the others with the program's name.
  while IFS= read -r usage; do
    options=$(grep -oE -- '--[a-z][a-z-]+' <<<"$usage" | sort -u || true)
    [ -n "$options" ] || continue
    matched=0
    while IFS= read -r line; do
      all=1
      for option in $options; do
        grep -qF -- "$option" <<<"$line" || all=0
      done
      [ "$all" -eq 0 ] || matched=1
    done <<<"$synopsis"
    [ "$matched" -eq 1 ] || { echo "FAIL: no line of $name(1)'s SYNOPSIS shows:$usage"; failed=1; }
  done < <(awk -v name="$name" 'tolower($1) == "usage:" { on = 1; print; next }
                                on && $1 == name { print; next } { on = 0 }' <<<"$help")
done
[ "$failed" -eq 0 ] && echo "manual pages of $# programs: formatted without warnings, every option described"
exit "$failed"
