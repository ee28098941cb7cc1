#!/usr/bin/env bash
# Configures and builds into build/; the executables land in build/bin/.
# Usage: scripts/build.sh [--target NAME...] [CMAKE CONFIGURE ARGUMENTS...]
#   --target NAME...  build only these targets (every name up to the next
#                     argument that starts with "-"); without it, everything.
#   Every other argument goes to cmake's configure step, e.g. -DZORVANE_GUI=OFF.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
configure=() targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--target" ]; then
    shift
    [ $# -gt 0 ] && [ "${1#-}" = "$1" ] || { echo "build.sh: --target needs a target name" >&2; exit 2; }
    while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do targets+=("$1"); shift; done
  else
    configure+=("$1"); shift
  fi
done
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${configure[@]+"${configure[@]}"} >/dev/null
cmake --build "$ROOT/build" -j"$(nproc)" ${targets[@]+--target "${targets[@]}"}
