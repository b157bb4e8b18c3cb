#!/usr/bin/env bash
# Runs a command on a fresh 800 x 600 Xvfb screen of its own (exit 77 when none starts).
#   under_xvfb.sh COMMAND [ARGS...]
set -euo pipefail
command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 77; }
exec {xvfb_fd}<> <(:)
Xvfb -displayfd "$xvfb_fd" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
read -r -t 10 -u "$xvfb_fd" display || { echo "SKIP: Xvfb did not start"; exit 77; }
DISPLAY=":$display" "$@"
