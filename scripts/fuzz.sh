#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a tree of their own and runs each over a copy of its
# committed corpus and any kept crash reproducers: FUZZ_SECONDS seconds each (60 unless set);
# FUZZ_RUNS inputs each when that is set; or, when FUZZ_TOTAL_SECONDS is set, an equal share of
# what is left of that many seconds once the build is done (at least 2 seconds each). Prints the runs and the coverage that libFuzzer reports;
# fails when a target finds a fault, whose input is left in BUILD_DIR/fuzz-artifacts.
#
#   fuzz.sh [BUILD_DIR]      (default build-fuzz)
set -euo pipefail
start=$SECONDS
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-build-fuzz}" && cd "${1:-build-fuzz}" && pwd)

# The tree is kept between runs, so a run after a change rebuilds only what changed; ccache, when
# there is one, serves a new tree from the objects of an earlier one. The build speaks only when it
# fails.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if ! { cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
         -DARRANGE_BUILD_FUZZ=ON -DARRANGE_BUILD_TESTS=OFF -DARRANGE_BUILD_BENCH=OFF -DARRANGE_BUILD_UI=OFF &&
       cmake --build "$build" -j"${JOBS:-2}" --target fuzzers; } >"$build/fuzz-build.log" 2>&1; then
  cat "$build/fuzz-build.log"
  exit 1
fi

corpora=("$source"/fuzz/corpus/*/)
if [ -n "${FUZZ_RUNS:-}" ]; then
  limit=(-runs="$FUZZ_RUNS")
elif [ -n "${FUZZ_TOTAL_SECONDS:-}" ]; then
  each=$(( (FUZZ_TOTAL_SECONDS - (SECONDS - start)) / ${#corpora[@]} ))
  limit=(-max_total_time=$(( each < 2 ? 2 : each )))
else
  limit=(-max_total_time="${FUZZ_SECONDS:-60}")
fi
mkdir -p "$build/fuzz-artifacts"
failed=0
for corpus in "${corpora[@]}"; do
  target=$(basename "$corpus")
  work="$build/fuzz-work/$target"
  rm -rf "$work" && mkdir -p "$work" && cp "$corpus"* "$work"/
  inputs=("$work")
  [ -d "$source/fuzz/regressions/$target" ] && inputs+=("$source/fuzz/regressions/$target")
  log="$build/fuzz-work/$target.log"
  if "$build/fuzz/$target" "${limit[@]}" -timeout=30 -artifact_prefix="$build/fuzz-artifacts/$target-" \
       "${inputs[@]}" >"$log" 2>&1; then
    printf '%-20s %s | %s | %s edges instrumented\n' "$target" "$(grep -E '^Done [0-9]+ runs' "$log")" \
      "$(grep -E '^#[0-9]+' "$log" | tail -n 1)" \
      "$(sed -nE 's/.*\(([0-9]+) inline 8-bit counters.*/\1/p' "$log" | head -n 1)"
  else
    printf '%-20s FAILED, log %s\n' "$target" "$log"
    grep -E 'ERROR|property broken|SUMMARY|Test unit written' "$log" | head -n 8
    failed=1
  fi
done
exit "$failed"
