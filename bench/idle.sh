#!/usr/bin/env bash
# What an idle Tessaline costs and how quickly it answers, beside the Linux peers, on a virtual
# 1280 x 1024 screen: CPU in % of one core (process total, every thread), the launch to a drawn
# play screen and a click's way to the screen, as medians of interleaved runs.
#   bench/idle.sh BIN_DIR [RUNS]   (BIN_DIR holds tessaline and DATAS; RUNS defaults to 7)
#   IDLE_SAMPLE_S sets the seconds of each CPU sample (6); IDLE_PEERS the peers to run (all);
#   IDLE_PARTS the figures taken after the launch (all: idle click hint paused menu hidden;
#   empty: the launch alone); IDLE_AUDIODRIVER names SDL's sound driver (dummy: no sound server).
# Needs Xvfb, xdotool, g++ with libX11 and libXtst; the peers (gnome-mahjongg, kmahjongg,
# xmahjongg) are measured where they are installed.
set -euo pipefail
# Debian installs the games outside the usual path.
export PATH=$PATH:/usr/games

bin=$(cd "${1:?usage: idle.sh BIN_DIR [RUNS]}" && pwd)
runs=${2:-7}
sample=${IDLE_SAMPLE_S:-6}
parts=" ${IDLE_PARTS-idle click hint paused menu hidden} "
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-idle-XXXXXX")
xvfb_pid='' app_pid=''
cleanup() {
  if [ -n "$app_pid" ]; then kill -KILL "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

g++ -std=c++20 -O2 -Wall -Wextra -Werror -o "$tmp/x11_probe" "$here/x11_probe.cpp" -lX11 -lXtst
probe=$tmp/x11_probe

exec {xvfb_fd}<> <(:)
Xvfb -displayfd "$xvfb_fd" -screen 0 1280x1024x24 -br -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$xvfb_fd" display || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display" SDL_AUDIODRIVER=${IDLE_AUDIODRIVER:-dummy}

# CPU time of a process and all its threads, and of its main thread alone, in nanoseconds, then
# the list of its threads.
cpu_ns() {
  local all main tasks
  all=$(cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }')
  main=$(awk '{ print $1 }' /proc/"$1"/task/"$1"/schedstat 2>/dev/null || echo 0)
  tasks=$(ls /proc/"$1"/task 2>/dev/null | sort | tr '\n' ,)
  echo "$all $main $tasks"
}
# % of one core over the next $sample seconds: the process, and its main thread (without the
# sound's own thread). A thread that ends takes its time with it, so a sample during which the
# threads changed is taken again.
cpu_percent() {
  local a b try
  for try in 1 2 3; do
    a=$(cpu_ns "$1"); sleep "$sample"; b=$(cpu_ns "$1")
    [ "${a##* }" = "${b##* }" ] && break
    echo "idle.sh: the threads of $1 changed during a sample (try $try)" >&2
  done
  awk -v a="$a" -v b="$b" -v s="$sample" 'BEGIN {
    split(a, x, " "); split(b, y, " ")
    printf "%.3f %.3f\n", (y[1] - x[1]) / (s * 1e7), (y[2] - x[2]) / (s * 1e7) }'
}
# Records both figures of cpu_percent under a name and the name with "main_" in front.
record_cpu() {
  local total main
  read -r total main < <(cpu_percent "$2")
  record "$1" "$total"
  record "main_$1" "$main"
}
stop_app() {
  if [ -n "$app_pid" ]; then
    kill -KILL "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  app_pid=''
}
record() { echo "$2" >> "$tmp/$1.txt"; }
median() {
  [ -s "$tmp/$1.txt" ] || { echo "-"; return; }
  sort -g "$tmp/$1.txt" | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3g", m }'
}

# A data folder with a known player, so that the game starts straight into play.
template=$tmp/template
# shellcheck source=../tests/e2e/lib.sh
source "$here/../tests/e2e/lib.sh" --copy-only
fresh_game_copy "$bin" "$template"
printf '0\r\n0\r\n' | "$bin/tessaline-pack" pack "$template/DATAS" FIRSTINT.CFG
"$template/tessaline" & app_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Tessaline$' >/dev/null
sleep 1; xdotool mousemove 640 512 type Ada; xdotool key Return; sleep 1
kill -TERM "$app_pid"; wait "$app_pid" || true; app_pid=''

# A fresh copy of the template in the window mode asked for (-1 full screen, 0 window).
fresh_copy() {
  rm -rf "$tmp/game"
  cp -r "$template" "$tmp/game"
  find "$tmp/game/DATAS" -maxdepth 1 -iname SAVED -exec rm -rf {} +
  printf '0\r\n%s\r\n' "$1" | "$bin/tessaline-pack" pack "$tmp/game/DATAS" FIRSTINT.CFG
}

# Where the scene's panel and a free tile (the left end of the middle row of the traditional
# layout) lie on the screen: the window is centred at 1:1, full screen is scaled by 1.6.
panel_and_tile() {
  if [ "$1" = -1 ]; then echo "0 32 184 992 293 520"; else echo "240 212 355 812 423 517"; fi
}

# The settled play screen's panel, once per mode.
for mode in 0 -1; do
  fresh_copy "$mode"
  read -r px0 py0 px1 py1 _ _ < <(panel_and_tile "$mode")
  "$tmp/game/tessaline" & app_pid=$!
  sleep 4
  "$probe" reference "$tmp/ref$mode" "$px0" "$py0" "$px1" "$py1"
  stop_app
done

# Whether a figure is to be taken in this session.
wanted() { [[ $parts == *" $1 "* ]]; }

tessaline_run() {
  local mode=$1 name=$2 px0 py0 px1 py1 tx ty out
  read -r px0 py0 px1 py1 tx ty < <(panel_and_tile "$mode")
  fresh_copy "$mode"
  out=$("$probe" launch "$tmp/ref$mode" "$px0" "$py0" "$px1" "$py1" -- "$tmp/game/tessaline")
  app_pid=${out%% *}
  record "launch_$name" "$(awk -v ms="${out#* }" 'BEGIN { printf "%.3f", ms / 1000 }')"
  if [[ -z ${parts// /} ]]; then stop_app; return; fi
  xdotool mousemove "$tx" "$((ty + 200))"
  sleep 2
  if wanted idle; then record_cpu "idle_$name" "$app_pid"; fi
  if wanted click; then
    record "click_$name" "$("$probe" click "$tx" "$ty")"
    xdotool mousemove "$tx" "$((ty + 200))"
  fi
  if wanted hint; then
    sleep 16  # the automatic hint of the easy level shows after 15 idle seconds
    record_cpu "hint_$name" "$app_pid"
  fi
  xdotool key p; sleep 1
  if wanted paused; then record_cpu "paused_$name" "$app_pid"; fi
  xdotool key Escape; sleep 1
  if wanted menu; then record_cpu "menu_$name" "$app_pid"; fi
  xdotool key Escape; sleep 0.5
  if wanted hidden; then
    xdotool search --onlyvisible --name '^Tessaline$' windowunmap >/dev/null; sleep 1
    record_cpu "hidden_$name" "$app_pid"
  fi
  stop_app
}

# A peer's settled screen, from two starts: the points that differ between them (a random deal)
# are not compared.
peer_reference() {
  local k
  for k in 1 2; do
    $1 >/dev/null 2>&1 & app_pid=$!
    sleep 8
    "$probe" reference "$tmp/ref_$2.$k" 0 0 1280 1024
    pkill -KILL -P "$app_pid" 2>/dev/null || true
    stop_app
  done
  paste "$tmp/ref_$2.1" "$tmp/ref_$2.2" | awk '{ print ($1 == $2) ? $1 : "x" }' > "$tmp/ref_$2"
}

peer_run() {
  local out
  # shellcheck disable=SC2086  # the command may hold its launcher's words
  out=$("$probe" launch "$tmp/ref_$2" 0 0 1280 1024 -- $1)
  app_pid=${out%% *}
  record "launch_$2" "$(awk -v ms="${out#* }" 'BEGIN { printf "%.3f", ms < 0 ? -1 : ms / 1000 }')"
  if ! wanted idle; then pkill -KILL -P "$app_pid" 2>/dev/null || true; stop_app; return; fi
  sleep 3
  # Under a launcher the game is the launcher's newest child.
  local game
  game=$(pgrep -n -P "$app_pid" || echo "$app_pid")
  record_cpu "idle_$2" "$game"
  pkill -KILL -P "$app_pid" 2>/dev/null || true
  stop_app
}

# KMahjongg wants a session bus.
peers=() commands=()
# IDLE_PEERS names the peers to measure (empty: none).
for peer in ${IDLE_PEERS-gnome-mahjongg kmahjongg xmahjongg}; do
  command -v "$peer" >/dev/null || continue
  peers+=("$peer")
  if [ "$peer" = kmahjongg ] && command -v dbus-run-session >/dev/null; then
    commands+=("dbus-run-session $peer")
  else
    commands+=("$peer")
  fi
done
for k in "${!peers[@]}"; do peer_reference "${commands[$k]}" "${peers[$k]}"; done

for run in $(seq "$runs"); do
  echo "run $run of $runs" >&2
  tessaline_run -1 full
  tessaline_run 0 window
  for k in "${!peers[@]}"; do peer_run "${commands[$k]}" "${peers[$k]}" >/dev/null 2>&1 || true; done
done

echo "Medians of $runs interleaved runs, Xvfb 1280x1024, CPU in % of one core over ${sample} s"
printf '| %-44s | %-11s | %-10s |' "" "full screen" "window"
for peer in "${peers[@]}"; do printf ' %-14s |' "$peer"; done
echo
row() {
  printf '| %-44s | %-11s | %-10s |' "$1" "$(median "$2_full")" "$(median "$2_window")"
  for peer in "${peers[@]}"; do
    if [ "$3" = peer ]; then printf ' %-14s |' "$(median "$2_$peer")"; else printf ' %-14s |' ""; fi
  done
  echo
}
for what in idle hint paused menu hidden; do
  case $what in
    idle) title="idle play screen" ;;
    hint) title="automatic hint pulsing" ;;
    paused) title="paused (its line pulsing)" ;;
    menu) title="menu open" ;;
    hidden) title="window unmapped (minimised)" ;;
  esac
  row "$title, CPU %" "$what" peer
  row "$title, CPU % of the main thread" "main_$what" peer
done
row "click to screen, ms" click -
row "launch to drawn play screen, s" launch peer
