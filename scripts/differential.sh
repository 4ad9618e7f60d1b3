#!/usr/bin/env bash
# Compares the XML engine of this tree with the engine of an earlier commit:
# builds tests/differential/engine_transcript.cpp against the engine (and the
# application's rewrite check) of both, runs each over the same generated
# documents and edit scripts, and fails on the first documents on which they
# answer differently, showing what differs. Speed work must leave the
# transcript as it was. Not part of scripts/test.sh: it needs the history.
#
#   scripts/differential.sh [BASE [COUNT]]   BASE defaults to HEAD, COUNT to 100000
#
# WEXLOR_DIFFERENTIAL_FLAGS adds compiler flags to both builds, for example
# "-fsanitize=address,undefined".
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${WEXLOR_BUILD_DIR:-$root/build}/differential
base=${1:-HEAD}
count=${2:-100000}

"$root/scripts/install-packages.sh" g++ git

rm -rf "$build"
mkdir -p "$build/base-src"
git -C "$root" archive "$base" xml app | tar -x -C "$build/base-src"

# The driver of this tree against either engine; the engine's Windows
# conversion is left out of both.
compile() {
  local source=$1 output=$2
  local sources=()
  for file in "$source"/xml/*.cpp; do
    [ "$(basename "$file")" = code_page_win32.cpp ] || sources+=("$file")
  done
  # shellcheck disable=SC2086
  g++ -std=c++20 -O2 ${WEXLOR_DIFFERENTIAL_FLAGS:-} -I"$source" "$root/tests/differential/engine_transcript.cpp" \
    "${sources[@]}" "$source/app/faithful_rewrite.cpp" "$source/app/plain_markup.cpp" -o "$output"
}
echo "== Building the transcript against $base and against this tree"
compile "$build/base-src" "$build/base" &
building=$!
compile "$root" "$build/head"
wait "$building"

echo "== $count documents, each loaded with both flags, written, looked up and edited"
"$build/base" 1 "$count" >"$build/base.txt" &
running=$!
"$build/head" 1 "$count" >"$build/head.txt"
wait "$running"

if cmp -s "$build/base.txt" "$build/head.txt"; then
  echo "No difference in $count documents."
  exit 0
fi
# Both lists hold the same seeds in the same order: the lines that differ
# are the documents that do.
differing=$(paste -d ' ' "$build/base.txt" "$build/head.txt" | awk '$2 != $4 { print $1 }')
for seed in $(echo "$differing" | head -n 5); do
  echo "-- document $seed: first differences (< $base, > this tree)"
  diff <("$build/base" --dump "$seed") <("$build/head" --dump "$seed") | head -n 20 || true
done
echo "The engines answer differently on $(echo "$differing" | wc -l) of $count documents." >&2
exit 1
