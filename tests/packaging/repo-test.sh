#!/usr/bin/env bash
# The signed apt repository that packaging/make-repo.sh makes, read as a workstation reads it:
# with a key made for this test, apt (with a state of its own, not the system's) takes the
# repository with "signed-by" that key and offers arrange and arrange-dbgsym from it; once a
# later revision is published beside the first, apt offers that one; the same repository with
# another key in "signed-by" is refused.
#
#   repo-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'gpgconf --kill gpg-agent >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
export GNUPGHOME="$scratch/gnupg"

# shellcheck source=package-lib.sh
. "$(dirname "$0")/package-lib.sh"

# A signing key without a passphrase in the scratch keyring; prints its fingerprint.
new_key() {
  gpg --batch --passphrase '' --quick-gen-key "$1" ed25519 sign never 2>/dev/null
  gpg --batch --with-colons --list-secret-keys "$1" | awk -F: '/^fpr/ { print $10; exit }'
}

# apt's answer about the repository as a workstation with KEYRING in signed-by sees it: the
# update's output, then the policy of both packages.
apt_sees() {
  local state="$scratch/apt-$(basename "$1")"
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
  echo "deb [signed-by=$1] file:$scratch/repo bookworm main" >"$state/sources.list"
  local options=(-o Dir::Etc::SourceList="$state/sources.list" -o Dir::Etc::SourceParts=/nonexistent
                 -o Dir::State::Lists="$state/lists" -o Dir::Cache="$state/cache" -o Debug::NoLocking=true
                 -o APT::Sandbox::User=root)
  apt-get "${options[@]}" update 2>&1 || true
  apt-cache "${options[@]}" policy arrange arrange-dbgsym 2>&1
}

mkdir -m 700 "$GNUPGHOME"
key=$(new_key "Arrange test repository <repo-test@example.invalid>")
other=$(new_key "Another key <other@example.invalid>")
build_package "$build" "$scratch/out"
version=$(dpkg-deb -f "$scratch"/out/*.deb Version)

"$source/packaging/make-repo.sh" "$scratch/repo" "$key" "$scratch"/out/*.deb "$scratch"/out/*.ddeb >/dev/null
keyring="$scratch/repo/arrange-archive-keyring.gpg"
gpgv --keyring "$keyring" "$scratch/repo/dists/bookworm/InRelease" 2>/dev/null \
  || fail "InRelease is not signed by the repository's key"
grep -qx "Origin: Arrange" "$scratch/repo/dists/bookworm/Release" || fail "Release does not name the origin Arrange"

seen=$(apt_sees "$keyring")
for package in arrange arrange-dbgsym; do
  grep -A2 "^$package:" <<<"$seen" | grep -qx "  Candidate: $version" \
    || fail "apt does not offer $package $version from the repository: $seen"
done

# A later revision: the same package with its version raised, published beside the first.
dpkg-deb -R "$scratch"/out/*.deb "$scratch/next"
sed -i "s/^Version: .*/Version: ${version%-*}-99/" "$scratch/next/DEBIAN/control"
dpkg-deb -b "$scratch/next" "$scratch/arrange_next.deb" >/dev/null
"$source/packaging/make-repo.sh" "$scratch/repo" "$key" "$scratch/arrange_next.deb" >/dev/null
seen=$(apt_sees "$keyring")
grep -A2 "^arrange:" <<<"$seen" | grep -qx "  Candidate: ${version%-*}-99" \
  || fail "apt does not offer the later revision: $seen"
grep -q " $version " <<<"$seen" || fail "the first revision left the repository: $seen"

gpg --batch --export "$other" >"$scratch/other.gpg"
seen=$(apt_sees "$scratch/other.gpg")
grep -q "NO_PUBKEY\|not signed\|couldn't be verified" <<<"$seen" && ! grep -q "Candidate: ${version%-*}" <<<"$seen" \
  || fail "apt took the repository under another key: $seen"
echo "repository signed by a test key: apt offers arrange $version and arrange-dbgsym, then ${version%-*}-99; refused under another key"
