# Shared by the end-to-end scripts: an 800 x 600 Xvfb screen, a fresh copy of the game with its
# data folder, starting and stopping the game, xdotool input and screenshots.
#   source lib.sh BIN_DIR [SHOT_DIR]   (sets bin, work, shots, datas; exits 77 without Xvfb)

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
cp "$bin/tessaline" "$work/"
cp -r "$bin/DATAS" "$work/"
for player in FIRSTINT.CFG GAME.CFG FavList.lst SAVED HiScore; do
  find "$work/DATAS" -maxdepth 1 -iname "$player" -exec rm -rf {} +
done
datas=$work/DATAS
unpack() { "$bin/tessaline-pack" unpack "$datas" "$1" | tr -d '\r'; }

start_game() {
  "$work/tessaline" &
  game_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name '^Tessaline$' >/dev/null ||
    fail "no game window"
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
