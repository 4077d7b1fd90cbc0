#!/usr/bin/env bash
# Checks an installed tree: check_installed.sh install VERSION BUILD-DIR | package VERSION SOURCE-DIR PACKAGE-BUILD-DIR
#   install: cmake --install of BUILD-DIR into a scratch prefix;
#   package: the Debian package from scripts/package.sh, unpacked with dpkg -x.
# Then: the expected files are there (and nothing unexpected), the desktop entry and
# the AppStream file pass their validators, the icons have their sizes, and the
# program started by an ordinary user from a folder it cannot write keeps its
# settings in that user's ~/.config/bannercut/.
set -euo pipefail
mode=$1
expected_version=$2
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
id=io.github.sorakumo.BannerCut

if [ "$mode" = install ]; then
  cmake --install "$2" --prefix "$scratch/root" >/dev/null
  root=$scratch/root
else
  deb=$("$2"/scripts/package.sh "$3" | tail -1)
  dpkg-deb --field "$deb" Package Version Depends Recommends
  dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' ||
    { echo "Depends lacks the Qt libraries"; exit 1; }
  # HEIC, HEIF and AVIF: libheif (with Debian's HEVC and AV1 decoders) and libavif.
  dpkg-deb --field "$deb" Depends | grep -q 'libheif1' && dpkg-deb --field "$deb" Depends | grep -q 'libavif15' ||
    { echo "Depends lacks libheif or libavif"; exit 1; }
  dpkg-deb --field "$deb" Recommends | grep -q 'qt6-translations-l10n.*fonts-noto-cjk' ||
    { echo "Recommends lacks the translations or the fonts"; exit 1; }
  dpkg -x "$deb" "$scratch/root"
  root=$scratch/root/usr
fi

expected="bin/bannercut
libexec/bannercut/bannercut
share/applications/$id.desktop
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/16x16/apps/$id.png
share/icons/hicolor/256x256/apps/$id.png
share/icons/hicolor/32x32/apps/$id.png
share/icons/hicolor/48x48/apps/$id.png
share/icons/hicolor/64x64/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/metainfo/$id.metainfo.xml"
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$(echo "$expected" | LC_ALL=C sort)" ]; then
  echo "installed files differ:"; diff <(echo "$expected" | LC_ALL=C sort) <(echo "$actual"); exit 1
fi

desktop-file-validate "$root/share/applications/$id.desktop"
grep -qx 'Exec=bannercut %f' "$root/share/applications/$id.desktop"
# "Open with" for every format the program reads, the phones' and browsers' too.
for type in image/jpeg image/png image/webp image/heic image/heif image/avif; do
  grep -q "^MimeType=.*$type;" "$root/share/applications/$id.desktop" &&
    grep -q "<mediatype>$type</mediatype>" "$root/share/metainfo/$id.metainfo.xml" ||
    { echo "$type is not offered"; exit 1; }
done
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"
for size in 16 32 48 64 128 256; do
  file "$root/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size" ||
    { echo "icon ${size}x${size} has the wrong size"; exit 1; }
done


# The installed program runs (no display needed for the version): the launcher finds
# the program in libexec.
version=$(env -i PATH=/usr/bin:/bin "$root/bin/bannercut" --version)
[ "$version" = "BannerCut $expected_version (ver.20100501)" ] || { echo "--version printed: $version"; exit 1; }

# An ordinary user cannot write the program's folder, so the settings go to the
# user's config folder, made at start.
if [ "$(id -u)" -eq 0 ]; then
  home=$scratch/home
  mkdir -p "$home" && chown 65534:65534 "$home"
  timeout 5 setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "$root/bin/bannercut" || true
  [ -d "$home/.config/bannercut" ] || { echo "no settings folder in ~/.config"; exit 1; }
  [ ! -e "$root/bin/bannercut.ini" ] && [ ! -e "$root/libexec/bannercut/bannercut.ini" ] ||
    { echo "settings beside the installed program"; exit 1; }
fi
echo "installed tree checked"
