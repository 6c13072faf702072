#!/usr/bin/env bash
# Runs the benchmarks on a generated workspace of 65,535 full-format records and prints the figures.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
"$build/bench/load_bench" --benchmark_counters_tabular=true
"$build/bench/load_memory"
for extra in "$build"/bench/*_bench; do
  case "$extra" in */load_bench) ;; *) "$extra" ;; esac
done
