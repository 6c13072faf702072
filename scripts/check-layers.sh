#!/usr/bin/env bash
# Fails when a core folder includes a Qt header, when a folder under src/ includes from a folder
# that stands above it, or when a folder other than platform/ includes a system header or makes a
# system call itself. Each folder may include itself and the folders listed after it.
#
#   check-layers.sh [SRC_DIR]      (default: src beside this script)
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

declare -A allowed=(
  [platform]="platform"
  [reference]="reference platform"
  [records]="records reference platform"
  [documents]="documents records reference platform"
  [settings]="settings platform"
  [session]="session documents records reference settings platform"
  [ui/services]="ui/services records settings platform"
  [ui]="ui ui/services session documents records reference settings platform"
  [app]="app ui ui/services session documents records reference settings platform"
)
core="platform reference records documents settings session"

failed=0
for folder in $core; do
  if grep -nE '#\s*include\s*<Q' "$src/$folder"/* ; then
    echo "check-layers: a core folder ($folder) includes Qt"
    failed=1
  fi
done
# platform/ is the only home of the POSIX calls: elsewhere no POSIX header and no ::call( of one.
system_headers='#\s*include\s*<(unistd|fcntl|dirent|pwd|grp|poll|termios|spawn|dlfcn|pthread|sched|syslog|utime|libgen|glob|fnmatch|netdb|sys/[a-z_]+|netinet/[a-z_]+|arpa/[a-z_]+)\.h>'
system_calls='::(open|openat|creat|close|read|write|pread|pwrite|lseek|fsync|fdatasync|fstat|stat|lstat|fstatat|ftruncate|truncate|unlink|unlinkat|rename|renameat|link|linkat|symlink|readlink|mkdir|rmdir|access|faccessat|chmod|fchmod|chown|fchown|lchown|flock|fcntl|dup|dup2|pipe|fork|execv|execvp|waitpid|kill|mmap|munmap|madvise|mkstemp|getuid|geteuid|getgid|getegid|getpid|getpwuid|getpwuid_r|getpwnam|getlogin|pathconf|opendir|readdir|closedir|isatty|sysconf)\('
for folder in "${!allowed[@]}"; do
  [ "$folder" = platform ] && continue
  if grep -nE "$system_headers" "$src/$folder"/*.h "$src/$folder"/*.cpp 2>/dev/null; then
    echo "check-layers: $folder includes a system header; such calls belong in platform/"
    failed=1
  fi
  if grep -nE "$system_calls" "$src/$folder"/*.h "$src/$folder"/*.cpp 2>/dev/null; then
    echo "check-layers: $folder makes a system call itself; such calls belong in platform/"
    failed=1
  fi
done
for folder in "${!allowed[@]}"; do
  while IFS= read -r line; do
    target=${line#*\"}
    target=${target%/*}
    case " ${allowed[$folder]} " in
      *" $target "*) ;;
      *) echo "check-layers: $folder includes from $target: $line"; failed=1 ;;
    esac
  done < <(grep -hE '#\s*include\s*"[a-z/]+/[^/"]+"' "$src/$folder"/*.h "$src/$folder"/*.cpp 2>/dev/null || true)
done
[ "$failed" -eq 0 ] && echo "check-layers: every include stays within its layer, and only platform/ calls the system"
exit "$failed"
