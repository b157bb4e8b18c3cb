#!/usr/bin/env bash
# A chaos soak: the real game under Xvfb driven by random but plausible input (clicks weighted to
# the board and the button bar, keys, the menu's pages, storms of option clicks), quit and started
# again on the same data folder, every action logged so that a run can be replayed from its seed,
# the memory sampled. Exits 77 without Xvfb, 1 when the game crashed, hung or showed an error.
#   scripts/soak.sh BIN_DIR SECONDS [SEED] [OUT_DIR]
# Prints the sessions' exit statuses and the memory trend; OUT_DIR keeps actions.log, rss.csv
# and the game's messages.
set -euo pipefail

bin=$(cd "${1:?usage: soak.sh BIN_DIR SECONDS [SEED] [OUT_DIR]}" && pwd)
seconds=${2:?seconds}
seed=${3:-$(date +%s)}
out=${4:-$(mktemp -d "${TMPDIR:-/tmp}/tessaline-soak-XXXXXX")}
mkdir -p "$out"
RANDOM=$seed

command -v xdotool >/dev/null || { echo "SKIP: no xdotool"; exit 77; }
# The end-to-end helpers: an 800 x 600 Xvfb screen, a copy of the game without player files in
# $work, and the clean-up of the game and the screen (exits 77 without Xvfb).
source "$(dirname "$0")/../tests/e2e/lib.sh" "$bin"
log=$out/actions.log rss=$out/rss.csv messages=$out/messages.txt
: > "$log"; : > "$messages"
echo "seconds,session,rss_kb" > "$rss"
echo "# seed $seed, $seconds s" >> "$log"
start=$(date +%s) session=0 failures=0 statuses=()

act() { echo "$(( $(date +%s) - start )) s$session $*" >> "$log"; }
rand() { echo $(( RANDOM % $1 )); }  # 0 .. $1 - 1
pause() { sleep "$1"; }  # lib.sh's sleep, at the build's pace

click() { act click "$1" "$2" "${3:-1}"; xdotool mousemove "$1" "$2" click "${3:-1}"; }
key() { act key "$1"; xdotool key "$1"; }

# The button bar's buttons (shuffle, hint, undo, pause, menu) on the 800 x 600 scene.
bar_y=(404 436 468 500 532)
keys=(Escape space Return p h u s F1 F2 F3 F4 F11 BackSpace a z Left Right Up Down Tab)

random_action() {
  local roll; roll=$(rand 100)
  if [ "$roll" -lt 45 ]; then click $(( 180 + $(rand 600) )) $(( 60 + $(rand 480) ))
  elif [ "$roll" -lt 65 ]; then click $(( 20 + $(rand 90) )) "${bar_y[$(rand 5)]}"
  elif [ "$roll" -lt 77 ]; then key "${keys[$(rand ${#keys[@]})]}"
  elif [ "$roll" -lt 90 ]; then click $(( 170 + $(rand 460) )) $(( 120 + $(rand 360) ))  # the menu's page
  elif [ "$roll" -lt 94 ]; then
    act storm
    for _ in $(seq 15); do click $(( 200 + $(rand 400) )) $(( 150 + $(rand 300) )); done
  elif [ "$roll" -lt 97 ]; then click $(( $(rand 800) )) $(( $(rand 600) )) 3
  else act type; xdotool type --delay 20 "Soak $(rand 1000)"
  fi
}

sample_rss() {
  local kb; kb=$(awk '/^VmRSS/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null || echo 0)
  echo "$(( $(date +%s) - start )),$session,$kb" >> "$rss"
}

# A session: the game started, driven for a while, then asked to end (SIGTERM or Alt+F4).
run_session() {
  session=$(( session + 1 ))
  act start
  (cd "$work" && exec ./tessaline) 2>>"$messages" &
  game_pid=$!
  timeout 30 xdotool search --sync --onlyvisible --name '^Tessaline$' >/dev/null || { echo "session $session: no window" >&2; return 1; }
  pause 2
  local until=$(( $(date +%s) + 20 + $(rand 60) )) last_sample=0
  while [ "$(date +%s)" -lt "$until" ] && [ $(( $(date +%s) - start )) -lt "$seconds" ]; do
    kill -0 "$game_pid" 2>/dev/null || break
    random_action
    pause 0.0$(( 5 + $(rand 25) ))
    if [ $(( $(date +%s) - last_sample )) -ge 5 ]; then sample_rss; last_sample=$(date +%s); fi
  done
  if ! kill -0 "$game_pid" 2>/dev/null; then
    # The game may end by itself only through its quit page.
    wait "$game_pid" && statuses+=("s$session:quit-page:0") || { statuses+=("s$session:died:$?"); failures=$(( failures + 1 )); }
    game_pid=''
    return 0
  fi
  if [ "$(rand 2)" -eq 0 ]; then act SIGTERM; kill -TERM "$game_pid"; else act alt+F4; xdotool key alt+F4; kill -TERM "$game_pid" 2>/dev/null || true; fi
  if timeout $(( 10 * ${pace%.*} + 10 )) tail --pid="$game_pid" -f /dev/null; then
    wait "$game_pid" && statuses+=("s$session:0") || { statuses+=("s$session:$?"); failures=$(( failures + 1 )); }
  else
    statuses+=("s$session:hung"); failures=$(( failures + 1 ))
    kill -KILL "$game_pid"
  fi
  game_pid=''
}

while [ $(( $(date +%s) - start )) -lt "$seconds" ]; do run_session; done

# Messages are errors the game reported: none are expected from intact data.
boxes=$(grep -c . "$messages" || true)
trend=$(awk -F, 'NR > 1 && $3 > 0 { n++; x = $1 / 60; y = $3 / 1024; sx += x; sy += y; sxx += x * x; sxy += x * y; if (y > max) max = y; if (n == 1) first = y; last = y }
  END { if (n < 2 || sxx * n == sx * sx) { print "n/a"; exit } printf "%.3f MB/min (first %.1f MB, last %.1f MB, peak %.1f MB, %d samples)", (n * sxy - sx * sy) / (n * sxx - sx * sx), first, last, max, n }' "$rss")
echo "soak: seed $seed, $session sessions, exits ${statuses[*]}"
echo "soak: memory $trend"
echo "soak: $boxes message lines; actions in $log"
[ "$boxes" -eq 0 ] || { echo "FAIL: the game reported errors:"; head -20 "$messages"; exit 1; }
[ "$failures" -eq 0 ] || { echo "FAIL: $failures sessions crashed or hung"; exit 1; }
echo PASS
