#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs each one
# for a bounded time, starting from a fresh copy of its seed corpus in
# fuzz/corpus, so the repository is never written to. Fails on the first
# crash, hang, leak, sanitizer report or broken expectation; the input that
# caused it is kept in build/fuzz/findings/<target>/.
#
#   scripts/fuzz.sh [SECONDS]    all targets together, 60 seconds by default
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${WEXLOR_BUILD_DIR:-$root/build}/fuzz
total_seconds=${1:-60}

"$root/scripts/install-deps.sh"

echo "== Fuzzing (libFuzzer with AddressSanitizer and UBSan, ${total_seconds} s in all)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DWEXLOR_BUILD_FUZZERS=ON -DWEXLOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"

export UBSAN_OPTIONS=print_stacktrace=1

# target:share of the time. The document target reaches the most of the
# engine, the safe download mode target the whole Apply step with pugixml
# beside it: each gets a third.
entries=(document:2 safe_download_mode:2 attribute_list:1 origin_directory:1)
shares=0
for entry in "${entries[@]}"; do shares=$((shares + ${entry##*:})); done
for entry in "${entries[@]}"; do
  target=${entry%%:*}
  seconds=$((total_seconds * ${entry##*:} / shares))
  [ "$seconds" -ge 1 ] || seconds=1
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  log="$build/logs/$target.log"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  cp "$root/fuzz/corpus/$target/"* "$corpus/"
  options=(-max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/")
  if [ -f "$root/fuzz/$target.dict" ]; then options+=(-dict="$root/fuzz/$target.dict"); fi

  if ! "$build/bin/${target}_fuzzer" "${options[@]}" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz $target: FAILED after less than $seconds s; the input is in $findings/ and the log in $log" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz $target: ${runs:-?} inputs in $seconds s, nothing found"
done
