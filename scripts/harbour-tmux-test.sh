#!/usr/bin/env bash
# The terminal test of `try.sh --harbour`: in a tmux pane the sample's dbEdit() follows
# typing, the library's window keeps showing the key while the browse repaints (type,
# move with the arrows, type again), and Esc ends the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
session="vela-harbour-$$"
failed=0
passed=0
cleanup() { tmux kill-session -t "$session" 2>/dev/null || true; }
trap cleanup EXIT

screen() { tmux capture-pane -t "$session" -p; }
# The highlighted line's text (the browse draws the current row in the other colours).
highlighted() { tmux capture-pane -t "$session" -p -e | grep -a $'\e\\[38;5;16m\e\\[48;5;145m' | sed 's/\x1b\[[0-9;]*m//g' | head -n1; }
wait_for() {
  for _ in $(seq 1 100); do screen | grep -q -- "$1" && return 0; sleep 0.1; done
  return 1
}
check() {
  if eval "$2"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL $1"; screen; fi
}

tmux new-session -d -s "$session" -x 100 -y 30 "cd '$root' && bash scripts/try.sh --harbour; echo ENDED; sleep 30"
check "browse opens" "wait_for 'Seek:'"
tmux send-keys -t "$session" s m i
check "key in the window" "wait_for 'Seek:SMI'"
check "Smith highlighted" "sleep 0.3; highlighted | grep -q '^ *Smith '"
record() { screen | sed -n '1s/.*Record: *\([0-9]*\).*/\1/p'; }
before=$(record)
tmux send-keys -t "$session" Down Down PageDown Up
sleep 0.3
check "window stays over the repainted browse" "screen | grep -q '│Seek:' && screen | grep -q '┌──'"
check "the arrows moved the browse" "[ \"\$(record)\" != '$before' ]"
sleep 0.6
tmux send-keys -t "$session" w i l
check "a new key after the pause" "wait_for 'Seek:WIL '"
check "Wilson highlighted" "sleep 0.3; highlighted | grep -q '^ *Wil'"
sleep 0.6
tmux send-keys -t "$session" m ü
check "a national letter typed in UTF-8 reaches the library as the table's byte" "wait_for 'Seek:MÜ '"
check "Müller highlighted" "sleep 0.3; highlighted | grep -q '^ *Müller '"
tmux send-keys -t "$session" Escape
check "Esc ends the program" "wait_for ENDED"
echo "harbour terminal: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
