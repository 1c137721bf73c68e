#!/bin/sh
# Drives the program in a real terminal: tmux gives it a pseudo-terminal of 80 x 25,
# presses F1, F7 and F10 as a terminal sends them, and reads the screen back. This proves
# the raw-mode key decoding, the line editing at prompts, the cursor, the note on a
# small window and the restoring of the terminal, which the piped runs of the other
# tests do not touch.
#   usage: tmux_keys_test.sh PROGRAM
set -u
. "$(dirname "$0")/tmux_session.sh"

cd "$work" || exit 1
# After the program ends, the shell prints its exit status and the stty settings, so that
# the test sees the terminal modes that the program gave back.
tmux -L "$socket" -f /dev/null new-session -d -s sx -x 80 -y 25 \
  "env LC_ALL=C.UTF-8 TERM=tmux-256color '$program'; echo \"exit status \$?\"; stty -a | tr ' ' '\n' | grep -x -e icanon -e -icanon -e echo -e -echo; echo modes-reported; sleep 30" \
  || fail "tmux could not start"

wait_for "F10│ Quit" || fail "the main menu did not appear"
tmux -L "$socket" send-keys -t sx F1
wait_for "* * Initial Values * *" || fail "F1 did not open the Initial Values screen"
wait_for "940101.000000" || fail "the Initial Values screen lacks the default start date"
tmux -L "$socket" send-keys -t sx F2
wait_for "Enter latitude" || fail "F2 on the Initial Values screen did not ask for the latitude"
# F3 typed into the answer is dropped, Backspace edits.
tmux -L "$socket" send-keys -t sx "5" F3 "1.7" BSpace "5" Enter
wait_for "+51.50" || fail "the new latitude is not shown"
tmux -L "$socket" send-keys -t sx F7
# The menu again, below the Initial Values screen.
wait_for "F9 │ Change Catalog" || fail "F7 did not return to the menu"
[ "$(tmux -L "$socket" display -p -t sx '#{cursor_flag}')" = "0" ] || fail "the cursor shows at the menu"
# The pause prompt asks for typing: the cursor shows there; F10 and Enter run nothing.
tmux -L "$socket" send-keys -t sx F5
wait_for "Pause - Please enter" || fail "the Sidereal Time report did not pause"
sleep 0.2
[ "$(tmux -L "$socket" display -p -t sx '#{cursor_flag}')" = "1" ] || fail "the cursor is hidden at the pause prompt"
tmux -L "$socket" send-keys -t sx F10 Enter
wait_for "F9 │ Change Catalog" || fail "the menu did not come back after the pause"
tmux -L "$socket" capture-pane -p -t sx | grep -q "not found" && fail "F10 at the pause prompt ran a command"
# A window made smaller than the screens gets a note.
tmux -L "$socket" resize-window -t sx -x 80 -y 22
wait_for "need a terminal of 80 x 25; this one is 80 x 22." || fail "no note after the window shrank"
tmux -L "$socket" resize-window -t sx -x 80 -y 25
tmux -L "$socket" send-keys -t sx F10
wait_for "Stop - Program terminated." || fail "F10 did not end the program"
wait_for "exit status 0" || fail "the program did not exit with status 0"
wait_for "modes-reported" || fail "the shell did not report the terminal modes"
screen=$(tmux -L "$socket" capture-pane -p -t sx)
echo "$screen" | grep -qx "icanon" || fail "the terminal was left without line mode"
echo "$screen" | grep -qx "echo" || fail "the terminal was left without echo"

# Ctrl-C while the program waits for a key: the terminal gets its modes and cursor back.
# (The shell traps the interrupt so that it lives on to report what the program left.)
# It starts in a window of 80 x 24, which gets the note.
restart_session 24 \
  "trap 'echo interrupted' INT; env LC_ALL=C TERM=screen '$program'; echo \"exit status \$?\"; stty -a | tr ' ' '\n' | grep -x -e icanon -e -icanon -e echo -e -echo; echo modes-reported; sleep 30" \
  || fail "tmux could not start a second time"
wait_for "F10" || fail "the main menu did not appear in the second run"
tmux -L "$socket" capture-pane -p -S -50 -t sx | grep -qF "Note: the screens need a terminal of 80 x 25; this one is 80 x 24." ||
  fail "no note on the 80 x 24 window"
tmux -L "$socket" send-keys -t sx C-c
wait_for "exit status 130" || fail "Ctrl-C did not end the program as an interrupt"
wait_for "modes-reported" || fail "the shell did not report the terminal modes"
screen=$(tmux -L "$socket" capture-pane -p -t sx)
echo "$screen" | grep -qx "icanon" || fail "Ctrl-C left the terminal without line mode"
echo "$screen" | grep -qx "echo" || fail "Ctrl-C left the terminal without echo"
[ "$(tmux -L "$socket" display -p -t sx '#{cursor_flag}')" = "1" ] || fail "Ctrl-C left the cursor hidden"

# SIGTERM while a report waits at its pause prompt with the output file open, and SIGHUP
# while the menu waits for a key: the terminal comes back, and the file holds every line
# written before the signal.
for signal in TERM HUP; do
  rm -f ST.TXT
  restart_session 25 \
    "trap 'echo signalled' $signal; env LC_ALL=C.UTF-8 TERM=tmux-256color '$program'; echo \"exit status \$?\"; stty -a | tr ' ' '\n' | grep -x -e icanon -e -icanon -e echo -e -echo; echo modes-reported; sleep 30" \
    || fail "tmux could not start for SIG$signal"
  wait_for "F10│ Quit" || fail "the menu did not appear for SIG$signal"
  tmux -L "$socket" send-keys -t sx F2
  wait_for "Enter name of output file" || fail "F2 did not ask for the file"
  tmux -L "$socket" send-keys -t sx "ST.TXT" Enter
  wait_for "Output file ST.TXT created." || fail "the output file was not created"
  tmux -L "$socket" send-keys -t sx Enter
  if [ "$signal" = TERM ]; then
    tmux -L "$socket" send-keys -t sx F5
    wait_for "2449357.50000" || fail "the Sidereal Time report did not run"
  else
    wait_for "F10│ Quit" || fail "the menu did not come back"
  fi
  shell=$(tmux -L "$socket" display -p -t sx '#{pane_pid}')
  pid=$(pgrep -P "$shell" -f starcodexarium | head -n 1)
  [ -n "$pid" ] || fail "the program's process was not found"
  kill -s "$signal" "$pid"
  wait_for "modes-reported" || fail "SIG$signal did not end the program"
  screen=$(tmux -L "$socket" capture-pane -p -t sx)
  echo "$screen" | grep -qx "icanon" || fail "SIG$signal left the terminal without line mode"
  echo "$screen" | grep -qx "echo" || fail "SIG$signal left the terminal without echo"
  [ "$(tmux -L "$socket" display -p -t sx '#{cursor_flag}')" = "1" ] || fail "SIG$signal left the cursor hidden"
  if [ "$signal" = TERM ]; then
    [ "$(grep -c '^ 24493' ST.TXT)" = 5 ] || fail "the output file lost lines at SIGTERM"
  else
    [ -f ST.TXT ] || fail "the output file is gone after SIGHUP"
  fi
done
# A report longer than the window stops at each full window when a person reads it: the
# navigation list at 80 x 25 stops with its title still on the screen; Esc runs it to its
# end, and the prompt line is gone.
restart_session 25 "env LC_ALL=C.UTF-8 TERM=tmux-256color '$program'; echo \"exit status \$?\"; sleep 30" ||
  fail "tmux could not start for the paging"
wait_for "F10│ Quit" || fail "the menu did not appear for the paging"
tmux -L "$socket" send-keys -t sx F7
wait_for "Enter object name" || fail "F7 did not ask for the object"
tmux -L "$socket" send-keys -t sx "ALL" Enter
wait_for "-- More --" || fail "the navigation list did not stop at a full window"
screen=$(tmux -L "$socket" capture-pane -p -t sx)
echo "$screen" | grep -qF "Celestial Navigation Data for 1994 Jan  1" || fail "the title scrolled away before the stop"
echo "$screen" | grep -qF "Almanac Data" || fail "the headings scrolled away before the stop"
echo "$screen" | grep -qF "ARIES" && fail "the list ran past the stop"
tmux -L "$socket" send-keys -t sx Escape
wait_for "Pause - Please enter" || fail "Esc did not run the report to its end"
screen=$(tmux -L "$socket" capture-pane -p -t sx)
echo "$screen" | grep -qF -- "-- More --" && fail "the stop's prompt line stayed on the screen"
echo "$screen" | grep -qF "ARIES" || fail "the list did not reach its end"
tmux -L "$socket" send-keys -t sx Enter
wait_for "F10│ Quit" || fail "the menu did not come back after the paged report"
tmux -L "$socket" send-keys -t sx F10
wait_for "exit status 0" || fail "the program did not end after the paged report"

echo "PASS"
if [ -n "${SX_SHOW_SCREEN:-}" ]; then echo "$screen"; fi
exit 0
