#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass the desktop's validators without a remark.
# Exits 77 (skipped) when the validators are not installed.
#   validate.sh DESKTOP_FILE METAINFO_FILE
set -euo pipefail
desktop=${1:?usage: validate.sh DESKTOP_FILE METAINFO_FILE} metainfo=${2:?}
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
remarks=$(desktop-file-validate "$desktop")
[ -z "$remarks" ] || { echo "FAIL: $remarks" >&2; exit 1; }
report=$(appstreamcli validate --no-net --pedantic "$metainfo") || { echo "FAIL: $report" >&2; exit 1; }
# Pedantic remarks pass the validation; none are expected either.
! grep -q '^[EWIP]:' <<<"$report" || { echo "FAIL: $report" >&2; exit 1; }
echo PASS
