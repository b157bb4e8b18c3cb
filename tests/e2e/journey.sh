#!/usr/bin/env bash
# A new player's whole journey with the real executable under Xvfb on a fresh data folder: the
# start picture and the name page, the first board with a refused tile, a selection and a pair,
# hints, undo, a reshuffle, pause and resume, a timed game on another layout, the options page in
# German and back, a game played to its end with the hints' help and its record, quitting
# through the quit page and the next start restoring the game that was left.
# Exits 77 (skipped) only when no X server can be started.
#   journey.sh BIN_DIR [SHOT_DIR]
set -euo pipefail

source "$(dirname "$0")/lib.sh"
rm -f "$shots"/[0-9][0-9]-*.png

# Screen places: the on-screen buttons from the board's screen layout, the menu controls from
# their page scripts plus the place of the page's panel (each page's panel is centred).
undo_button=(62 468) pause_button=(62 500)
main_page() { click $((163 + $1)) $((112 + $2)) "${3:-0.8}"; }      # page 1
wide_page() { click $((90 + $1)) $((70 + $2)) "${3:-0.8}"; }        # pages 2 and 10
quit_page() { click $((200 + $1)) $((179 + $2)) "${3:-0.8}"; }      # page 99
main_choose_game() { main_page 381 254; }
main_options() { main_page 91 288; }
main_quit() { main_page 381 288; }
# Regions: the board beside the panel, the tiles counter, the tile-view slots, the menu's buttons.
board=660x600+140+0 tiles_counter=50x30+64+74 slots=106x76+6+310 menu_buttons=430x60+184+352

# Two shots alike or unlike in a region: fewer or more differing pixels than the bound.
same() {
  local n
  n=$(differing "$1" "$2" "$3")
  [ "$n" -lt "${4:-400}" ] || fail "$1 and $2 differ in $3 ($n pixels)"
}
unlike() {
  local n
  n=$(differing "$1" "$2" "$3")
  [ "$n" -gt "${4:-400}" ] || fail "$1 and $2 look alike in $3 ($n pixels differ)"
}

# ---- The first start.

"$work/tessaline" &
game_pid=$!
# The start picture shows while the game loads; the first shot that is not black is kept.
for _ in $(seq 200); do
  import -window root "$work/start.png" 2>/dev/null || continue
  if [ "$(convert "$work/start.png" -format '%[fx:int(mean*255)]' info:)" -gt 10 ]; then
    mv "$work/start.png" "$shots/01-start-picture.png"
    break
  fi
done
await_game_window
park
await_pixel 02-name-page 400 300 jade || fail "no name page in the middle"
[ -f "$shots/01-start-picture.png" ] || fail "no start picture was seen"
# On a loaded machine the start picture can be gone before one screenshot is done; the first
# shot is then the name page already, which says nothing against the start picture.
if [ "$(differing 01-start-picture 02-name-page 800x600+0+0)" -le 400 ]; then
  echo "note: the start picture was too brief for a screenshot on this machine"
else
  unlike 01-start-picture 02-name-page 800x600+0+0 20000
fi

xdotool type --delay 60 "Ada"
sleep 0.4
shot 03-name-typed
unlike 02-name-page 03-name-typed 200x40+300+290 50
# Enter keeps the name and starts the first game.
xdotool key Return
sleep 1.5  # the intro builds the board up
park
sleep 0.5
shot 05-first-board
unlike 03-name-typed 05-first-board "$board" 20000

# A tile in the middle of the top row of the layout Traditional is blocked on both sides.
click 344 121 0.2
park
sleep 0.6
shot 06-refused-tile
same 05-first-board 06-refused-tile "$board"
same 05-first-board 06-refused-tile "$slots"

# Undone, the hinted pair is back without its hint: one tile selects, the other matches it.
hint 07-hint
take_hinted_pair
park
sleep 0.3
shot 08-hinted-pair-taken
unlike 07-hint 08-hinted-pair-taken "$tiles_counter" 20
xdotool key BackSpace
sleep 0.6
shot 09-undone
same 05-first-board 09-undone "$tiles_counter" 10
# shellcheck disable=SC2086
click ${hinted[0]} 0.3
park
sleep 0.3
shot 10-selected
unlike 09-undone 10-selected "$slots" 200
# shellcheck disable=SC2086
click ${hinted[1]} 0.9
park
sleep 0.3
shot 11-pair-taken
same 08-hinted-pair-taken 11-pair-taken "$tiles_counter" 10
hint 12-hint-button button
click "${undo_button[@]}" 0.6
park
shot 13-undone-by-button
same 05-first-board 13-undone-by-button "$tiles_counter" 10

xdotool key s
sleep 0.4
shot 14-reshuffling
sleep 2
park
shot 15-reshuffled
unlike 13-undone-by-button 15-reshuffled "$board" 5000

xdotool key p
sleep 0.6
shot 16-paused-by-key
unlike 15-reshuffled 16-paused-by-key "$board" 20000
click "${pause_button[@]}" 0.6
park
sleep 0.4
shot 17-resumed-by-button
same 15-reshuffled 17-resumed-by-button "$board"
click "${pause_button[@]}" 0.6
park
shot 18-paused-by-button
# Above the line that pulses under it.
same 16-paused-by-key 18-paused-by-button 660x420+140+0
xdotool key p
sleep 0.6
shot 19-resumed-by-key
same 15-reshuffled 19-resumed-by-key "$board"

# ---- A timed game on another layout.

xdotool key Escape
sleep 0.8
shot 20-menu
unlike 19-resumed-by-key 20-menu "$menu_buttons" 2000
main_choose_game
park
sleep 0.3
shot 21-new-game-page
# The layout list, scrolled to its top by the wheel, then down three rows a notch.
layout_row() {
  local index
  index=$(find "$datas/LAYOUTS" -maxdepth 1 -iname '*.lyb' -printf '%f\n' | sed 's/\.lyb$//I' |
    LC_ALL=C sort -f | grep -n -x "$1" | cut -d: -f1)
  [ -n "$index" ] || fail "no layout $1"
  xdotool mousemove 180 220
  sleep 0.1
  xdotool click --repeat 40 --delay 5 4
  xdotool click --repeat $(((index - 1) / 3)) --delay 5 5
  sleep 0.2
  wide_page 60 $((60 + 20 * ((index - 1) % 3)))
}
layout_row "Pocket Pyramid"
wide_page 238 360  # Timed
park
sleep 0.3
shot 22-timed-layout-chosen
unlike 21-new-game-page 22-timed-layout-chosen 260x190+430+120 500
wide_page 540 315 1.5  # Start
park
sleep 0.5
shot 23-timed-game
unlike 19-resumed-by-key 23-timed-game "$board" 20000
# A timed game shows a time bar instead of the clock.
unlike 19-resumed-by-key 23-timed-game 110x40+6+120 100

# ---- The options: another board, tile set and the German language, and back.

xdotool key Escape
sleep 0.8
main_options
park
sleep 0.3
shot 24-options
wide_page 50 100 0.6   # tile set Jade
wide_page 216 160 0.6  # board Teak
wide_page 476 382      # Deutsch
park
sleep 0.3
shot 25-options-jade-teak-deutsch
unlike 24-options 25-options-jade-teak-deutsch 260x190+430+120 5000
wide_page 207 360 1.2  # OK
park
shot 26-menu-german
unlike 20-menu 26-menu-german "$menu_buttons" 200
# Behind the menu the panel already speaks German on the new board.
unlike 20-menu 26-menu-german 126x600+0+0 20000
xdotool key Escape
sleep 1
park
sleep 0.3
shot 27-play-german
unlike 23-timed-game 27-play-german 126x600+0+0 20000
xdotool key Escape
sleep 0.8
main_options
wide_page 50 120 0.6   # tile set MahJongg
wide_page 216 100 0.6  # board Purple
wide_page 347 382      # English
park
sleep 0.3
shot 28-options-back
same 24-options 28-options-back 582x160+108+120 300
wide_page 207 360 1.2  # OK
park
shot 29-menu-english
same 20-menu 29-menu-english 430x30+184+386 50  # the lower row: the upper may show a hover

# ---- A game played to its end: the smallest layout of one layer, which reshuffles by itself
# whenever it runs out of moves and so cannot be lost (a stack of two tiles can be left over on
# the smallest layouts of more layers).

main_choose_game
layout_row Cross
wide_page 118 360  # Untimed
park
sleep 0.3
shot 30-cross-chosen
wide_page 540 315 1.5  # Start
park
sleep 0.5
shot 31-cross-board
for pair in $(seq -w 1 19); do
  hint "32-solving-$pair"
  take_hinted_pair
done
park
sleep 0.5
shot 33-solved
sleep 5.5
shot 34-end-prompt
# A click on the end screen opens the menu over it; the record stands on the new-game page.
click 460 300 1
park
shot 35-menu-over-end
main_choose_game
park
sleep 0.3
shot 36-record
unlike 30-cross-chosen 36-record 260x40+430+320 50
unpack 'HiScore\Cross.hi' | grep -q Ada || fail "no record of Ada for Cross"

# ---- A game left in play, quitting through the quit page, and the next start.

wide_page 540 315 1.5  # Start
hint 37-last-game-hint
take_hinted_pair
park
sleep 0.3
shot 38-game-left
xdotool key Escape
sleep 0.8
main_quit
park
sleep 0.3
shot 39-quit-page
quit_page 120 143 0
await_exit "the quit page"

[ "$(unpack FIRSTINT.CFG | sed -n 1p)" = 0 ] || fail "FIRSTINT.CFG: the language is not English again"
game_cfg=$(unpack GAME.CFG)
for line in Cross MahJongg Purple Ada; do
  grep -qx "$line" <<<"$game_cfg" || fail "GAME.CFG does not hold $line"
done
unpack 'SAVED\LASTGAME.SVE' >/dev/null || fail "no saved game"

start_game
sleep 1.5
park
sleep 0.3
shot 40-restored
same 38-game-left 40-restored "$board" 2000
xdotool key Escape
sleep 0.8
main_quit
quit_page 120 143 0
await_exit "the second quit"
echo "PASS (screenshots in $shots)"
