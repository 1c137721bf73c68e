#!/bin/sh
# Runs every fuzz target under AddressSanitizer and UndefinedBehaviorSanitizer with
# libFuzzer, starting from the committed corpus, then merges what it found back into
# tests/fuzz/corpus (minimised). Needs clang and its runtime (installed when missing).
#   usage: tests/fuzz/run.sh [SECONDS_PER_TARGET]   (default 900)
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-900}
cd "$top"
tools/install-deps.sh clang libclang-rt-14-dev cmake
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTARCODEXARIUM_FUZZ=ON -DSTARCODEXARIUM_SANITIZE=ON -DSTARCODEXARIUM_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)"
work=$(mktemp -d)
for t in settingsFile dateAndFormatting catalogueFile keyDecoder wholeProgram editionFile commandLine zoneAngleDate sightsFile; do
  mkdir -p "$work/$t"
  cp tests/fuzz/corpus/$t/* "$work/$t/"
  "$top/build-fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$t-" "$work/$t" 2>"$work/$t.log" &
done
wait
status=0
for t in settingsFile dateAndFormatting catalogueFile keyDecoder wholeProgram editionFile commandLine zoneAngleDate sightsFile; do
  echo "== $t: $(grep -E 'stat::number_of_executed_units' "$work/$t.log")"
  if grep -qE 'ERROR|runtime error' "$work/$t.log"; then
    grep -E 'ERROR|runtime error|SUMMARY' "$work/$t.log" | head -5
    status=1
  fi
  # A crash input joins the corpus, so that the tests replay it from then on. The paths
  # are absolute: the targets work in a scratch directory of their own.
  for crash in "$work/$t"-crash-* "$work/$t"-oom-* "$work/$t"-timeout-*; do
    [ -f "$crash" ] && cp "$crash" "$work/$t/"
  done
  mkdir -p "$work/$t.min"
  if "$top/build-fuzz/tests/fuzz/fuzz_$t" -merge=1 "$work/$t.min" "$top/tests/fuzz/corpus/$t" "$work/$t" \
       >"$work/$t.merge.log" 2>&1 && [ -n "$(ls -A "$work/$t.min")" ]; then
    rm -f "tests/fuzz/corpus/$t"/*
    cp "$work/$t.min"/* "tests/fuzz/corpus/$t/"
  else
    echo "   the merge of $t failed; its corpus is left as it was (see $work/$t.merge.log)"
  fi
done
echo "logs and any crash inputs: $work"
exit $status
