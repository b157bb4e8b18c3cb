#!/usr/bin/env bash
# Installs what is missing, builds everything from this checkout and runs the whole test suite.
#   scripts/test.sh             normal build in build/
#   scripts/test.sh sanitize    AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

mode=${1:-normal}
case "$mode" in
  normal) dir=build; flags=() ;;
  sanitize)
    dir=build-asan; flags=(-DTESSALINE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
    # Holds for the generators that the build runs as well as for the tests.
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    # The game runs a few times slower; the end-to-end tests wait as much longer.
    export E2E_PACE=3
    ;;
  *) echo "usage: $0 [normal|sanitize]" >&2; exit 2 ;;
esac

bash scripts/check-includes.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALINE_WERROR=ON "${flags[@]}"
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
