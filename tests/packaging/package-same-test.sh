#!/usr/bin/env bash
# The package is the same whenever it is built from one build: built twice, seconds apart, the
# .deb and the debug-symbol .ddeb are equal byte for byte (diffoscope shows how they differ when
# it is installed). Every member of their archives, the ar members included, carries the time of
# the sources (build/packaging/source-date-epoch), the manual pages carry its date, and no file
# holds the path of the source tree the build was made in.
#
#   package-same-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# shellcheck source=package-lib.sh
. "$(dirname "$0")/package-lib.sh"

for n in 1 2; do
  [ "$n" -eq 1 ] || sleep 2
  build_package "$build" "$scratch/$n"
done
packages=("$scratch"/1/*.deb "$scratch"/1/*.ddeb)
[ ${#packages[@]} -eq 2 ] && [ -f "${packages[0]}" ] && [ -f "${packages[1]}" ] \
  || fail "expected a .deb and a .ddeb, found: ${packages[*]}"
for package in "${packages[@]}"; do
  second="$scratch/2/$(basename "$package")"
  if ! cmp "$package" "$second"; then
    if command -v diffoscope >/dev/null; then diffoscope "$package" "$second" || true; fi
    fail "$(basename "$package") differs between two builds"
  fi
done

epoch=$(cat "$build/packaging/source-date-epoch")
stamp=$(TZ=UTC date -d "@$epoch" '+%F %T')
for package in "${packages[@]}"; do
  # ar shows its members' times in the local time zone.
  while read -r member; do
    [ "$member" = "$(TZ=UTC LC_ALL=C date -d "@$epoch" '+%b %-d %H:%M %Y')" ] \
      || fail "$(basename "$package"): an ar member is dated $member, not the sources' $stamp"
  done < <(TZ=UTC LC_ALL=C ar tv "$package" | awk '{ print $4, $5, $6, $7 }')
  for part in control.tar data.tar; do
    mkdir -p "$scratch/$part"
    (cd "$scratch/$part" && ar x "$package")
    while read -r member; do
      [ "$member" = "$stamp" ] || fail "$(basename "$package"): a member of $part is dated $member, not $stamp"
    done < <(tar -tv --full-time --utc -f "$scratch/$part"/$part.* | awk '{ print $4, $5 }')
    rm -rf "${scratch:?}/$part"
  done
  dpkg-deb -x "$package" "$scratch/root"
done

for page in arrange arrange-check arrange-bic-import; do
  date_line=$(zcat "$scratch/root/usr/share/man/man1/$page.1.gz" | grep '^\.TH')
  grep -qF "\"$(TZ=UTC date -d "@$epoch" +%F)\"" <<<"$date_line" \
    || fail "$page(1) is not dated with the sources: $date_line"
done
if grep -rlF "$source/" "$scratch/root"; then
  fail "the files above hold the path of the source tree $source"
fi
echo "two builds of the package are equal; every member dated $stamp; no path of the source tree in it"
