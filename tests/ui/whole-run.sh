#!/usr/bin/env bash
# Whole runs of the program as an operator makes them, on a virtual X server. First: start in a fresh
# workspace, pick its payment file in the file dialog, click into the list, go to the third row
# and move it to position 5 with Space and the number dialog, delete the row then selected with
# Alt+У and "Да", save with Enter and "Да". The arranged file must hold the remaining records in
# their new order with the electronic numbers 000001 on, and the profile the logged actions.
# Second: a load whose check messages must each stand over its own row (see below).
# Usage: xvfb-run -a whole-run.sh ARRANGE MAKE_WORKSPACE
set -euo pipefail
arrange=$1
make_workspace=$2
[ -n "${DISPLAY:-}" ] || { echo "whole-run: needs an X display (run it under xvfb-run -a)" >&2; exit 1; }

# A failure leaves a picture of the screen in the directory the test was started from.
shot="$PWD/whole-run-failure.png"
rm -f "$shot"
work=$(mktemp -d)
app=
cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "whole-run: $*" >&2
  if command -v import >/dev/null && import -window root "$shot" 2>/dev/null; then
    echo "whole-run: the screen at that moment: $shot" >&2
  fi
  echo "whole-run: the program's output:" >&2
  cat "$work/arrange.log" >&2 2>/dev/null || true
  exit 1
}

# The program's visible windows other than the main window (all of them before it is known).
# A window without a title of its own is named after the program.
dialogs() {
  local w
  for w in $(xdotool search --onlyvisible --class '^arrange$' 2>/dev/null); do
    [ "$w" = "${main:-}" ] || echo "$w $(xdotool getwindowname "$w")"
  done
}

# Sets window to the program's visible window whose title begins with $1, other than window $2 if
# given, waiting up to 20 seconds for it.
wait_window() {
  for _ in $(seq 200); do
    window=$(dialogs | awk -v title="$1" -v skip="${2:-}" \
      '$1 != skip && index(substr($0, index($0, " ") + 1), title) == 1 { print $1; exit }')
    [ -z "$window" ] || return 0
    sleep 0.1
  done
  fail "no window \"$1\" within 20 seconds; open: $(dialogs | tr '\n' ';')"
}

# Waits up to 20 seconds until no window but the main one is open.
wait_dialogs_gone() {
  for _ in $(seq 200); do
    [ -n "$(dialogs)" ] || return 0
    sleep 0.1
  done
  fail "still open after 20 seconds: $(dialogs | tr '\n' ';')"
}

# Starts the program in the workspace $1, picks its payment file 0412.out in the file dialog, and
# sets main to the main window, which is up behind the dialog.
start_and_load() {
  cd "$1"
  "$arrange" >"$work/arrange.log" 2>&1 &
  app=$!
  main=
  wait_window "Открыть"
  focus "$window"
  xdotool type --delay 10 "$1/0412.out"
  xdotool key Return
  wait_window "Расстановка документов"
  main=$window
}

# Waits up to 20 seconds for the program to end after $1.
wait_exit() {
  for _ in $(seq 200); do
    kill -0 "$app" 2>/dev/null || return 0
    sleep 0.1
  done
  fail "the program is still running 20 seconds after $1"
}

# With no window manager nothing moves the keyboard to a window: give it to $1.
focus() {
  xdotool windowfocus --sync "$1"
}

# The Russian letters of the mnemonics live in a second group of the keyboard map. Without it
# xdotool maps each one to a spare key for the moment of the key press and back, and a program slow
# to read the changed map under load reads the key press with the map already restored: the key
# is lost.
setxkbmap -layout us,ru || fail "cannot load the keyboard map us,ru"

# The settings the program writes stay inside the workspace, and so does its per-user profile.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
"$make_workspace" "$work/ws" --records 6 --bic 20 --closed 20 --balance 20 --currency 10
start_and_load "$work/ws"
wait_dialogs_gone
focus "$main"
eval "$(xdotool getwindowgeometry --shell "$main")"
# Below the six rows, inside the list: the click gives the list the keyboard, the first row stays
# current.
xdotool mousemove --window "$main" $((WIDTH / 2)) $((HEIGHT * 55 / 100)) click 1
xdotool key Down Down space

# The number dialog names the document it moves and the row's line.
wait_window "Перемещение документа № "
case "$(xdotool getwindowname "$window")" in
  *" (строка 3)") ;;
  *) fail "number dialog titled \"$(xdotool getwindowname "$window")\"" ;;
esac
focus "$window"
xdotool type 5
xdotool key Return
wait_dialogs_gone

focus "$main"
xdotool key alt+Cyrillic_u
wait_window "Удаление"
focus "$window"
xdotool key Return
wait_dialogs_gone

focus "$main"
xdotool key Return
wait_window "Предупреждение"
focus "$window"
xdotool key Return

wait_exit "the save"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "the program ended with status $status"

# Lines 1-6 loaded; line 3 moved to position 5 gives 1 2 4 5 3 6 with line 4 selected at position
# 3; deleting it leaves 1 2 5 3 6. Each record is written with its electronic number in characters
# 2-7 and three letters replaced.
n=0
for line in 1 2 5 3 6; do
  n=$((n + 1))
  LC_ALL=C awk -v nLine="$line" -v nNumber="$n" \
    'NR == nLine { printf "%s%06d%s\n", substr($0, 1, 1), nNumber, substr($0, 8) }' 0412.out
done | LC_ALL=C tr '\374\361\360' 'NeE' >"$work/expected.ban"
[ -f 0412.ban ] || fail "no arranged file 0412.ban"
if ! cmp -s "$work/expected.ban" 0412.ban; then
  echo "expected (first 30 characters of each record):" >&2
  LC_ALL=C cut -c1-30 "$work/expected.ban" >&2
  echo "written:" >&2
  LC_ALL=C cut -c1-30 0412.ban >&2
  fail "the arranged file differs from the expected one"
fi
grep -q '^LastActions="4,2,2,2 "' "$XDG_CONFIG_HOME/Dolmant/arrange.conf" ||
  fail "the profile does not hold the logged move and deletion: $(cat "$XDG_CONFIG_HOME/Dolmant/arrange.conf")"
echo "whole-run: the arranged file and the profile are as expected"

# The top and the bottom line of the red rows in the main window, "top bottom", or nothing: a
# record that failed a check is drawn on red while no row is selected. The message box $1 is moved
# out of the way first. Column "№ п/п" has red digits on every other row, too few on a line to count.
red_rows() {
  xdotool windowmove --sync "$1" 0 0
  sleep 0.5
  import -window "$main" "$work/shot.png"
  convert "$work/shot.png" txt:- | LC_ALL=C awk -F'[,:]' '/#FF0000/ { n[$2]++ }
    END { for (y in n) if (n[y] > 200) { if (top == "" || y + 0 < top) top = y + 0; if (y + 0 > bottom) bottom = y + 0 }
          if (top != "") print top, bottom }'
}

# Second run: the check messages of a load stand over their own rows. Lines 3 and 50 of 60 get a
# payer account whose key is wrong (its last digit changed). While the message of line 3 is up,
# its row is red in the list; the message of line 50 comes after it, with that row scrolled into
# view in its place, lower in the list: rows 3 and 50 cannot be in view together.
"$make_workspace" "$work/ws2" --records 60 --bic 20 --closed 20 --balance 20 --currency 10
LC_ALL=C awk 'NR == 3 || NR == 50 { $0 = substr($0, 1, 53) (substr($0, 54, 1) + 1) % 10 substr($0, 55) }
  { print }' "$work/ws2/0412.out" >"$work/0412.tmp"
mv "$work/0412.tmp" "$work/ws2/0412.out"
start_and_load "$work/ws2"
wait_window "Неверный счет"
first=$window
rows3=$(red_rows "$first")
[ -n "$rows3" ] || fail "no red row in the list while the message of line 3 is shown"
focus "$first"
xdotool key Return
wait_window "Неверный счет" "$first"
rows50=$(red_rows "$window")
[ -n "$rows50" ] || fail "no red row in the list while the message of line 50 is shown"
[ "${rows50%% *}" -gt "${rows3##* }" ] ||
  fail "the row of line 50 ($rows50) does not stand below that of line 3 ($rows3)"
focus "$window"
xdotool key Return
wait_dialogs_gone
focus "$main"
xdotool key Escape
wait_exit "Esc"
wait "$app" || fail "the program ended with status $? after Esc"
app=
echo "whole-run: each check message stood over its own row, in record order"
