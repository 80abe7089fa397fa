#!/usr/bin/env bash
# Installs every Debian package that building, running and testing ridadu8r8 needs.
# Quick when everything is already there; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev qt6-qpa-plugins libgl-dev
  clang-format clang libclang-rt-14-dev
  dpkg-dev desktop-file-utils appstream groff-base systemd
  xvfb xdotool imagemagick
  fonts-wqy-microhei
  edid-decode
  mosquitto mosquitto-clients libmosquitto-dev
  openssl
  libudev-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
