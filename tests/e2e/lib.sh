# Shared by the end-to-end scripts: an 800 x 600 Xvfb screen, a fresh copy of the game with its
# data folder, starting and stopping the game, xdotool input, screenshots and finding the hinted
# pair on the board.
#   source lib.sh BIN_DIR [SHOT_DIR]   (sets bin, work, shots, datas, game; exits 77 without Xvfb)
#   source lib.sh --copy-only          (defines fresh_game_copy alone, for scripts of their own)

# The player's files as the game's resolver lists them, and the lock a running game leaves.
player_files() {
  local source
  source=$(dirname "${BASH_SOURCE[0]}")/../../platform/data_folder.cpp
  sed -n '/kPlayerFiles\[\] = {/,/};/p' "$source" | grep -o '"[^"]*"' | tr -d '"'
  echo tessaline.lock
}

# fresh_game_copy BIN_DIR DEST: the executable and its data folder in DEST, no player's file left.
fresh_game_copy() {
  local names player
  mapfile -t names < <(player_files)
  # The lock alone means the table was not found.
  [ "${#names[@]}" -gt 1 ] || { echo "no player files found in data_folder.cpp" >&2; return 1; }
  mkdir -p "$2"
  cp "$1/tessaline" "$2/"
  # A linked data folder is copied whole, so the game never writes into the original.
  cp -rL "$1/DATAS" "$2/"
  for player in "${names[@]}"; do
    find "$2/DATAS" -maxdepth 1 -iname "$player" -exec rm -rf {} +
  done
}
[ "${1:-}" = --copy-only ] && return 0

# A build that runs slower (sanitizers) sets E2E_PACE: every wait of the scripts lasts that many
# times longer.
pace=${E2E_PACE:-1}
sleep() { command sleep "$(awk -v s="$1" -v p="$pace" 'BEGIN { print s * p }')"; }

bin=${1:?usage: $(basename "$0") BIN_DIR [SHOT_DIR]}
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-e2e-XXXXXX")
shots=${2:-$work/shots}
mkdir -p "$shots"
xvfb_pid='' game_pid=''
# A game that has died already must not stop the rest: errexit holds in the trap too.
cleanup() {
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid" && echo "the game had ended" >&2 || echo "the game had ended with $?" >&2
  fi
  exit 1
}

# An 800 x 600 screen: full screen (the default of a first start) then shows scene pixels 1:1.
command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 77; }
exec {xvfb_fd}<> <(:)
Xvfb -displayfd "$xvfb_fd" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$xvfb_fd" display || { echo "SKIP: Xvfb did not start"; exit 77; }
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy

# The executable finds its data folder beside it: a copy without the player's files.
fresh_game_copy "$bin" "$work"
datas=$work/DATAS
# The executable that start_game runs.
game=$work/tessaline
unpack() { "$bin/tessaline-pack" unpack "$datas" "$1" | tr -d '\r'; }

# Waits up to 20 s for a visible game window. The search is started again when it fails, since
# xdotool gives up on the X error it gets when a window (the start picture) closes during its walk.
await_game_window() {
  local deadline=$((SECONDS + 20))
  until xdotool search --onlyvisible --name '^Tessaline$' >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no game window"
    sleep 0.1
  done
}

start_game() {
  "$game" &
  game_pid=$!
  await_game_window
  xdotool mousemove 0 0
}

# Waits for the game to end by itself and checks that it ended well.
await_exit() {
  timeout 10 tail --pid="$game_pid" -f /dev/null || fail "$1 did not end the game"
  wait "$game_pid" || fail "the game ended with $? after $1"
  game_pid=''
}

shot() { import -window root "$shots/$1.png"; }

# The colour of a scene pixel as "r g b".
pixel() {
  convert "$shots/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- |
    sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p'
}

# Shoots $1 again, for up to 20 s, until its pixel ($2, $3) passes the test $4 (given r g b): a
# slow machine or a sanitizer build may take a while to show a page.
await_pixel() {
  local r g b
  for _ in $(seq 40); do
    shot "$1"
    read -r r g b < <(pixel "$1" "$2" "$3")
    "$4" "$r" "$g" "$b" && return 0
    sleep 0.5
  done
  return 1
}
# The menu panel's jade.
jade() { [ "$2" -gt "$1" ] && [ "$2" -gt 40 ]; }

# The play area without the panel on the left (clock, counters) and the pointer.
play_area() { convert "$shots/$1.png" -crop 660x600+140+0 +repage "$work/$1-play.png"; }

# A first start: the name page shows (shot 1-name-page, its middle pixel left in name_page as
# "r g b"), the name $1 and Enter start play, and the intro fades the board in.
start_as_new_player() {
  start_game
  # The name page's jade panel lies over the middle of the board.
  await_pixel 1-name-page 400 300 jade || fail "no name page in the middle"
  name_page=$(pixel 1-name-page 400 300)
  xdotool type --delay 60 "$1"
  # Enter takes the name and starts play.
  xdotool key Return
  sleep 4
}

# Starts the game again and checks that shot $2 shows the game left in shot $1: a new deal would
# differ almost everywhere, and the name page (whose middle pixel is "$3") would ask again.
expect_restored() {
  local diff_pixels r g b
  start_game
  sleep 4
  shot "$2"
  play_area "$1"
  play_area "$2"
  diff_pixels=$(compare -metric AE "$work/$1-play.png" "$work/$2-play.png" null: 2>&1 || true)
  [ "${diff_pixels%% *}" -lt 2000 ] 2>/dev/null || fail "the game was not restored ($diff_pixels pixels differ)"
  read -r r g b < <(pixel "$2" 400 300)
  [ "$r $g $b" != "$3" ] || fail "a known player was asked for a name"
}

# How many pixels of two screenshots differ within a region (WxH+X+Y).
differing() {
  convert "$shots/$1.png" "$shots/$2.png" -crop "$3" +repage -compose difference -composite \
    -colorspace gray -threshold 3% -format '%[fx:int(mean * w * h + 0.5)]' info:
}

# A click as a hand makes it: the pointer rests on the spot for a frame before the press.
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.15
  xdotool click 1
  sleep "${3:-0.4}"
}

# The pointer away from tiles and buttons, beside the name under the panel's buttons.
park() { xdotool mousemove 62 590; }

# ---- Finding the hinted pair in the pixels.

hint_button=(62 436)

tile_w=40 tile_h=52  # a face of the tile set MahJongg
# The share (0 to 1) of set pixels of a mask within a region.
mask_share() { convert "$1" -crop "$2" +repage -format '%[fx:mean]' info:; }

# Prints the centres of the tiles that changed between two shots, one "x y" per line: the hint's
# plate pulses, so the pair stands out against the shot before the hint; faint changes smaller
# than most of a face (a playable mark settling; hint_least pixels when set) are not tiles. Two
# touching tiles make one patch; they lie at opposite corners of it, on the diagonal that is most
# covered.
changed_tiles() {
  local mask=$work/mask.png
  convert "$shots/$1.png" "$shots/$2.png" -compose difference -composite -crop 674x600+126+0 \
    +repage -colorspace gray -threshold 1.5% -write "$mask" \
    -define connected-components:verbose=true -define connected-components:area-threshold=300 \
    -connected-components 8 null: |
    awk -v least="${hint_least:-$((tile_w * tile_h * 4 / 7))}" '$NF ~ /255\)$/ && $4 >= least {
      split($2, b, /[x+]/); print b[1], b[2], b[3], b[4] }' |
    while read -r w h x y; do
      if [ "$w" -le $((tile_w * 3 / 2)) ] && [ "$h" -le $((tile_h * 3 / 2)) ]; then
        echo $((126 + x + w / 2)) $((y + h / 2))
        continue
      fi
      local left=$((x + tile_w / 2)) right=$((x + w - tile_w / 2))
      local top=$((y + tile_h / 2)) bottom=$((y + h - tile_h / 2)) box=${tile_w}x${tile_h}
      local main anti
      main=$(awk "BEGIN { print $(mask_share "$mask" "$box+$x+$y") + \
        $(mask_share "$mask" "$box+$((x + w - tile_w))+$((y + h - tile_h))") }")
      anti=$(awk "BEGIN { print $(mask_share "$mask" "$box+$((x + w - tile_w))+$y") + \
        $(mask_share "$mask" "$box+$x+$((y + h - tile_h))") }")
      if awk "BEGIN { exit !($main >= $anti) }"; then
        echo $((126 + left)) "$top"; echo $((126 + right)) "$bottom"
      else
        echo $((126 + right)) "$top"; echo $((126 + left)) "$bottom"
      fi
    done
}

# Asks for a hint with the key H or the hint button ($2) and leaves the hinted tiles' centres in
# the array hinted; the shot $1 shows the hint. The pair is what changed since the shot before
# the hint, or, when that shot already held a hint, what changed between two shots of the pulse.
# A board without moves reshuffles by itself first, so a hint that shows nothing is asked again.
hint() {
  local pair found
  for _ in 1 2 3 4; do
    park
    shot "$1-before"
    if [ "${2:-}" = button ]; then click "${hint_button[@]}" 0; park; else xdotool key h; fi
    sleep 0.25
    shot "$1-a"
    for pair in "before a" "before b" "a b"; do
      # The second shot, about half a pulse later, only when the first shows no pair.
      [ -f "$shots/$1-b.png" ] || [ "$pair" = "before a" ] || { sleep 0.3; shot "$1-b"; }
      found=$(changed_tiles "$1-${pair% *}" "$1-${pair#* }")
      if [ -n "$found" ] && [ "$(wc -l <<<"$found")" -eq 2 ]; then
        mapfile -t hinted <<<"$found"
        mv "$shots/$1-${pair#* }.png" "$shots/$1.png"
        rm -f "$shots/$1"-?.png "$shots/$1-before.png"
        return
      fi
    done
    rm -f "$shots/$1-b.png"
    sleep 1.5
  done
  fail "no hinted pair found in $1"
}

# Either tile of a whole hint takes the hinted pair.
take_hinted_pair() {
  # shellcheck disable=SC2086
  click ${hinted[0]} 0
  park
  sleep 0.8  # the pair fades and its speed label goes
}
