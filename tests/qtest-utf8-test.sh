#!/usr/bin/env bash
# The filter of the Qt Test output: a failing comparison's text reads as UTF-8, a backslash of the
# text stays as Qt Test wrote it, and the program's exit status comes through.
#
#   qtest-utf8-test.sh FILTER
set -uo pipefail
filter=$1
status=0
out=$("$filter" sh -c 'printf "%s\n" "   Actual   (a): \"\\u041F\\u0440\\u0438\\u0432\\u0435\\u0442 \\\\u0041 \\\\\\u0431 \\uD83D\\uDE00\""; exit 3') || status=$?
expected='   Actual   (a): "Привет \\u0041 \\б 😀"'
if [ "$out" != "$expected" ] || [ "$status" -ne 3 ]; then
  echo "FAIL: status $status, output:"
  echo "$out"
  echo "expected status 3 and:"
  echo "$expected"
  exit 1
fi
echo "Qt Test output reads as UTF-8; exit status kept"
