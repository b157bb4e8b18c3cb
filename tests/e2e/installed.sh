#!/usr/bin/env bash
# The game as a packager installs it: `cmake --install` with DESTDIR into a temporary tree made
# read-only, run under Xvfb with HOME and XDG_DATA_HOME of a temporary player. A name and a pair
# are played; a second start meanwhile is refused and leaves the first one's files alone; the
# player's files are under XDG_DATA_HOME/tessaline and nothing in the installed tree changes; the
# next start restores the game. Exits 77 (skipped) only when no X server can be started.
#   installed.sh BUILD_DIR [SHOT_DIR]
set -euo pipefail

build=${1:?usage: installed.sh BUILD_DIR [SHOT_DIR]}
source "$(dirname "$0")/lib.sh" "$build/bin" "${2:-}"

tree=$work/installed
DESTDIR=$tree cmake --install "$build" --prefix /usr >/dev/null
game=$tree/usr/bin/tessaline
[ -x "$game" ] || fail "no installed game"
chmod -R a-w "$tree"
trap 'chmod -R u+w "$tree"; cleanup' EXIT
# Every file of the tree with its size, time and content: the game must change none of them (a
# root test run could write despite the modes).
tree_state() { find "$tree" -printf '%P %s %T@ %m\n' | sort; find "$tree" -type f -exec md5sum {} + | sort; }
tree_state >"$work/tree-before"

export HOME=$work/home XDG_DATA_HOME=$work/xdg
mkdir -p "$HOME"
player=$XDG_DATA_HOME/tessaline
datas=$player  # the player's files are read from here

start_as_new_player Ada
park
shot 2-playing
tiles_counter=50x30+64+74
hint 3-hint
take_hinted_pair
shot 4-pair-taken
[ "$(differing 2-playing 4-pair-taken "$tiles_counter")" -gt 20 ] || fail "the pair was not taken"

# A second start meanwhile: refused with its message, the first game's files untouched.
player_state() { find "$player" -type f -exec md5sum {} + | sort; }
player_state >"$work/player-before"
first_window=$(xdotool search --onlyvisible --name '^Tessaline$' | head -1)
"$game" 2>"$work/second.err" &
second_pid=$!
# The refusal is a message box of the second game's own: a player reads it and presses Enter.
box=""
for _ in $(seq 100); do
  box=$(xdotool search --onlyvisible --name '^Tessaline$' | grep -vx "$first_window" | head -1 || true)
  [ -n "$box" ] && break
  sleep 0.2
done
[ -n "$box" ] || fail "the second start showed no message"
xdotool windowfocus "$box" 2>/dev/null || true
xdotool key Return
second_status=0
for _ in $(seq 100); do kill -0 "$second_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$second_pid" 2>/dev/null && { kill -KILL "$second_pid"; fail "the second start did not end after its message"; }
wait "$second_pid" || second_status=$?
[ "$second_status" -eq 1 ] || fail "the second start ended with $second_status"
grep -q "Tessaline is already running" "$work/second.err" || fail "no message: $(cat "$work/second.err")"
player_state | cmp -s - "$work/player-before" || fail "the second start touched the player's files"
kill -0 "$game_pid" 2>/dev/null || fail "the first game ended"
[ "$(xdotool search --name '^Tessaline$' | wc -l)" -eq 1 ] || fail "a second game window showed"

kill -TERM "$game_pid"
await_exit SIGTERM

[ "$(unpack FIRSTINT.CFG | sed -n 2p)" = "-1" ] || fail "FIRSTINT.CFG not in the player's folder"
unpack GAME.CFG | grep -qx "Ada" || fail "GAME.CFG in the player's folder does not hold Ada"
unpack 'SAVED\LASTGAME.SVE' >/dev/null || fail "no saved game in the player's folder"
tree_state | cmp -s - "$work/tree-before" || fail "the installed tree changed: $(tree_state | diff - "$work/tree-before" | head -5)"

expect_restored 4-pair-taken 5-restored "$name_page"

kill -TERM "$game_pid"
await_exit "the second SIGTERM"
tree_state | cmp -s - "$work/tree-before" || fail "the installed tree changed at the second quit"
echo "PASS (screenshots in $shots)"
