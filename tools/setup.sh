#!/usr/bin/env bash
# Installs every Debian package Tellmar needs to build, run and test.
# Idempotent: touches apt only when something is missing. Safe as root on a
# fresh machine with no display; uses sudo when not root.
#
#   tools/setup.sh [fuzz]      (fuzz: also clang with libFuzzer, for tools/fuzz.sh)
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config mold ccache
  # libraries
  libxml2-dev libxslt1-dev libtidy-dev libcrypto++-dev libcurl4-openssl-dev
  libmagick++-dev libpango1.0-dev libcairo2-dev libfreetype-dev libpng-dev
  libjpeg62-turbo-dev libgif-dev duktape-dev libglib2.0-dev
  libwxgtk3.2-dev libwxgtk-webview3.2-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth dbus dbus-x11 libx11-dev imagemagick fonts-dejavu-core xdotool openbox x11-utils
  python3 python3-pyftpdlib curl openssl
  xsltproc libxml2-utils libwbxml2-utils source-highlight
  # the format of changed lines (tools/test.sh)
  clang-format
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
