#!/usr/bin/env bash
# The game as a new player meets it: the real executable under Xvfb on a fresh data folder. The
# name page shows, a name and Enter start play, SIGTERM writes the player's files, and the next
# start restores the game. Exits 77 (skipped) only when no X server can be started.
#   first_start.sh BIN_DIR [SHOT_DIR]
set -euo pipefail

bin=${1:?usage: first_start.sh BIN_DIR [SHOT_DIR]}
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-e2e-XXXXXX")
shots=${2:-$work/shots}
mkdir -p "$shots"
xvfb_pid='' game_pid=''
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# An 800 x 600 screen: full screen (the default of a first start) then shows scene pixels 1:1.
command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 77; }
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$fd" display || { echo "SKIP: Xvfb did not start"; exit 77; }
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy

# The executable finds its data folder beside it: a copy without the player's files.
cp "$bin/tessaline" "$work/"
cp -r "$bin/DATAS" "$work/"
for player in FIRSTINT.CFG GAME.CFG FavList.lst SAVED HiScore; do
  find "$work/DATAS" -maxdepth 1 -iname "$player" -exec rm -rf {} +
done
datas=$work/DATAS
unpack() { "$bin/tessaline-pack" unpack "$datas" "$1"; }

start_game() {
  "$work/tessaline" &
  game_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name '^Tessaline$' >/dev/null ||
    fail "no game window"
  xdotool mousemove 0 0
}

shot() { import -window root "$shots/$1.png"; }

# The colour of a scene pixel as "r g b".
pixel() {
  convert "$shots/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- |
    sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p'
}

# The play area without the panel on the left (clock, counters) and the pointer.
play_area() { convert "$shots/$1.png" -crop 660x600+140+0 +repage "$work/$1-play.png"; }

start_game
sleep 2
shot 1-name-page
# The name page's jade panel lies over the middle of the board.
read -r r g b < <(pixel 1-name-page 400 300)
[ "$g" -gt "$r" ] && [ "$g" -gt 40 ] || fail "no name page in the middle ($r $g $b)"

xdotool type --delay 60 "Ada"
xdotool key Return
sleep 1
shot 2-main-menu
# Enter takes the name on to the main menu, and Esc closes the menu into play.
xdotool key Escape
sleep 4  # the intro fades the board in
shot 3-playing
read -r r2 g2 b2 < <(pixel 3-playing 400 300)
[ "$r2 $g2 $b2" != "$r $g $b" ] || fail "the menu is still shown"

kill -TERM "$game_pid"
timeout 10 tail --pid="$game_pid" -f /dev/null || fail "SIGTERM did not end the game"
wait "$game_pid" || fail "the game ended with $?"
game_pid=''

[ "$(unpack FIRSTINT.CFG | tr -d '\r' | sed -n 2p)" = "-1" ] || fail "FIRSTINT.CFG: full screen not kept"
unpack GAME.CFG | tr -d '\r' | grep -qx "Ada" || fail "GAME.CFG does not hold the player Ada"
# Without favourites the list is not written.
[ -z "$(find "$datas" -maxdepth 1 -iname FavList.lst)" ] || fail "FavList.lst written without favourites"
unpack 'SAVED\LASTGAME.SVE' >/dev/null || fail "no saved game"

start_game
sleep 4
shot 4-restored
play_area 3-playing
play_area 4-restored
# The restored deal looks as the one left: a new deal would differ almost everywhere.
diff_pixels=$(compare -metric AE "$work/3-playing-play.png" "$work/4-restored-play.png" null: 2>&1 || true)
[ "${diff_pixels%% *}" -lt 2000 ] 2>/dev/null || fail "the game was not restored ($diff_pixels pixels differ)"
read -r r3 g3 b3 < <(pixel 4-restored 400 300)
[ "$r3 $g3 $b3" != "$r $g $b" ] || fail "a known player was asked for a name"

kill -TERM "$game_pid"
wait "$game_pid" || fail "the second game ended with $?"
game_pid=''
echo "PASS (screenshots in $shots)"
