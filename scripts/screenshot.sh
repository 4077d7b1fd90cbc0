#!/usr/bin/env bash
# Makes docs/screenshot.png: the main window with a picture loaded, on a virtual X
# server (xvfb-run), with fresh settings. Run it again after the window changes.
#   scripts/screenshot.sh [OUT.png]
# Builds the program first; needs xdotool and ImageMagick's import (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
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
# A copy of the program in a folder of its own starts with no settings file.
cp build/app/bannercut "$work/"
# The picture: a landscape drawn as SVG, rendered to PNG.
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
rsvg-convert -o "$work/picture.png" "$work/picture.svg"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -e
  QT_QPA_PLATFORM=xcb "$1/bannercut" "$1/picture.png" &
  pid=$!
  win=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
  xdotool windowsize --sync "$win" 900 560
  sleep 2
  import -window "$win" "$2"
  kill "$pid"
' _ "$work" "$PWD/$out"
echo "wrote $out"
