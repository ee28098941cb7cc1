#!/usr/bin/env bash
# Runs a test program from a copy inside a private folder (mode 0700), where
# a clone in root's home or under mktemp -d puts the build: the checks that
# such a program runs as the user nobody must pass from there too. The
# sanitizers' suppression files are moved there as well. Only meaningful as
# root; skipped (exit 77) otherwise.
#   from_private_folder.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "not root: nothing to show"; exit 77; }
program="$1"; shift
private="$(mktemp -d)"
trap 'rm -rf "$private"' EXIT
chmod 0700 "$private"
mkdir "$private/build"
cp "$program" "$private/build/"
for var in ASAN_OPTIONS LSAN_OPTIONS TSAN_OPTIONS UBSAN_OPTIONS; do
  value="${!var:-}"
  if [[ "$value" =~ suppressions=([^:]*) ]]; then
    file="${BASH_REMATCH[1]}"
    cp "$file" "$private/$var.supp"
    export "$var=${value/suppressions=$file/suppressions=$private/$var.supp}"
  fi
done
cd "$private"
"$private/build/$(basename "$program")" "$@"
