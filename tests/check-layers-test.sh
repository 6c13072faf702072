#!/usr/bin/env bash
# The layer check finds a system call outside platform/ however it is written: each case adds its
# lines to a copy of a records/ source, compiles that copy alone, and runs the check over the
# copied tree and that one object file; it must fail and name what was added. The copy without
# additions passes, so each failure comes from its lines.
#
#   check-layers-test.sh ROOT CXX
set -uo pipefail
root=$1
cxx=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The name the check must give | the lines added at the end of records/CRecordWriter.cpp.
cases=(
  '<time.h>|#include <time.h>'
  'fsync|extern "C" int fsync(int); int SyncIt(int fd) { return fsync(fd); }'
  'fopen|std::FILE* OpenIt() { return std::fopen("x", "r"); }'
  'localtime_r|extern "C" struct tm* localtime_r(const long*, struct tm*); void* LocalIt() { return ::localtime_r(nullptr, nullptr); }'
  'getenv|const char* HomeIt() { return std::getenv("HOME"); }'
  'std::filesystem::remove|#include <filesystem>
bool RemoveIt() { return std::filesystem::remove("x"); }'
  'mkostemp|int TempIt(char* p) { return ::mkostemp(p, 0); }'
)

# Runs the check on a copy of the tree with lines added; its exit status, its output in $output.
run_check() {  # lines
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  cp -r "$root/src" "$root/tools" "$scratch/tree/"
  local source="$scratch/tree/src/records/CRecordWriter.cpp"
  printf '%s\n' "$1" >> "$source"
  if ! "$cxx" -std=c++20 -I "$scratch/tree/src" -c "$source" -o "$scratch/object.o" 2> "$scratch/compile.txt"; then
    output="the copy does not compile: $(cat "$scratch/compile.txt")"
    return 2
  fi
  echo "src/records $scratch/object.o" > "$scratch/objects.txt"
  output=$("$root/scripts/check-layers.sh" "$scratch/tree" "$scratch/objects.txt" 2>&1)
}

failed=0
if ! run_check ''; then
  echo "FAIL: the unchanged copy does not pass: $output"
  failed=1
fi
for case in "${cases[@]}"; do
  name=${case%%|*}
  lines=${case#*|}
  run_check "$lines"
  status=$?
  if [ "$status" -eq 1 ] && grep -qF -- "$name" <<< "$output"; then
    echo "caught: $lines"
    echo "  $(grep -F -- "$name" <<< "$output" | head -n 1)"
  else
    echo "FAIL: not caught (status $status): $lines"
    echo "$output"
    failed=1
  fi
done
exit "$failed"
