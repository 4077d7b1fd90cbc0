#!/usr/bin/env bash
# Makes docs/screenshot.png: the main window with a picture loaded, on a virtual X
# server (xvfb-run), with fresh settings, in Japanese. Run it again after the window changes.
#   scripts/screenshot.sh [OUT.png]
# Builds the program first; needs xdotool and ImageMagick's import (installed when missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/screenshot.png}")
cd "$root"
mkdir -p "$(dirname "$out")"
scripts/install-deps.sh
for p in xdotool:xdotool imagemagick:import; do
  if ! command -v "${p#*:}" >/dev/null; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -qq --no-install-recommends "${p%%:*}" >/dev/null
  fi
done
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -- bannercut

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of the program in a folder of its own starts with no settings file. The
# launcher finds the program where the build put it, relative to itself.
mkdir -p "$work/app" "$work/libexec/bannercut"
cp build/app/bannercut "$work/app/"
cp build/libexec/bannercut/bannercut "$work/libexec/bannercut/"
# The picture: a landscape drawn as SVG.
cat > "$work/picture.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="1400" height="900">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#3d7fd6"/><stop offset="1" stop-color="#cfe6fb"/>
    </linearGradient>
  </defs>
  <rect width="1400" height="900" fill="url(#sky)"/>
  <circle cx="1080" cy="170" r="70" fill="#ffe9a0"/>
  <path d="M0 560 L260 300 L420 450 L640 210 L900 480 L1100 330 L1400 540 L1400 900 L0 900 Z" fill="#6f8fa8"/>
  <path d="M560 275 L640 210 L720 290 L680 280 L640 300 L600 285 Z" fill="#ffffff"/>
  <path d="M0 650 Q350 520 700 640 T1400 610 L1400 900 L0 900 Z" fill="#4f9a4f"/>
  <path d="M0 760 Q400 690 800 770 T1400 740 L1400 900 L0 900 Z" fill="#3a7d3a"/>
</svg>
SVG
# A JPEG, as a photo would be (other formats ask before they open).
rsvg-convert -w 1000 -o "$work/picture.png" "$work/picture.svg"
convert "$work/picture.png" -quality 92 "$work/picture.jpg"

# The window shows the whole picture; the frame is dragged from its place at the top
# left over the peak and the sun.
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -e
  LANGUAGE= LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 QT_QPA_PLATFORM=xcb "$1/app/bannercut" "$1/picture.jpg" &
  pid=$!
  win=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
  xdotool windowmove --sync "$win" 0 0 windowsize --sync "$win" 1240 740
  sleep 1
  xdotool mousemove --window "$win" 340 140 mousedown 1 \
    mousemove --window "$win" 450 180 mousemove --window "$win" 560 215 mouseup 1
  sleep 1
  import -window "$win" "$2"
  kill "$pid"
' _ "$work" "$out"
echo "wrote $out"
