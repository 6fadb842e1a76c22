#!/usr/bin/env bash
# Installs the Debian 12 packages the suite builds, tests and runs with.
# Idempotent: only what is missing is installed, without prompts.
set -euo pipefail

packages=(
  cmake g++ pkg-config make
  qt6-base-dev qt6-multimedia-dev qt6-image-formats-plugins qt6-svg-dev
  libmagick++-6.q16-dev imagemagick libjpeg-dev
  libsqlcipher-dev sqlcipher
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  xvfb xauth xdotool fonts-wqy-microhei
  sox libvips-tools clang-format
  qt6-translations-l10n fonts-noto-cjk
  dpkg-dev file desktop-file-utils
  libxlsxwriter-dev python3-openpyxl poppler-utils
  libqrencode-dev libcpp-httplib-dev chromium chromium-driver zbar-tools python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
