#!/usr/bin/env bash
# Play by keyboard and the resizable window, with the real executable under Xvfb: a whole game
# of a small layout at the easy level played with keys alone (H for a hint, Tab to its tile,
# Space to take the pair) to its end, and a window resized to 1600 x 1200 that shows the scene
# at twice its size with every pixel a sharp 2 x 2 square. Exits 77 without an X server.
#   keyboard.sh BIN_DIR [SHOT_DIR]
set -euo pipefail

source "$(dirname "$0")/lib.sh"

# A first start by keyboard: the name, Enter, and the files of a known player at SIGTERM.
start_game
await_pixel 01-name-page 400 300 jade || fail "no name page in the middle"
xdotool type --delay 60 "Kai"
xdotool key Return
sleep 2
kill -TERM "$game_pid"
await_exit SIGTERM

# The small layout for the next start, and no game to restore.
unpack GAME.CFG | sed -e '2s/.*/Pocket Pyramid/' -e 's/$/\r/' |
  "$bin/tessaline-pack" pack "$datas" GAME.CFG
find "$datas" -maxdepth 1 -iname SAVED -exec rm -rf {} +
unpack GAME.CFG | sed -n 2p | grep -qx "Pocket Pyramid" || fail "GAME.CFG does not name the layout"

start_game
sleep 2  # the intro
shot 02-small-layout
# Each pair: a hint, the focus to its tile, Space takes the pair; the game reshuffles by itself.
for _ in $(seq 40); do
  xdotool key h
  sleep 0.15
  xdotool key Tab
  sleep 0.15
  xdotool key space
  sleep 0.5
done
shot 03-keyboard-game-over
[ "$(differing 02-small-layout 03-keyboard-game-over 660x600+140+0)" -gt 20000 ] ||
  fail "the board looks as it did at the start"
kill -TERM "$game_pid"
await_exit SIGTERM
# A finished game, solved or lost (the hints do not plan ahead), is not kept for the next start.
[ -z "$(find "$datas/SAVED" -iname LASTGAME.SVE 2>/dev/null)" ] || fail "the game did not end"

# ---- The window at twice the scene's size, on a screen that holds it.
exec {big_fd}<> <(:)
Xvfb -displayfd "$big_fd" -screen 0 1700x1300x24 -nolisten tcp >/dev/null 2>&1 &
big_pid=$!
trap 'kill "$big_pid" 2>/dev/null || true; cleanup' EXIT
read -r -t 10 -u "$big_fd" big || fail "the large Xvfb did not start"
export DISPLAY=":$big"
printf '0\r\n0\r\n' | "$bin/tessaline-pack" pack "$datas" FIRSTINT.CFG
start_game
window=$(xdotool search --onlyvisible --name '^Tessaline$' | head -1)
xdotool windowmove "$window" 0 0 windowsize "$window" 1600 1200
sleep 2
import -window root -crop 1600x1200+0+0 +repage "$shots/04-window-1600x1200.png"
# Sharp: sampled down to every other pixel and back up, the picture is the same.
convert "$shots/04-window-1600x1200.png" -sample 50% -sample 200% "$work/resampled.png"
blurred=$(compare -metric AE "$shots/04-window-1600x1200.png" "$work/resampled.png" null: 2>&1 || true)
[ "$blurred" = 0 ] || fail "the 2x window is not made of 2 x 2 squares ($blurred pixels differ)"
colours=$(convert "$shots/04-window-1600x1200.png" -format '%k' info:)
[ "$colours" -gt 1000 ] || fail "the 2x window shows no scene ($colours colours)"
kill -TERM "$game_pid"
await_exit SIGTERM
echo "keyboard game and 2x window: fine"
