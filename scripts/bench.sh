#!/usr/bin/env bash
# Prints the benchmark figures on generated workspaces (made once in the build folder). The figure
# that counts comes first: the whole arrange-check process against cat of the same six files, on
# made-up banks and on the real ones of 2022-06-30, its growth and its peak memory; then the whole
# arrange-bic-import process against xmllint --stream.
# The others time one phase each and say so; the machine's load shows in every figure, so quote
# medians and ratios.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
"$build/bench/process_bench"
"$build/bench/bic_import_bench"
"$build/bench/directory_bench"
# The window's figures, the register of 65,535 rows to PDF among them (a phase: from the file
# chosen to the file complete).
if [ -x "$build/bench/window_bench" ]; then
  "$build/bench/window_bench"
fi
"$build/bench/load_bench" --benchmark_counters_tabular=true
"$build/bench/load_memory"
