#!/usr/bin/env bash
# Builds the game (Release) and starts it; arguments are passed on to parkour.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPARKOUR_TESTS=OFF -DPARKOUR_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target parkour
exec "$root/build/release/parkour" "$@"
