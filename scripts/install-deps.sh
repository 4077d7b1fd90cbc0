#!/usr/bin/env bash
# Installs what the build, the program and the tests need on Debian 12.
# Runs apt-get update only when something is missing, so a second call is quick.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n
  qt6-image-formats-plugins qt6-svg-dev qt6-l10n-tools qt6-tools-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs libwebp-dev zlib1g-dev
  libheif-dev libavif-dev libheif-examples libavif-bin
  colord-data liblcms2-utils libimage-exiftool-perl
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file librsvg2-bin
  fonts-noto-cjk
  xvfb xauth
)
if [ "${1:-}" = "--bench" ]; then  # the benchmarks compare with ImageMagick, cwebp and libvips
  packages+=(imagemagick libmagick++-6.q16-dev webp libvips-dev libvips-tools)
  # The photos of the attention place's labelled set (bench/attention/photos.tsv).
  packages+=(plasma-workspace-wallpapers mate-backgrounds python3-skimage opencv-doc
    python-matplotlib-data)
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
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
