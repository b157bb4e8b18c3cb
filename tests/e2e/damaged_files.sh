#!/usr/bin/env bash
# The damaged-file table: for each kind of file the game reads at start and in play, and each
# damage (emptied, cut to half, random bytes of the same size), the real game starts on SDL's
# dummy drivers. Every message names the damaged file; play goes on (or, for a file the
# installation cannot do without, the start ends with a message naming it); and no player file
# changes that the damage did not touch.
#   damaged_files.sh BIN_DIR
set -euo pipefail
bin=$(cd "${1:?usage: damaged_files.sh BIN_DIR}" && pwd)
pace=${E2E_PACE:-1}
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-damaged-XXXXXX")
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY
pack() { "$bin/tessaline-pack" pack "$1" "$2"; }
unpack() { "$bin/tessaline-pack" unpack "$1" "$2" 2>/dev/null | tr -d '\r'; }
wait_s() { awk -v s="$1" -v p="$pace" 'BEGIN { print s * p }'; }

# The game in a folder of its own, run until it settles, then asked to end; prints its status.
run_game() {
  local folder=$1 log=$2
  (cd "$folder" && exec ./tessaline) 2>"$log" &
  local pid=$!
  sleep "$(wait_s 3)"
  kill -TERM "$pid" 2>/dev/null || true
  local status=0
  wait "$pid" || status=$?
  echo "$status"
}

# A data folder with the player's files of someone who has played: settings, a saved game, a
# record and favourites.
base=$work/base
source "$(dirname "$0")/lib.sh" --copy-only
fresh_game_copy "$bin" "$base"
[ "$(run_game "$base" "$work/first.log")" = 0 ] || { echo "FAIL: the intact game did not run"; cat "$work/first.log"; exit 1; }
# A named player, so that the start opens the main menu's page (a nameless one gets the name page).
unpack "$base/DATAS" GAME.CFG | sed '5s/.*/Ada/' | pack "$base/DATAS" GAME.CFG
printf 'Traditional\r\nAnchor\r\n' | pack "$base/DATAS" FavList.lst
for k in $(seq 54); do printf '%d\r\nAda\r\n' $(( k * 10 )); done | pack "$base/DATAS" 'HiScore\Traditional.hi'
# Once more, so that every player file is in the form the game itself writes.
[ "$(run_game "$base" "$work/second.log")" = 0 ] && [ ! -s "$work/second.log" ] ||
  { echo "FAIL: the prepared player files are not the game's own"; cat "$work/second.log"; exit 1; }
players=(FIRSTINT.CFG GAME.CFG FavList.lst HiScore/Traditional.hi SAVED/LASTGAME.SVE)

# The kinds: data-file path, and whether the start may end on it (a file the game cannot do
# without: the defaults it falls back to, the start picture, the installation list).
kinds=(
  "LAYOUTS/Traditional.lyb required"
  "SAVED/LASTGAME.SVE optional"
  "HiScore/Traditional.hi optional"
  "FIRSTINT.CFG optional"
  "GAME.CFG optional"
  "FavList.lst optional"
  "Menu/1.txt optional"
  "Langs/GAME.txt optional"
  "Info/info.txt optional"
  "Info/manual.rtf optional"
  "TileSets/MahJongg.crd required"
  "Boards/Purple.crd required"
  "Boards/Purple_L0.Q7G required"
  "Sounds/Default_Button.Q7V optional"
  "Music/Autumn.ogg optional"
  "FILELIST.TXT required"
)
failures=0
fail() { echo "FAIL: $case: $*"; failures=$(( failures + 1 )); }
for entry in "${kinds[@]}"; do
  read -r file need <<< "$entry"
  for damage in empty half random; do
    case="$file $damage"
    run=$work/run
    rm -rf "$run"
    cp -r "$base" "$run"
    target=$run/DATAS/$file
    size=$(stat -c %s "$target")
    case $damage in
      empty) : > "$target" ;;
      half) truncate -s $(( size / 2 )) "$target" ;;
      random) head -c "$size" /dev/urandom > "$target" ;;
    esac
    status=$(run_game "$run" "$work/game.log")
    name=$(basename "$file")
    printf '%-30s %-6s exit %s  %s\n' "$file" "$damage" "$status" "$(head -1 "$work/game.log" | cut -c1-110)"
    # Messages name the file (letter case aside); a saved game names itself "LastGame.sve".
    if [ -s "$work/game.log" ] && ! grep -qiF "$name" "$work/game.log"; then
      fail "a message that does not name $name: $(head -c 300 "$work/game.log")"
    fi
    if [ "$status" != 0 ]; then
      if [ "$need" != required ] || [ "$status" != 1 ] || ! grep -qiF "$name" "$work/game.log"; then
        fail "the game ended with $status: $(head -c 300 "$work/game.log")"
      fi
    fi
    for player in "${players[@]}"; do
      [ "$player" = "$file" ] && continue
      # A game that played on writes its saved game anew (its clock went on).
      if [ "$player" = SAVED/LASTGAME.SVE ] && [ "$status" = 0 ]; then
        [ -f "$run/DATAS/$player" ] || fail "the saved game was lost"
        continue
      fi
      cmp -s "$base/DATAS/$player" "$run/DATAS/$player" || fail "$player changed"
    done
  done
done
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "PASS: ${#kinds[@]} kinds x 3 damages"
