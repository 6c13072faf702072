#!/usr/bin/env bash
# Builds the Debian package from a built tree, checks its contents, its version and its declared
# dependencies, that lintian finds nothing to say beyond pedantic notes, that apt could install it,
# that its debug-symbol package holds each program's debug information under the program's build
# ID where gdb finds it, unpacks it into a scratch root and runs what it holds: arrange-check on
# the fixture workspace must print what the built one prints, arrange-bic-import must turn the
# ED807 fixture into the expected directory, and arrange must still be running under a virtual X
# server a few seconds after its start (it waits in its file dialog).
#
#   package-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# shellcheck source=package-lib.sh
. "$(dirname "$0")/package-lib.sh"

build_package "$build" "$scratch/out"
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
ddebs=("$scratch"/out/*.ddeb)
[ ${#ddebs[@]} -eq 1 ] && [ -f "${ddebs[0]}" ] || fail "expected one debug-symbol .ddeb, found: ${ddebs[*]}"
ddeb=${ddebs[0]}

contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/arrange ./usr/bin/arrange-check ./usr/bin/arrange-bic-import \
            ./usr/share/applications/arrange.desktop \
            ./usr/share/icons/hicolor/scalable/apps/arrange.svg \
            ./usr/share/metainfo/org.example.arrange.metainfo.xml \
            ./usr/share/doc/arrange/copyright ./usr/share/doc/arrange/changelog.Debian.gz \
            ./usr/share/man/man1/arrange.1.gz ./usr/share/man/man1/arrange-check.1.gz \
            ./usr/share/man/man1/arrange-bic-import.1.gz; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
[ "$(dpkg-deb -f "$deb" Package)" = arrange ] || fail "the package is not named arrange"
[[ "$(dpkg-deb -f "$deb" Version)" =~ ^[0-9.]+-[0-9]+$ ]] || fail "the version has no Debian revision: $(dpkg-deb -f "$deb" Version)"

# lintian: no error, no warning, and no informational tag about the hardening of the programs.
lintian_status=0
lintian --fail-on error,warning --display-info "$deb" "$ddeb" >"$scratch/lintian.log" 2>&1 || lintian_status=$?
[ "$lintian_status" -eq 0 ] || { cat "$scratch/lintian.log" >&2; fail "lintian finds fault with the package"; }
if grep -E '^I: .*hardening' "$scratch/lintian.log"; then
  fail "lintian finds the programs unhardened"
fi
# The C++ run-time of the system serves arrange-check, so that its security updates reach it.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/arrange-check >"$scratch/arrange-check"
# (Outputs are taken whole before grep -q reads them: under pipefail a writer cut off by grep's
# early exit would fail the check.)
headers=$(objdump -p "$scratch/arrange-check")
grep -q 'NEEDED *libstdc++' <<<"$headers" || fail "arrange-check does not link libstdc++ dynamically"
depends=$(dpkg-deb -f "$deb" Depends)
# qt6-translations-l10n: Qt's own dialogs speak Russian in an image installed without recommends.
for library in libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libxml2 qt6-translations-l10n; do
  grep -qw "$library" <<<"$depends" || fail "Depends does not name $library: $depends"
done

# Every dependency can be met here: apt would install the package (a simulation changes nothing).
simulated=$(apt-get -s install "$deb" 2>&1 || true)
grep -q '^Inst arrange ' <<<"$simulated" || fail "apt cannot install the package: $(tail -n 3 <<<"$simulated")"

root="$scratch/root"
dpkg -x "$deb" "$root"
grep -qx "Exec=arrange" "$root/usr/share/applications/arrange.desktop" || fail "the menu entry does not start arrange"

# The debug symbols: a package of their own that goes with this very version of the programs;
# each program's debug file is named by its build ID, and gdb, pointed at the installed tree's
# /usr/lib/debug, finds it through that ID and reads the line of main() in the source.
[ "$(dpkg-deb -f "$ddeb" Package)" = arrange-dbgsym ] || fail "the debug-symbol package is not named arrange-dbgsym"
[ "$(dpkg-deb -f "$ddeb" Depends)" = "arrange (= $(dpkg-deb -f "$deb" Version))" ] \
  || fail "arrange-dbgsym does not depend on this version of arrange: $(dpkg-deb -f "$ddeb" Depends)"
dpkg -x "$ddeb" "$root"
for program in arrange arrange-check arrange-bic-import; do
  sections=$(readelf -S "$root/usr/bin/$program")
  ! grep -q '\.debug_info' <<<"$sections" || fail "$program in the package still holds its debug information"
  notes=$(readelf -n "$root/usr/bin/$program")
  build_id=$(awk '/Build ID:/ { print $3 }' <<<"$notes")
  debug_file="$root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
  [ -n "$build_id" ] && [ -f "$debug_file" ] || fail "no debug file under the build ID of $program ($build_id)"
  gdb_output=$(gdb -nx -batch -iex 'set verbose on' -iex "set debug-file-directory $root/usr/lib/debug" \
                   -ex 'info line main' "$root/usr/bin/$program" 2>&1)
  grep -qF "Reading symbols from $debug_file" <<<"$gdb_output" && grep -qE '^Line [0-9]+ of ".*main\.cpp"' <<<"$gdb_output" \
    || fail "gdb does not find the line of main() of $program through its build ID: $gdb_output"
done

# arrange-check from the package reads the fixture as the built one does.
workspace="$scratch/check"
cp -r "$source/tests/tools/workspace" "$workspace"
expected_status=0
(cd "$workspace" && "$build/tools/arrange-check/arrange-check" 0412.out >"$scratch/expected.txt") || expected_status=$?
actual_status=0
(cd "$workspace" && "$root/usr/bin/arrange-check" 0412.out >"$scratch/actual.txt") || actual_status=$?
[ "$actual_status" -eq "$expected_status" ] || fail "arrange-check exit status $actual_status, built one $expected_status"
diff -u "$scratch/expected.txt" "$scratch/actual.txt" || fail "arrange-check from the package prints another report"
[ -s "$scratch/actual.txt" ] || fail "arrange-check printed nothing"

# arrange-bic-import from the package writes the fixture's directory byte for byte.
"$root/usr/bin/arrange-bic-import" "$source/tests/tools/bic-import/ED807.xml" >"$scratch/BIC20.NSI" 2>"$scratch/bic.log" \
  || { cat "$scratch/bic.log" >&2; fail "arrange-bic-import from the package failed on the fixture"; }
cmp "$source/tests/tools/bic-import/BIC20.NSI" "$scratch/BIC20.NSI" \
  || fail "arrange-bic-import from the package wrote another directory"
summary="arrange-bic-import: Записей BICDirectoryEntry: 7, строк: 8, счетов пропущено: 4, из них закрыто: 0; BusinessDay 2026-12-14, InfoTypeCode FIRR; ограничений: LMRS 1"
grep -qx "$summary" "$scratch/bic.log" \
  || fail "arrange-bic-import from the package gave another summary: $(cat "$scratch/bic.log")"

# The program starts in a scratch workspace with a scratch home, and stays up.
cp -r "$source/examples/workspace" "$scratch/run"
mkdir -p "$scratch/home"
cat >"$scratch/start.sh" <<'SCRIPT'
#!/usr/bin/env bash
"$1" >"$2" 2>&1 &
pid=$!
sleep 3
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  exit 0
fi
wait "$pid" 2>/dev/null || true
exit 1
SCRIPT
chmod +x "$scratch/start.sh"
(cd "$scratch/run" && env -u QT_QPA_PLATFORM HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
  timeout 60 xvfb-run -a "$scratch/start.sh" "$root/usr/bin/arrange" "$scratch/arrange.log") \
  || { cat "$scratch/arrange.log" >&2; fail "arrange from the package did not keep running under Xvfb"; }
echo "package $(basename "$deb"): contents, Depends, arrange-check report, arrange-bic-import directory and start of arrange checked"
