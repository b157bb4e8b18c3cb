#!/usr/bin/env bash
# A termination signal while a message about a damaged data file is shown: the box closes, the
# game runs its close sequence (the player's files written) and ends within a second, with no
# process of its own left behind. Once for a box in play (an empty menu script) and once for a
# box at start-up (a damaged GAME.CFG, before the main window exists).
#   sigterm_message.sh BIN_DIR [SHOT_DIR]
set -euo pipefail

source "$(dirname "$0")/lib.sh"

log=$work/stderr.txt
start_logged() {
  : > "$log"
  "$work/tessaline" 2>"$log" &
  game_pid=$!
}
await_message() {
  for _ in $(seq 80); do
    grep -qF "$1" "$log" && return 0
    sleep 0.25
  done
  fail "no message naming $1"
}
# Signals the game and waits at most a second (more for a slower build) for its end.
terminate_within_a_second() {
  [ -z "$(pgrep -P "$game_pid")" ] || fail "the message box runs in a process of its own"
  kill -TERM "$game_pid"
  # The sound driver that plays to nobody keeps the music's long buffers, and closing its device
  # at the end waits for about half a second of them; a sanitizer build (pace above 1) is slower
  # around that wait, so it gets twice the pace's margin.
  local limit
  limit=$(awk -v p="$pace" 'BEGIN { print int(1000 * p * (p > 1 ? 2 : 1)) }')
  local start=$(date +%s%N)
  while kill -0 "$game_pid" 2>/dev/null; do
    [ $(( ($(date +%s%N) - start) / 1000000 )) -le "$limit" ] || fail "still running after SIGTERM"
    command sleep 0.02
  done
  wait "$game_pid" || fail "the game ended with $? after SIGTERM: $(cat "$log")"
  game_pid=''
  [ -z "$(pgrep -f "$work/tessaline")" ] || fail "a process of the game was left behind"
}

# In play: the main menu's script is empty, so opening the menu shows a message.
"$bin/tessaline-pack" pack "$datas" 'Menu\1.txt' < /dev/null
start_logged
await_game_window
sleep 2
xdotool type --delay 60 "Ada"
xdotool key Return
sleep 4
click 62 532  # the button bar's Menu
await_message 'Menu\1.txt'
shot 1-message-in-play
terminate_within_a_second
unpack GAME.CFG | grep -qx "Ada" || fail "GAME.CFG was not written with the player Ada"
unpack 'SAVED\LASTGAME.SVE' >/dev/null || fail "no saved game"

# At start-up: GAME.CFG filled with bytes that are no settings.
head -c 300 /dev/urandom > "$datas/GAME.CFG"
rm -f "$datas/FIRSTINT.CFG"
start_logged
await_message "GAME.CFG"
shot 2-message-at-start-up
terminate_within_a_second
unpack FIRSTINT.CFG >/dev/null || fail "FIRSTINT.CFG was not written"
unpack GAME.CFG | sed -n 1p | grep -qx "MahJongg" || fail "GAME.CFG was not written afresh: $(unpack GAME.CFG | head -3)"
echo "PASS (screenshots in $shots)"
