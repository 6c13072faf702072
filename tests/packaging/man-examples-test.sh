#!/usr/bin/env bash
# Runs every example of the manual pages' EXAMPLES sections as a reader would type it, in a
# scratch copy of the sample workspace (/srv/payments/today, with the payment file also in
# /srv/payments/in) and with the ED807 files of the tests as the morning's download:
#   - arrange-check: the report (or its JSON through jq) comes out, exit status 0 or 1;
#   - arrange-bic-import from the full file: run on three mornings in a row, each with another
#     archive, it leaves each morning's directory in nsi/BIC20.NSI;
#   - arrange-bic-import --update: the change file turns the directory of 2022-06-21 into the
#     lines of the one of 2022-06-30;
#   - arrange: the window starts with the example's arguments (without a display) and stays up.
# An example of another kind fails the test until the test is taught to run it.
#
#   man-examples-test.sh MAN_DIR SOURCE_DIR ARRANGE ARRANGE_CHECK ARRANGE_BIC_IMPORT
set -euo pipefail
man_dir=$1
source=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/home"
for program in "${@:3}"; do
  ln -s "$(cd "$(dirname "$program")" && pwd)/$(basename "$program")" "$scratch/bin/"
done
bic_data="$source/tests/tools/bic-import"
payments="$scratch/payments"
today="$payments/today"
mkdir -p "$payments/in"
cp -r "$source/examples/workspace" "$today"
cp "$source/examples/workspace/0412.out" "$payments/in/"

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# The examples of one page, each block of command lines into a file of its own under DIR.
split_examples() {
  LC_ALL=C.UTF-8 MANWIDTH=1000 man -E UTF-8 -l "$1" 2>/dev/null \
    | awk -v dir="$2" -v page="$(basename "$1")" '
        /^[A-Z]/ { examples = ($0 == "EXAMPLES"); next }
        !examples { next }
        /^           *[^ ]/ { if (!inblock) { n++; inblock = 1 } sub(/^ +/, ""); print > (dir "/" page "." n); next }
        { inblock = 0 }'
}

# Runs an example in today's folder, the sample's /srv/payments being the scratch one; its
# output goes to $scratch/out and $scratch/err, its status is printed.
run_example() {
  local status=0
  sed "s|/srv/payments|$payments|g" "$1" >"$scratch/example.sh"
  (cd "$today" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$scratch/bin:$PATH" HOME="$scratch/home" \
     XDG_CONFIG_HOME="$scratch/home/.config" QT_QPA_PLATFORM=offscreen timeout 10 bash -e "$scratch/example.sh") \
    >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
  echo "$status"
}

# The directory that arrange-bic-import makes from an ED807 file.
directory_of() {
  "$scratch/bin/arrange-bic-import" "$1" 2>/dev/null
}

# The archive downloaded on a morning: one ED807 file, named as the Bank of Russia names it.
download() {
  rm -f "$today/downloaded-archive.zip"
  (cd "$bic_data" && zip -q "$today/downloaded-archive.zip" "$1")
}

check_morning_import() {
  local example=$1 morning status
  for morning in 20220621 20220630 20220621; do
    download "${morning}_ED807_full.xml"
    status=$(run_example "$example")
    [ "$status" -eq 0 ] || { fail "$(cat "$example") on the morning of $morning: status $status: $(cat "$scratch/err")"; return; }
    cmp -s "$today/nsi/BIC20.NSI" <(directory_of "$bic_data/${morning}_ED807_full.xml") \
      || { fail "$(cat "$example") on the morning of $morning: nsi/BIC20.NSI is not that day's directory"; return; }
  done
}

check_update() {
  local example=$1 status
  directory_of "$bic_data/20220621_ED807_full.xml" >"$today/nsi/BIC20.NSI"
  cp "$bic_data/20220630_ED807_changes.xml" "$today/changes.xml"
  status=$(run_example "$example")
  [ "$status" -eq 0 ] || { fail "$(cat "$example"): status $status: $(cat "$scratch/err")"; return; }
  cmp -s <(sort "$today/nsi/BIC20.NSI") <(directory_of "$bic_data/20220630_ED807_full.xml" | sort) \
    || fail "$(cat "$example"): the directory does not hold the lines of the day the changes lead to"
}

check_arrange_check() {
  local example=$1 status
  status=$(run_example "$example")
  if [ "$status" -gt 1 ]; then
    fail "$(cat "$example"): status $status: $(cat "$scratch/err")"
  elif grep -q '| *jq' "$example"; then
    jq -e 'type == "object" and length > 0' "$scratch/out" >/dev/null || fail "$(cat "$example"): no JSON object came out"
  else
    grep -q . "$scratch/out" || fail "$(cat "$example"): printed nothing"
  fi
}

check_window() {
  local example=$1 status
  status=$(run_example "$example")
  [ "$status" -eq 124 ] || fail "$(cat "$example"): the window ended with status $status: $(cat "$scratch/err")"
}

count=0
for page in "$man_dir"/*.1; do
  mkdir -p "$scratch/examples"
  rm -f "$scratch/examples"/*
  split_examples "$page" "$scratch/examples"
  for example in "$scratch/examples"/*; do
    [ -e "$example" ] || { fail "$(basename "$page") has no example"; continue; }
    count=$((count + 1))
    if grep -q 'arrange-bic-import --update' "$example"; then
      check_update "$example"
    elif grep -q 'arrange-bic-import ' "$example"; then
      check_morning_import "$example"
    elif grep -q 'arrange-check ' "$example"; then
      check_arrange_check "$example"
    elif grep -qE '(^|[;&|] *)arrange( |$)' "$example"; then
      check_window "$example"
    else
      fail "$(basename "$page"): an example this test does not know how to run: $(cat "$example")"
    fi
  done
done
[ "$failed" -eq 0 ] && echo "$count examples of the manual pages ran as written"
exit "$failed"
