#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer and UndefinedBehaviorSanitizer) and runs the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPARKOUR_SANITIZE=ON -DPARKOUR_BENCH=ON \
  -DPARKOUR_WERROR="${PARKOUR_WERROR:-OFF}"
cmake --build "$root/build/test"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy
cd "$root/build/test"
ctest --output-on-failure -j"$(nproc)" "$@"
