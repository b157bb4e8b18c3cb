#!/usr/bin/env bash
# Winnable deals with the real executable under Xvfb: with the option on, a game of the classic
# stack is played to its end by following the hints alone (a hint, a click on its tile, again)
# and is won. Exits 77 without an X server.
#   winnable_hints.sh BIN_DIR [SHOT_DIR]
set -euo pipefail

source "$(dirname "$0")/lib.sh"
# On the stack a hinted tile can lie half under its neighbours: a third of a face counts.
hint_least=$((tile_w * tile_h / 3))

start_as_new_player Ada
kill -TERM "$game_pid"
await_exit SIGTERM
unpack GAME.CFG | sed -n 2p | grep -qx Traditional || fail "the first game is not on Traditional"

# The option on, and no game to restore: the next start deals a proven-winnable board.
printf -- '-1\r\n0\r\n' | "$bin/tessaline-pack" pack "$datas" SOLVER.CFG
find "$datas" -maxdepth 1 -iname SAVED -exec rm -rf {} +

start_game
sleep 4  # the intro
park
shot 01-winnable-deal
for pair in $(seq -w 1 72); do
  hint "02-following-$pair"
  take_hinted_pair
done
park
sleep 0.5
shot 03-won
[ "$(differing 01-winnable-deal 03-won 660x600+140+0)" -gt 20000 ] ||
  fail "the board looks as it did at the start"
kill -TERM "$game_pid"
await_exit SIGTERM
unpack 'HiScore\Traditional.hi' | grep -q Ada || fail "no record of Ada: the game was not won"
echo "PASS (screenshots in $shots)"
