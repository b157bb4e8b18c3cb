#!/usr/bin/env bash
# The game as a new player meets it: the real executable under Xvfb on a fresh data folder. The
# name page shows, a name and Enter start play, SIGTERM writes the player's files, and the next
# start restores the game. Exits 77 (skipped) only when no X server can be started.
#   first_start.sh BIN_DIR [SHOT_DIR]
set -euo pipefail

source "$(dirname "$0")/lib.sh"

start_as_new_player Ada
shot 3-playing
[ "$(pixel 3-playing 400 300)" != "$name_page" ] || fail "the menu is still shown"

kill -TERM "$game_pid"
await_exit SIGTERM

[ "$(unpack FIRSTINT.CFG | sed -n 2p)" = "-1" ] || fail "FIRSTINT.CFG: full screen not kept"
unpack GAME.CFG | grep -qx "Ada" || fail "GAME.CFG does not hold the player Ada"
# Without favourites the list is not written.
[ -z "$(find "$datas" -maxdepth 1 -iname FavList.lst)" ] || fail "FavList.lst written without favourites"
unpack 'SAVED\LASTGAME.SVE' >/dev/null || fail "no saved game"

expect_restored 3-playing 4-restored "$name_page"

kill -TERM "$game_pid"
await_exit "the second SIGTERM"
echo "PASS (screenshots in $shots)"
