#!/usr/bin/env bash
# The fuzz targets (fuzz/) in a clang build with libFuzzer, AddressSanitizer and UBSan.
#   scripts/fuzz.sh smoke [SECONDS]            every target for SECONDS (20) after replaying its
#                                              regression inputs; what CI runs
#   scripts/fuzz.sh campaign SECONDS [JOBS] [RUNS]
#                                              every target, JOBS (4) at a time, for at least
#                                              SECONDS and at least RUNS (10^6) executions: a slow
#                                              target runs on until it has them
#   scripts/fuzz.sh TARGET SECONDS [RUNS]      one target, as in a campaign
# FUZZ_TARGETS="a b ..." picks the targets and their order (slow ones first lets the campaign
# end sooner). Seeds come from the built data folder and fuzz/seeds; every input that ever failed
# is kept in fuzz/regressions/TARGET and replayed first. A failing input is left in
# build-fuzz/findings/. Prints per target: minutes, executions, executions a second, peak memory,
# findings; a campaign also writes that table to build-fuzz/campaign.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD dir=$root/build-fuzz
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"


build() {
  command -v clang++ >/dev/null || { echo "fuzz: clang++ is needed" >&2; exit 2; }
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSALINE_WERROR=ON -DTESSALINE_FUZZ=ON >/dev/null
  cmake --build "$dir" -j "${FUZZ_BUILD_JOBS:-6}" --target fuzz tessaline-pack
}

unpack() { "$dir/bin/tessaline-pack" unpack "$dir/bin/DATAS" "$1"; }

# Plain contents of shipped files of a kind, at most $3 of them, into the seed folder $1.
seed_from_data() {
  local into=$1 folder=$2 count=$3 prefix=${4:-}
  find "$dir/bin/DATAS/$folder" -maxdepth 1 -type f -name "$5" | sort | head -n "$count" |
    while read -r file; do
      local name=${file#"$dir/bin/DATAS/"}
      { printf '%b' "$prefix"; unpack "${name//\//\\}"; } > "$into/$(basename "$file")"
    done
}

seeds() {
  local s=$dir/seeds
  rm -rf "$s"
  for t in "${targets[@]}"; do mkdir -p "$s/$t"; [ -d "fuzz/seeds/$t" ] && cp fuzz/seeds/$t/* "$s/$t/"; done
  for name in GAME.CFG 'Menu\1.txt' '..\outside' '/etc/passwd' 'C:\x' 'LAYOUTS\Anchor.lyb'; do
    { printf '%s\n' "$name"; cat "$dir/bin/DATAS/FILELIST.TXT"; } > "$s/datafile_store/$(echo "$name" | md5sum | cut -c1-8)"
  done
  seed_from_data "$s/layout" LAYOUTS 8 '' '*.lyb'
  seed_from_data "$s/tile_set" TileSets 4 '' '*.crd'
  seed_from_data "$s/board_layout" Boards 4 '' '*.cr*'
  seed_from_data "$s/bmp" TileSets 3 '' '*B.Q7B'
  local k=0
  for script in data/files/Menu/*.txt; do
    { printf "\\x$(printf %02x $k)"; cat "$script"; } > "$s/menu_script/$(basename "$script")"
    k=$(( (k + 1) % 7 ))
  done
  cp data/files/Info/*.rtf "$s/rich_text/"
  cp data/files/Langs/*.txt data/files/Info/info*.txt "$s/text_tables/"
}

# One session of libFuzzer on the target's corpus; its log is $log.
fuzz_session() {
  "$dir/bin/fuzz_$t" "${options[@]}" "$@" -rss_limit_mb=1024 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$dir/seeds/$t" > "$log" 2>&1
}

stat_of() { sed -n "s/^stat::$1: *//p" "$2" | tail -1; }

# Replays the regression inputs, then fuzzes for $2 seconds and, with $3, on until that many
# executions; prints "target minutes executions exec/s peak-MB findings".
run_target() {
  local t=$1 seconds=$2 min_runs=${3:-0} corpus=$dir/corpus/$1 findings=$dir/findings/$1
  mkdir -p "$corpus" "$findings" "fuzz/regressions/$t" "$dir/logs"
  local options=() log=$dir/logs/$t.log
  [ -f "fuzz/dicts/$t.dict" ] && options=(-dict="fuzz/dicts/$t.dict")
  # The text readers are meant for inputs of a few KB.
  case "$t" in rich_text|menu_script) options+=(-max_len=4096) ;; esac
  if compgen -G "fuzz/regressions/$t/*" >/dev/null; then
    # Each file of the folder is one input that failed once.
    "$dir/bin/fuzz_$t" -rss_limit_mb=1024 fuzz/regressions/$t/* > "$log.replay" 2>&1 ||
      { echo "$t: a regression input fails again (see $log.replay)"; return 1; }
  fi
  local status=0 start=$SECONDS runs peak
  fuzz_session -max_total_time="$seconds" || status=$?
  runs=$(stat_of number_of_executed_units "$log") peak=$(stat_of peak_rss_mb "$log")
  if [ "$status" -eq 0 ] && [ "${runs:-0}" -lt "$min_runs" ]; then
    # The rest of the executions, with the first session's log kept beside the second's.
    mv "$log" "$log.first"
    fuzz_session -runs=$((min_runs - runs)) || status=$?
    runs=$((runs + $(stat_of number_of_executed_units "$log")))
    peak=$(printf '%s\n' "$peak" "$(stat_of peak_rss_mb "$log")" | sort -n | tail -1)
  fi
  local elapsed=$((SECONDS - start)) found
  found=$(find "$findings" -type f | wc -l)
  printf '%-15s %6.1f min %11s runs %7s/s %6s MB peak %3s findings\n' "$t" \
    "$(awk -v s="$elapsed" 'BEGIN { print s / 60 }')" "${runs:-?}" "$(( ${runs:-0} / (elapsed > 0 ? elapsed : 1) ))" \
    "${peak:-?}" "$found"
  [ "$status" -eq 0 ] || { echo "$t: failed (see $log, inputs in $findings)"; return 1; }
}

mode=${1:-smoke}
build
# The targets are those fuzz/CMakeLists.txt builds.
mapfile -t targets < <(find "$dir/bin" -maxdepth 1 -name 'fuzz_*' -type f -printf '%f\n' | sed 's/^fuzz_//' | sort)
seeds
[ -n "${FUZZ_TARGETS:-}" ] && read -r -a targets <<<"$FUZZ_TARGETS"
case "$mode" in
  smoke)
    failed=0
    for t in "${targets[@]}"; do run_target "$t" "${2:-20}" || failed=1; done
    exit "$failed" ;;
  campaign)
    seconds=${2:?seconds per target} jobs=${3:-4} min_runs=${4:-1000000}
    export -f run_target fuzz_session stat_of; export dir
    printf '%s\n' "${targets[@]}" |
      xargs -P "$jobs" -I{} bash -c 'run_target "$@"' _ {} "$seconds" "$min_runs" |
      tee "$dir/campaign.txt" ;;
  *)
    run_target "$mode" "${2:?seconds}" "${3:-0}" ;;
esac
