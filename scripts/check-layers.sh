#!/usr/bin/env bash
# Keeps the layers of src/ and tools/ as the README draws them, and platform/ the only home of the
# system calls. Two checks:
#  - includes: each folder includes project headers only from itself and the folders listed for
#    it, and of the other headers only those on its allow-list (the standard library without files,
#    clocks or the operating system, and the few libraries it uses); Qt only in ui/ and app/;
#  - symbols: no object file of a library or program outside platform/ refers to a function of the
#    C library but the few that only compute or print to the standard streams, nor to a file
#    operation of std::filesystem or a file stream; a call cannot hide behind another spelling.
#
#   check-layers.sh [ROOT [OBJECTS]]
#     ROOT     the source tree (default: the one holding this script)
#     OBJECTS  a file of lines "<folder> <object file>...", as the build writes it into
#              layer-objects.txt; without it the symbols are not checked
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
objects=${2:-}

# The project folders each folder may include from, besides itself.
declare -A uses=(
  [src/platform]=""
  [src/reference]="platform"
  [src/records]="reference platform"
  [src/documents]="records reference platform"
  [src/settings]="platform"
  [src/session]="documents records reference settings platform"
  [src/ui/services]="records settings platform"
  [src/ui]="ui ui/services session documents records reference settings platform"
  [src/app]="app ui ui/services session documents records reference settings platform"
  [tools/common]=""
  [tools/arrange-check]="session documents records reference settings platform"
  [tools/arrange-bic-import]="reference platform"
  [tools/make-workspace]="records reference platform"
)

# The standard headers every folder may include: no files, clocks, signals or processes.
standard='algorithm any array atomic bit bitset cassert cctype charconv cmath compare concepts
  condition_variable cstddef cstdint cstring deque exception functional initializer_list iomanip
  iostream iterator limits list map memory mutex new numeric optional ostream queue random ranges
  set span sstream stdexcept string string_view system_error thread tuple type_traits typeinfo
  unordered_map unordered_set utility variant vector'
# What a folder may include beyond them (<chrono> for calendar arithmetic: reading a clock is
# platform/'s, and the symbols check below catches it).
declare -A extra=(
  [src/reference]="absl/*"
  [src/records]="cstdio filesystem openssl/evp.h"
  [src/session]="cstdio cstdlib chrono"
  [src/ui/services]="Q*"
  [src/ui]="Q* climits chrono"
  [src/app]="Q* cstdio"
  [tools/common]="cstdio"
  [tools/arrange-check]="cstdio cstdlib nlohmann/json.hpp"
  [tools/arrange-bic-import]="chrono libxml/*"
  [tools/make-workspace]="cstdio cstdlib filesystem"
)

# C library functions a folder outside platform/ may use: memory and text, formatting, printing to
# the standard streams, ending the process, what the standard library's threads, mutexes and
# locale use inline, and what the compiler and its run-time call.
c_allowed='memchr memcmp memcpy memmove memset strlen strcmp strncmp strchr strrchr strstr strtol
  strtoul strtoll strtoull strtod tolower toupper isalpha isdigit isspace snprintf vsnprintf
  __snprintf_chk __vsnprintf_chk __memcpy_chk __memmove_chk __memset_chk sprintf __sprintf_chk
  printf fprintf puts fputs fputc putc putchar fwrite fflush __printf_chk __fprintf_chk stdout
  stderr exit _Exit abort abs labs pthread_create pthread_mutex_lock pthread_mutex_unlock
  __libc_single_threaded localeconv __cxa_atexit __cxa_finalize __stack_chk_fail
  __libc_start_main __assert_fail __tls_get_addr qsort bsearch'

failed=0
fail() {
  echo "check-layers: $*"
  failed=1
}

matches_any() {  # name, patterns...
  local name=$1 pattern
  shift
  for pattern in "$@"; do
    # shellcheck disable=SC2254
    case "$name" in $pattern) return 0 ;; esac
  done
  return 1
}

check_includes() {  # folder
  local folder=$1 file line target header
  local -a allowed
  read -r -d '' -a allowed <<< "$standard ${extra[$folder]:-}" || true
  for file in "$root/$folder"/*.h "$root/$folder"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS= read -r line; do
      if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z/]+)/[^/\"]+\" ]]; then
        target=${BASH_REMATCH[1]}
        [ "src/$target" = "$folder" ] || matches_any "$target" ${uses[$folder]} ||
          fail "$folder includes from $target: ${file#"$root"/}: $line"
      elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^>]+)\> ]]; then
        header=${BASH_REMATCH[1]}
        [ "$folder" = src/platform ] || matches_any "$header" "${allowed[@]}" ||
          fail "$folder includes <$header>, which is not on its list; files, clocks and the system are platform/'s: ${file#"$root"/}"
      fi
    done < "$file"
  done
}

for folder in "${!uses[@]}"; do
  [ -d "$root/$folder" ] && check_includes "$folder"
done
for folder in "$root"/src/* "$root"/src/ui/* "$root"/tools/*; do
  [ -d "$folder" ] && [ -n "$(ls "$folder"/*.h "$folder"/*.cpp 2>/dev/null)" ] || continue
  [ -n "${uses[${folder#"$root"/}]+x}" ] || fail "${folder#"$root"/} has no place in the layers of this check"
done

# The symbols: every undefined symbol of an object file outside platform/ that the C library
# defines and that is not allowed, and every file operation of the C++ library.
check_symbols() {  # the objects list
  local libc c_functions folder object_list object undefined symbol
  libc=$("${CXX:-c++}" -print-file-name=libc.so.6)
  c_functions=$(mktemp)
  trap 'rm -f "$c_functions"' RETURN
  nm -D --defined-only "$libc" | awk '{ sub(/@.*/, "", $3); print $3 }' | sort -u |
    grep -vxF -f <(tr -s ' \n' '\n' <<< "$c_allowed" | sed '/^$/d') > "$c_functions"
  while read -r folder object_list; do
    [ "$folder" = src/platform ] && continue
    for object in $object_list; do
      [ -e "$object" ] || fail "$folder: no object file $object; build first"
    done
    # One line a symbol: the object file's name and the symbol.
    # shellcheck disable=SC2086
    undefined=$(nm -u -A -P $object_list 2>/dev/null | awk '{ sub(/:$/, "", $1); sub(/.*\//, "", $1); sub(/@.*/, "", $2); print $1, $2 }')
    while read -r object symbol; do
      fail "$folder calls the system itself ($symbol) in $object; such calls belong in platform/"
    done < <(awk 'NR == FNR { c[$1]; next } ($2 in c)' "$c_functions" - <<< "$undefined")
    while read -r object symbol; do
      fail "$folder works on files or clocks itself ($symbol) in $object; such calls belong in platform/"
    done < <(c++filt <<< "$undefined" |
             grep -E '^[^ ]+ std::(filesystem::|__cxx11::basic_[io]?fstream|basic_[io]?fstream|basic_filebuf|__basic_file|chrono::(_V2::)?(system|steady)_clock::now)' |
             grep -vE '^[^ ]+ std::filesystem::(__cxx11::)?(path|filesystem_error)\b' || true)
  done < "$objects"
}
[ -n "$objects" ] && check_symbols

if [ "$failed" -eq 0 ]; then
  echo "check-layers: every include stays within its layer and its list, and only platform/ calls the system"
fi
exit "$failed"
