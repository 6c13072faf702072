#!/usr/bin/env bash
# The package as a bank's workstation gets it, in a minimal Debian 12 root made with mmdebstrap
# (it needs the Debian mirror; run as root). The repository of the build's packages, signed with
# a key made for the test, is added with "signed-by"; arrange and arrange-dbgsym are installed
# from it; a start-up folder (Dolmant.ini, the journal, the payment file and the directories) and
# the operator's profile are laid down. The next revision, built from the same tree in
# BUILD_DIR/revision-next, is published in the same repository and `apt-get upgrade` takes it:
# the start-up folder and the profile are untouched and the programs answer. Removal and purge
# then leave none of the package's files and no file named after it.
#
#   chroot-upgrade-test.sh BUILD_DIR SOURCE_DIR [MIRROR]
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
mirror=${3:-http://deb.debian.org/debian}
scratch=$(mktemp -d /var/tmp/arrange-chroot.XXXXXX)
root="$scratch/root"
export GNUPGHOME="$scratch/gnupg"

cleanup() {
  for mount in srv/repo dev/pts dev proc; do
    mountpoint -q "$root/$mount" 2>/dev/null && umount -l "$root/$mount"
  done
  gpgconf --kill gpg-agent >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

step() {
  echo "== $*"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

in_root() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

# The start-up folder and the profile as they stand: path, mode, owner, time and SHA-256 of each file.
workspace_state() {
  in_root sh -c 'find /srv/payments /root/.config/Dolmant -type f | sort | while read -r f; do
                   echo "$(stat -c "%n %a %U %Y" "$f") $(sha256sum <"$f" | cut -c1-64)"; done'
}

# Every file of the root outside the package manager's own state, caches and logs.
root_files() {
  in_root find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /var/lib/apt \
    -o -path /var/cache -o -path /var/lib/dpkg -o -path /var/log -o -path /srv/repo \) -prune -o -print | sort
}

programs_answer() {
  local program
  for program in arrange arrange-check arrange-bic-import; do
    in_root "$program" --version || fail "$program --version did not answer"
  done
}

installed_versions() {
  in_root dpkg-query -W -f '${Package} ${Version}\n' arrange arrange-dbgsym
}

revision=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_RELEASE "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[[ "$revision" =~ ^[0-9]+$ ]] || fail "the build's package revision is not a number: $revision"
next=$((revision + 1))

step "packages of revision $revision (this build) and $next (the same tree in $build/revision-next)"
(cd "$build" && cpack -G DEB -B "$scratch/first" >"$scratch/cpack.log" 2>&1) \
  || { cat "$scratch/cpack.log"; fail "cpack could not build revision $revision"; }
cmake -S "$source" -B "$build/revision-next" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARRANGE_BUILD_TESTS=OFF \
      -DARRANGE_PACKAGE_REVISION="$next" >/dev/null
cmake --build "$build/revision-next" -j"${JOBS:-2}" >"$scratch/next-build.log" 2>&1 \
  || { tail -n 30 "$scratch/next-build.log"; fail "the build of revision $next failed"; }
(cd "$build/revision-next" && cpack -G DEB -B "$scratch/next" >"$scratch/cpack.log" 2>&1) \
  || { cat "$scratch/cpack.log"; fail "cpack could not build revision $next"; }
ls "$scratch/first" "$scratch/next" | grep -E '\.d?deb$'

step "the repository, signed by a key made for this test"
mkdir -m 700 "$GNUPGHOME"
gpg --batch --passphrase '' --quick-gen-key "Arrange upgrade test <upgrade-test@example.invalid>" ed25519 sign never 2>/dev/null
key=$(gpg --batch --with-colons --list-secret-keys | awk -F: '/^fpr/ { print $10; exit }')
"$source/packaging/make-repo.sh" "$scratch/repo" "$key" "$scratch"/first/*.deb "$scratch"/first/*.ddeb

step "a minimal Debian 12 root from $mirror"
mmdebstrap --variant=apt --quiet bookworm "$root" "$mirror"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mkdir -p "$root/srv/repo"
mount --bind -o ro "$scratch/repo" "$root/srv/repo"
cp "$scratch/repo/arrange-archive-keyring.gpg" "$root/usr/share/keyrings/"
echo "deb [signed-by=/usr/share/keyrings/arrange-archive-keyring.gpg] file:/srv/repo bookworm main" \
  >"$root/etc/apt/sources.list.d/arrange.list"

step "a start-up folder and the operator's profile"
mkdir -p "$root/srv/payments" "$root/root/.config/Dolmant"
cp -r "$source/examples/workspace" "$root/srv/payments/today"
printf '2026-12-14T09:12:03\toperator\t0412.out\t0412.ban\t3\t1\t3\t1500.00\t%064d\n' 0 \
  >"$root/srv/payments/today/arrange-journal.log"
printf '[General]\nLastNumDocs=3\n' >"$root/root/.config/Dolmant/arrange.conf"
before_files=$(root_files)
before_workspace=$(workspace_state)

step "install revision $revision from the repository, without recommends"
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends arrange arrange-dbgsym >"$scratch/install.log" 2>&1 \
  || { tail -n 30 "$scratch/install.log"; fail "apt-get install failed"; }
echo "$(grep -c '^Setting up' "$scratch/install.log") packages set up"
installed_versions
[ "$(in_root dpkg-query -W -f '${Version}' arrange)" = "1.0-$revision" ] || fail "arrange 1.0-$revision is not installed"
programs_answer
check_status=0
in_root sh -c 'cd /srv/payments/today && arrange-check 0412.out >/dev/null' || check_status=$?
[ "$check_status" -le 1 ] || fail "arrange-check could not check the payment file (status $check_status)"
package_files=$(in_root dpkg -L arrange arrange-dbgsym)

step "publish revision $next and upgrade"
"$source/packaging/make-repo.sh" "$scratch/repo" "$key" "$scratch"/next/*.deb "$scratch"/next/*.ddeb
in_root apt-get update -qq
in_root apt-get upgrade -y 2>&1 | grep -E '^(The following|  arrange|[0-9]+ upgraded)' || true
installed_versions
[ "$(in_root dpkg-query -W -f '${Version}' arrange)" = "1.0-$next" ] || fail "the upgrade did not bring arrange 1.0-$next"
[ "$(in_root dpkg-query -W -f '${Version}' arrange-dbgsym)" = "1.0-$next" ] || fail "the upgrade did not bring arrange-dbgsym 1.0-$next"
[ "$(workspace_state)" = "$before_workspace" ] || fail "the upgrade changed the start-up folder or the profile"
echo "start-up folder and profile untouched: $(wc -l <<<"$before_workspace") files"
programs_answer

step "remove and purge"
in_root apt-get purge -y -qq --autoremove arrange arrange-dbgsym >"$scratch/purge.log" 2>&1 \
  || { tail -n 30 "$scratch/purge.log"; fail "apt-get purge failed"; }
echo "$(grep -c '^Purging configuration\|^Removing' "$scratch/purge.log") removals and purges"
status=$(in_root dpkg-query -W -f '${db:Status-Status}' arrange 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "dpkg still knows arrange: $status"
left=0
while read -r path; do
  [ -n "$path" ] && [ ! -d "$root$path" ] && [ -e "$root$path" ] && { echo "left: $path"; left=1; }
done <<<"$package_files"
[ "$left" -eq 0 ] || fail "files of the package are left after the purge"
new_files=$(comm -13 <(echo "$before_files") <(root_files))
if grep -i arrange <<<"$new_files"; then
  fail "files named after the package are left after the purge"
fi
echo "files in the root after the purge that were not there before the install: $(grep -c . <<<"$new_files" || true)"
sed 's/^/  /' <<<"$new_files"
[ "$(workspace_state)" = "$before_workspace" ] || fail "the purge changed the start-up folder or the profile"
echo "PASS: installed 1.0-$revision, upgraded to 1.0-$next through the signed repository, purged; the start-up folder untouched"
