#!/bin/sh
# The desk in a real terminal of 80 x 25: the observer's values typed (a wrong answer
# asked again), an evening's three star sights in ship's time (a misspelt name answered
# with the names it may mean), and the fix. The fix is the command line's fix of the
# same three sights to the printed digit; every row of it stood on the screen at a
# pause; the values and the sights survive a restart; a corrupt settings file gives its
# messages and leaves those values unset.
#   usage: tmux_desk_test.sh PROGRAM
set -u
. "$(dirname "$0")/tmux_session.sh"
cd "$work" || exit 1

keys() { tmux -L "$socket" send-keys -t sx "$@"; }
screen() { tmux -L "$socket" capture-pane -p -t sx; }
start_desk() {
  restart_session 25 "env LC_ALL=C.UTF-8 TERM=tmux-256color '$program' desk; echo \"exit status \$?\"; sleep 60" ||
    fail "tmux could not start the desk"
}
# Answers the question that shows TEXT with ANSWER.
answer() {
  wait_for "$1" || fail "the desk did not ask: $1"
  keys "$2" Enter
}

start_desk
wait_for "at the chart table" || fail "the desk's menu did not appear"
wait_for "F10│ Quit" || fail "the desk's menu lacks its keys"

# The observer's values; a latitude beyond the pole is refused and asked again.
keys F1
wait_for "* * Observer's Values * *" || fail "F1 did not open the observer's values"
keys F2; answer "Zone [ZD+5" "ZD+6"
wait_for "ZD +6 (UT = zone time + 6 h)" || fail "the zone is not shown as read"
keys F3; answer "Latitude of the DR" "95 00 N"
wait_for "--lat must lie from -90 to 90, not '95 00 N'.  Try again." || fail "a latitude beyond the pole was not refused"
keys "41 52.8 N" Enter
keys F4; answer "Longitude of the DR" "87 37.8 W"
keys F5; answer "Height of eye" "3.0"
keys F6; answer "Index error" "1.2 on"
keys F1; answer "Ship's date and time" "2027-06-01 20:30"
wait_for "87°37.8'W" || fail "the longitude is not shown as read"
wait_for "1.2' on the arc" || fail "the index error is not shown as read"
keys F9
wait_for "DR 41°52.8'N 087°37.8'W" || fail "the menu does not show the DR"

# The output file, as in the menu program.
keys F2
answer "Enter name of output file" "DESK.TXT"
wait_for "Output file DESK.TXT created." || fail "the output file was not created"
keys Enter
wait_for "Output file: DESK.TXT" || fail "the menu does not name the output file"

# Three star sights in ship's time.
sight() {
  keys F4
  answer "Body observed" "$1"
  if [ "$1" = "Vgea" ]; then
    wait_for "Name not found: Vgea (did you mean Vega?)" || fail "a misspelt name got no suggestion"
    keys "Vega" Enter
  fi
  answer "Time of the sight, ship's time" "$2"
  answer "Sextant altitude Hs" "$3"
  wait_for "kept for the fix" || fail "the sight of $1 was not kept"
  keys Enter
  wait_for "F10│ Quit" || fail "the menu did not come back after the sight of $1"
}
sight Vgea 20:40:00 "33 40.0"
sight Spica 20:42:30 "37 05.3"
sight Regulus 20:45:10 "36 06.2"
wait_for "Sights kept for the fix: 3" || fail "the menu does not count three sights"

# The fix, read at each pause.
keys F5
wait_for "F1 Fix   F2 Running fix" || fail "F5 did not list the sights kept"
keys F1
answer "Plotting sheet into a file" ""
: > seen.txt
pauses=0
while :; do
  wait_for "Pause - Please enter" || fail "the fix did not stop at a pause"
  screen >> seen.txt
  pauses=$((pauses + 1))
  if screen | grep -qF "1-sigma ellipse"; then break; fi
  [ $pauses -lt 10 ] || fail "the fix did not end"
  keys Enter
  # The next page replaces the pause prompt.
  i=0
  while screen | tail -n 2 | grep -qF "Pause - Please enter" && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
done
[ $pauses -ge 2 ] || fail "the fix of three sights, longer than the screen, did not pause"
keys Enter
wait_for "F1 Fix   F2 Running fix" || fail "the list did not come back after the fix"
keys F5
wait_for "F10│ Quit" || fail "F5 of the list did not return to the menu"

# The same sights from the command line.
printf 'body,time,hs,ie,eye_m,zone\nVega,2027-06-01T20:40:00,33 40.0,1.2 on,3.0,ZD+6\nSpica,2027-06-01T20:42:30,37 05.3,1.2 on,3.0,ZD+6\nRegulus,2027-06-01T20:45:10,36 06.2,1.2 on,3.0,ZD+6\n' > evening.csv
LC_ALL=C.UTF-8 "$program" sight --sights evening.csv --lat "41 52.8 N" --lon "87 37.8 W" --zone ZD+6 > batch.txt ||
  fail "the command line's fix failed"
grep -q "^ Fix 41°40.0'N 087°20.0'W" batch.txt || fail "the command line's fix is not where the sights were taken"
# The output file holds the desk's fix as the command line prints it, to the last byte.
tail -n "$(wc -l < batch.txt)" DESK.TXT | cmp -s - batch.txt || fail "the desk's fix in DESK.TXT differs from the command line's"
# Every word of it stood on the screen at a pause (the screen folds the long rows).
tr -s ' ' '\n' < batch.txt | grep -v '^$' | sort -u | while IFS= read -r word; do
  grep -qF -- "$word" seen.txt || { echo "not on the screen: $word"; exit 1; }
done || fail "part of the fix scrolled past the screen without a pause"
grep -qF "Fix 41°40.0'N 087°20.0'W" seen.txt || fail "the fix's row is not on the screen"

# The kept sights are the sights file the command line reduces.
grep -q "^Spica,2027-06-01T20:42:30,37 05.3,,1.2 on,3.0,,,ZD+6" SXDESK.CSV || fail "SXDESK.CSV does not hold the sight of Spica"
keys F10
wait_for "exit status 0" || fail "F10 did not end the desk"

# A restart: the values and the sights are there.
start_desk
wait_for "Sights kept for the fix: 3" || fail "the sights did not survive the restart"
wait_for "DR 41°52.8'N 087°37.8'W" || fail "the DR did not survive the restart"
keys F1
wait_for "ZD +6 (UT = zone time + 6 h)" || fail "the zone did not survive the restart"
keys F9
wait_for "F10│ Quit" || fail "F9 did not accept the values"
keys F10
wait_for "exit status 0" || fail "the desk did not end after the restart"

# A corrupt settings file: a message for each bad line and a pause; those values are
# not set, the good ones kept.
printf 'lat = 95 N\nzone = ZD+6\ngarbage\n' > SXDESK.DFT
start_desk
wait_for "SXDESK.DFT line 1: --lat must lie from -90 to 90, not '95 N'." || fail "no message for the bad latitude"
wait_for "SXDESK.DFT line 3: not a line of name = value." || fail "no message for the line that is no value"
wait_for "Pause - Please enter" || fail "no pause after the messages"
keys Enter
wait_for "DR not set" || fail "the bad latitude was not left unset"
wait_for "Zone ZD +6" || fail "the good zone was not kept"
keys F10
wait_for "exit status 0" || fail "the desk did not end after the corrupt file"

echo "PASS"
exit 0
