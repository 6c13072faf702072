#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need (scdoc makes the manual
# pages; man-db, lintian, desktop-file-utils and appstream check them and the package; zip, unzip
# and jq run the manual pages' examples; gdb reads the debug symbols; gpg and apt-utils sign and
# index the test's apt repository), and the Russian locale in which the window tests read system
# reasons; does nothing when all are there.
set -euo pipefail
packages=(cmake make g++ pkg-config qt6-base-dev qt6-translations-l10n libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libxml2-dev libxml2-utils libabsl-dev xvfb xauth
          clang libclang-rt-14-dev dpkg-dev libssl-dev
          xdotool imagemagick poppler-utils
          scdoc man-db lintian desktop-file-utils appstream binutils locales
          zip unzip jq gdb gpg apt-utils)
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\?8'; then
  echo "Generating the locale ru_RU.UTF-8"
  $sudo_cmd sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $sudo_cmd tee -a /etc/locale.gen >/dev/null
  $sudo_cmd locale-gen >/dev/null
fi
