#!/usr/bin/env bash
# Publishes Debian packages in an apt repository signed with a gpg key. The packages join those
# published before in pool/main, each named by its package, version and architecture (a
# debug-symbol .ddeb as the .deb it is), the indexes of the suite are made again, and the Release file is signed inline (InRelease) and detached
# (Release.gpg). The key's public part goes beside them as arrange-archive-keyring.gpg, the file
# that a workstation's "signed-by" names.
#
#   make-repo.sh REPO_DIR KEY PACKAGE...
#
# KEY is a key id, fingerprint or user id of gpg's keyring (GNUPGHOME chooses the keyring);
# REPO_ORIGIN and REPO_SUITE (Arrange and bookworm unless set) name the repository in Release.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: make-repo.sh REPO_DIR KEY PACKAGE..." >&2; exit 2; }
repo=$(mkdir -p "$1" && cd "$1" && pwd)
key=$2
shift 2
origin=${REPO_ORIGIN:-Arrange}
suite=${REPO_SUITE:-bookworm}
if [ -z "$key" ]; then
  echo "make-repo.sh: no signing key: give the key of the repository (make repo REPO_KEY=...)" >&2
  exit 2
fi
gpg --batch --no-auto-check-trustdb --list-secret-keys "$key" >/dev/null 2>&1 \
  || { echo "make-repo.sh: gpg has no secret key $key (GNUPGHOME=${GNUPGHOME:-~/.gnupg})" >&2; exit 2; }

mkdir -p "$repo/pool/main"
for package in "$@"; do
  version=$(dpkg-deb -f "$package" Version)
  cp "$package" "$repo/pool/main/$(dpkg-deb -f "$package" Package)_${version#*:}_$(dpkg-deb -f "$package" Architecture).deb"
done

cd "$repo"
architectures=$(for package in pool/main/*.deb; do dpkg-deb -f "$package" Architecture; done | sort -u | tr '\n' ' ')
for arch in $architectures; do
  mkdir -p "dists/$suite/main/binary-$arch"
  apt-ftparchive --arch "$arch" packages pool/main >"dists/$suite/main/binary-$arch/Packages"
  gzip -9nkf "dists/$suite/main/binary-$arch/Packages"
done
# The Release file lists the indexes, never an earlier Release or its signatures.
rm -f "dists/$suite/Release" "dists/$suite/InRelease" "dists/$suite/Release.gpg"
apt-ftparchive -o APT::FTPArchive::Release::Origin="$origin" -o APT::FTPArchive::Release::Label="$origin" \
  -o APT::FTPArchive::Release::Suite="$suite" -o APT::FTPArchive::Release::Codename="$suite" \
  -o APT::FTPArchive::Release::Architectures="${architectures% }" \
  -o APT::FTPArchive::Release::Components=main release "dists/$suite" >Release.new
mv Release.new "dists/$suite/Release"
gpg --batch --yes --no-auto-check-trustdb --local-user "$key" --clearsign -o "dists/$suite/InRelease" "dists/$suite/Release"
gpg --batch --yes --no-auto-check-trustdb --local-user "$key" --armor --detach-sign -o "dists/$suite/Release.gpg" "dists/$suite/Release"
gpg --batch --yes --no-auto-check-trustdb --export "$key" >arrange-archive-keyring.gpg
echo "published in $repo (suite $suite, signed by $key): $(ls pool/main | tr '\n' ' ')"
