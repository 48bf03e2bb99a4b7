#!/usr/bin/env bash
# Installs the Debian packages that build, test and run Harrowmere. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache googletest libgtest-dev libgmock-dev libbenchmark-dev clang
  libglib2.0-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev zlib1g-dev libminizip-dev
  libcairo2-dev libpango1.0-dev fonts-dejavu-core fonts-liberation2 libpng-dev libjpeg62-turbo-dev libgif-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev duktape-dev libcpp-httplib-dev libsdl2-dev libx11-dev libicu-dev libgeographiclib-dev libgumbo-dev
  libgeoclue-2-dev dbus-daemon
  xvfb xdotool x11-apps xclip
  libwebkit2gtk-4.1-dev libegl1 libegl-mesa0 libgl1-mesa-dri xauth bubblewrap
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${packages[@]}"
