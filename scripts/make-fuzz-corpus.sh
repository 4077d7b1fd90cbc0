#!/usr/bin/env bash
# Makes the fuzz targets' inputs: small valid files of every kind each target
# reads (fuzz/corpus/TARGET) and the hostile files that once crashed, hung or
# exhausted memory (fuzz/regressions/TARGET). A regression input whose fault is
# still open lives in fuzz/pending/TARGET instead, which the test run leaves out;
# the script keeps it there. Needs ImageMagick (scripts/install-deps.sh --bench)
# and libjpeg-turbo-progs. The output is deterministic and is checked in.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }
export MAGICK_TIME_LIMIT=60

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# --- byte helpers -------------------------------------------------------------------
bytes() {
  local out="" hex b
  for b in "$@"; do printf -v hex '\\x%02x' $((b & 255)); out+=$hex; done
  printf "$out"
}
# repeat N FILE: the file's bytes N times over
repeat() {
  local n=$1 part="$tmp/repeat.part" all="$tmp/repeat.all"
  cp "$2" "$part"; : >"$all"
  while [ "$n" -gt 0 ]; do
    if [ $((n & 1)) -eq 1 ]; then cat "$part" >>"$all"; fi
    n=$((n >> 1)); cat "$part" "$part" >"$part.2"; mv "$part.2" "$part"
  done
  cat "$all"
}
le16() { bytes $(($1)) $(($1 >> 8)); }
le32() { bytes $(($1)) $(($1 >> 8)) $(($1 >> 16)) $(($1 >> 24)); }
be16() { bytes $(($1 >> 8)) $(($1)); }
be32() { be16 $(($1 >> 16)); be16 $(($1)); }
zeros() { head -c "$1" /dev/zero; }

# seed TARGET NAME: stdin becomes fuzz/corpus/TARGET/NAME
seed() { mkdir -p "fuzz/corpus/$1"; cat >"fuzz/corpus/$1/$2"; }
# regression TARGET NAME: stdin becomes fuzz/regressions/TARGET/NAME, or
# fuzz/pending/TARGET/NAME while that file is there
regression() {
  local dir="fuzz/regressions/$1"
  [ -e "fuzz/pending/$1/$2" ] && dir="fuzz/pending/$1"
  mkdir -p "$dir"; cat >"$dir/$2"
}
# The probe reads the extension from the first byte of its input.
probe_selector() {
  case $1 in bmp) bytes 0 ;; jpg) bytes 1 ;; wmf) bytes 2 ;; emf) bytes 3 ;;
    gif) bytes 4 ;; png) bytes 5 ;; psd) bytes 6 ;; tif) bytes 7 ;; esac
}
probe_seed() { { probe_selector "$1"; cat; } | seed probe "$2"; }
probe_regression() { { probe_selector "$1"; cat; } | regression probe "$2"; }

rm -rf fuzz/corpus fuzz/regressions

# --- pictures made by ImageMagick ----------------------------------------------------
src="$tmp/src.png"
convert -size 13x7 gradient:red-blue -define png:exclude-chunks=date,time "$src"
img() { convert "$src" "$@"; }

# JPEG: baseline 4:2:0 and 4:4:4, progressive, grey, CMYK (Adobe), restart markers,
# arithmetic coding (refused), several scans of a sequential file.
img -strip -quality 85 -sampling-factor 2x2 "$tmp/base420.jpg"
img -strip -quality 85 -sampling-factor 1x1 "$tmp/base444.jpg"
img -strip -interlace JPEG "$tmp/progressive.jpg"
img -strip -colorspace Gray "$tmp/grey.jpg"
img -strip -colorspace CMYK "$tmp/cmyk.jpg"
jpegtran -restart 1 "$tmp/base420.jpg" >"$tmp/restart.jpg"
jpegtran -arithmetic "$tmp/base420.jpg" >"$tmp/arithmetic.jpg"
printf '0: 0 0 0 0;\n1: 0 0 0 0;\n2: 0 0 0 0;\n0: 1 63 0 0;\n1: 1 63 0 0;\n2: 1 63 0 0;\n' >"$tmp/scans"
jpegtran -scans "$tmp/scans" "$tmp/base444.jpg" >"$tmp/multiscan.jpg"
for f in base420 base444 progressive grey cmyk restart arithmetic multiscan; do
  seed jpeg "$f.jpg" <"$tmp/$f.jpg"
done
# Noise larger than a few iMCUs, so that a part of the picture is decoded with a crop
# and a skip, away from the edges, and must match the whole decode there.
convert -seed 7 -size 150x100 xc:gray +noise Random -strip -quality 50 -sampling-factor 2x2 \
  "$tmp/noise420.jpg"
jpegtran -progressive "$tmp/noise420.jpg" >"$tmp/noise-progressive.jpg"
for f in noise420 noise-progressive; do
  seed jpeg "$f.jpg" <"$tmp/$f.jpg"
done
probe_seed jpg base420.jpg <"$tmp/base420.jpg"
probe_seed jpg progressive.jpg <"$tmp/progressive.jpg"

# BMP: 1, 4, 8, 24 and 32 bits, RLE8, bit fields, the larger headers, OS/2.
img -monochrome BMP3:"$tmp/1bit.bmp"
img -colors 16 -type Palette BMP3:"$tmp/4bit.bmp"
img -colors 200 -type Palette BMP3:"$tmp/8bit.bmp"
img -colors 200 -type Palette -compress RLE BMP3:"$tmp/rle8.bmp"
img -type TrueColor BMP3:"$tmp/24bit.bmp"
img -type TrueColorAlpha -define bmp:format=bmp4 BMP:"$tmp/32bit-v4.bmp"
img -type TrueColorAlpha BMP:"$tmp/32bit-v5.bmp"
img -define bmp:subtype=RGB565 BMP:"$tmp/16bit-565.bmp"
img -type TrueColor BMP2:"$tmp/os2.bmp"
for f in 1bit 4bit 8bit rle8 24bit 32bit-v4 32bit-v5 16bit-565 os2; do
  seed bmp "$f.bmp" <"$tmp/$f.bmp"
done
# A 4 x 2 RLE4 bitmap by hand (ImageMagick does not write RLE4): runs, an
# absolute run, a jump and the end-of-bitmap.
{
  printf 'BM'; le32 $((14 + 40 + 64 + 16)); le32 0; le32 $((14 + 40 + 64))
  le32 40; le32 4; le32 2; le16 1; le16 4; le32 2; le32 16; le32 2835; le32 2835; le32 16; le32 0
  for i in $(seq 0 15); do bytes $((i * 16)) $((255 - i * 16)) $((i * 8)) 0; done
  bytes 4 0x12 0 0   # four pixels 1 2 1 2, end of line
  bytes 0 4 0x34 0x56 # absolute: 3 4 5 6
  bytes 0 1 0 0 0 0   # end of bitmap (and padding)
} | seed bmp rle4.bmp
# A top-down 24-bit bitmap (negative height in a Windows header).
{
  printf 'BM'; le32 $((54 + 16)); le32 0; le32 54
  le32 40; le32 2; le32 -2; le16 1; le16 24; le32 0; le32 16; le32 2835; le32 2835; le32 0; le32 0
  bytes 0 0 255 0 255 0 0 0  255 0 0 255 255 255 0 0
} | seed bmp top-down.bmp
probe_seed bmp 24bit.bmp <"$tmp/24bit.bmp"
probe_seed bmp os2.bmp <"$tmp/os2.bmp"
probe_seed bmp top-down.bmp <fuzz/corpus/bmp/top-down.bmp

# The other formats the probe knows.
img "$tmp/p.gif"; probe_seed gif p.gif <"$tmp/p.gif"
img -define png:exclude-chunks=date,time "$tmp/p.png"; probe_seed png p.png <"$tmp/p.png"
img "$tmp/p.psd"; probe_seed psd p.psd <"$tmp/p.psd"
img -define tiff:endian=lsb -compress None "$tmp/le.tif"; probe_seed tif le.tif <"$tmp/le.tif"
img -define tiff:endian=msb -compress None "$tmp/be.tif"; probe_seed tif be.tif <"$tmp/be.tif"
# A placeable WMF: the 22-byte header (bounding box 0 0 130 70 at 1440 units an
# inch, checksum over its first ten words), the metafile header and the end record.
{
  words=(0xCDD7 0x9AC6 0 0 0 130 70 1440 0 0)
  sum=0; for w in "${words[@]}"; do sum=$((sum ^ w)); done
  for w in "${words[@]}"; do le16 "$w"; done; le16 "$sum"
  le16 1; le16 9; le16 0x300; le32 12; le16 0; le32 3; le16 0
  le32 3; le16 0
} | probe_seed wmf p.wmf
# An EMF: the header record (bounds 0 0 12 6, frame, signature, sizes) and the end record.
{
  le32 1; le32 88; le32 0; le32 0; le32 12; le32 6
  le32 0; le32 0; le32 330; le32 170; printf ' EMF'; le32 0x10000
  le32 108; le32 2; le16 1; le16 0; le32 0; le32 0; le32 0
  le32 1920; le32 1080; le32 508; le32 286
  le32 14; le32 20; le32 0; le32 16; le32 20
} | probe_seed emf p.emf

# --- hostile pictures ----------------------------------------------------------------

# A progressive grey JPEG of W x H whose 1000 scans each cover every block at a
# bit or less: one DC scan (a 1-bit code a block) and 999 AC scans of end-of-band
# runs of 16384 blocks (a 1-bit code and 14 zero bits each).
progressive_bomb() {
  local w=$1 h=$2 blocks=$(($1 / 8 * ($2 / 8)))
  bytes 0xFF 0xD8
  bytes 0xFF 0xDB 0 67 0; for i in $(seq 64); do bytes 1; done
  bytes 0xFF 0xC2 0 11 8; be16 "$h"; be16 "$w"; bytes 1 1 0x11 0
  bytes 0xFF 0xC4 0 20 0x00 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0x00
  bytes 0xFF 0xC4 0 20 0x10 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0xE0
  bytes 0xFF 0xDA 0 8 1 1 0 0 0 0; zeros $((blocks / 8))
  { bytes 0xFF 0xDA 0 8 1 1 0 1 63 0; zeros $((blocks / 16384 * 15 / 8)); } >"$tmp/ac"
  repeat 999 "$tmp/ac"
  bytes 0xFF 0xD9
}
progressive_bomb 4096 4096 >"$tmp/bomb4096.jpg"
progressive_bomb 8192 8192 >"$tmp/bomb8192.jpg"
progressive_bomb 16384 16384 >"$tmp/bomb16384.jpg"
for n in 4096 8192; do
  regression jpeg "progressive-1000-scans-${n}.jpg" <"$tmp/bomb$n.jpg"
done
for n in 4096 8192 16384; do
  probe_regression jpg "progressive-1000-scans-${n}.jpg" <"$tmp/bomb$n.jpg"
done

# Two bytes of garbage in front of a marker: libjpeg warns and decodes; the probe refuses.
{ head -c 2 "$tmp/base420.jpg"; bytes 0x00 0x00; tail -c +3 "$tmp/base420.jpg"; } >"$tmp/extra.jpg"
regression jpeg extra-bytes-before-marker.jpg <"$tmp/extra.jpg"
probe_regression jpg extra-bytes-before-marker.jpg <"$tmp/extra.jpg"
# Every scan complete, only the end-of-image marker missing.
for f in base420 progressive; do
  size=$(stat -c %s "$tmp/$f.jpg")
  head -c $((size - 2)) "$tmp/$f.jpg" | regression jpeg "missing-eoi-$f.jpg"
done
head -c $(($(stat -c %s "$tmp/base420.jpg") - 2)) "$tmp/base420.jpg" |
  probe_regression jpg missing-eoi.jpg
# 100,000 empty comment segments in front of the frame header.
bytes 0xFF 0xFE 0 2 >"$tmp/comment"
{ bytes 0xFF 0xD8; repeat 100000 "$tmp/comment"; tail -c +3 "$tmp/base420.jpg"; } >"$tmp/comments.jpg"
regression jpeg comment-flood.jpg <"$tmp/comments.jpg"
probe_regression jpg comment-flood.jpg <"$tmp/comments.jpg"

# --- Exif blocks ------------------------------------------------------------------------
# An APP1 payload: "Exif", two zero bytes, a TIFF header in the byte order given (II or
# MM) and a first IFD of a Make entry and the orientation (0x0112, SHORT, count 1).
exif() { # order orientation [entries [ifd-offset [type [count]]]]
  local w16=le16 w32=le32
  [ "$1" = MM ] && { w16=be16; w32=be32; }
  printf 'Exif'; bytes 0 0; printf '%s' "$1"; $w16 42; $w32 "${4:-8}"
  $w16 "${3:-2}"; $w16 0x010F; $w16 2; $w32 4; printf 'CAN'; bytes 0
  $w16 0x0112; $w16 "${5:-3}"; $w32 "${6:-1}"; $w16 "$2"; $w16 0; $w32 0
}
# The payload as an APP1 segment.
app1() { # file
  local size; size=$(stat -c %s "$1")
  bytes 0xFF 0xE1; be16 $((size + 2)); cat "$1"
}
for o in 1 3 6 8; do exif II "$o" | seed exif "ii-$o"; done
for o in 2 4 5 7; do exif MM "$o" | seed exif "mm-$o"; done
exif II 6 2 4096 | regression exif ifd-past-the-end
exif MM 6 2 0 | regression exif ifd-at-the-header
exif IM 6 | regression exif bad-byte-order-mark
exif II 6 65535 | regression exif more-entries-than-held
exif MM 6 2 8 4 | regression exif orientation-a-long
exif II 6 2 8 3 4294967295 | regression exif orientation-count-huge
exif II 6 | head -c 37 | regression exif cut-in-the-orientation
# A photo turned a quarter; then one whose 20,000 Exif segments come before the frame
# header (only the first is kept).
exif MM 6 >"$tmp/exif6"
{ head -c 2 "$tmp/base420.jpg"; app1 "$tmp/exif6"; tail -c +3 "$tmp/base420.jpg"; } |
  seed jpeg exif-orientation-6.jpg
exif II 3 >"$tmp/exif3"
app1 "$tmp/exif3" >"$tmp/app1"
{ head -c 2 "$tmp/base420.jpg"; repeat 20000 "$tmp/app1"; tail -c +3 "$tmp/base420.jpg"; } |
  regression jpeg exif-flood.jpg

# RLE bitmaps that claim a huge picture and hold nothing but the end-of-bitmap.
rle_bomb() { # width height bits
  local colors=$((1 << $3))
  printf 'BM'; le32 $((54 + 4 * colors + 2)); le32 0; le32 $((54 + 4 * colors))
  le32 40; le32 "$1"; le32 "$2"; le16 1; le16 "$3"; le32 $(($3 == 8 ? 1 : 2)); le32 2
  le32 2835; le32 2835; le32 "$colors"; le32 0
  zeros $((4 * colors)); bytes 0 1
}
rle_bomb 16384 16384 4 >"$tmp/rle4.bmp"
rle_bomb 1 268435456 8 >"$tmp/rle8.bmp"
regression bmp rle4-bomb-16384x16384.bmp <"$tmp/rle4.bmp"
regression bmp rle8-bomb-1x268435456.bmp <"$tmp/rle8.bmp"
probe_regression bmp rle4-bomb-16384x16384.bmp <"$tmp/rle4.bmp"
probe_regression bmp rle8-bomb-1x268435456.bmp <"$tmp/rle8.bmp"
# An OS/2 bitmap whose height field reads -1 signed and 65535 unsigned.
{
  printf 'BM'; le32 34; le32 0; le32 26
  le32 12; le16 2; le16 0xFFFF; le16 1; le16 24
  bytes 0 0 255 0 255 0 0 0
} >"$tmp/os2neg.bmp"
regression bmp os2-negative-height.bmp <"$tmp/os2neg.bmp"
probe_regression bmp os2-negative-height.bmp <"$tmp/os2neg.bmp"

# --- settings files and string lists ---------------------------------------------------
KV=$'\t#_KWDivKeyValues_#\t'
ML=$'\t#_KWDivMultiLine_#\t'
CO=$'\t#_KWDivComponent_#\t'
block() { printf '<!--%s-->%s<!--/%s-->' "$1" "$2" "$1"; }
{
  printf 'Form1.Pos=88\t112\t763\t449\r\nKey=old%s' "$KV"
  block $'Multi\t_KWTags_\t' $'line 1\r\nline 2'
  printf '%s' "$ML"
  block $'Settings.Number\t_Props_\t' 600; printf '\r\n'
  block $'Settings.Checked\t_Props_\t' True; printf '\r\n'
  block $'Settings.Caption\t_Props_\t' $'\x83\x6f\x83\x69\x81\x5b'; printf '\r\n'
  block $'Settings.Folder\t_Props_\t' $'\t{$RunningFolder}\tsub/'; printf '\r\n'
  block $'Settings.Grid[Name]\t_Props_\t' value; printf '\r\n'
  printf '%s\r\n' "$CO"
} | seed settings worked-example.ini
printf 'Form1.Pos=1\t2\t3\t4\r\n' | seed settings keys-only.ini
printf '%s%s%s\r\n' "$KV" "$ML" "$CO" | seed settings markers-only.ini

{ bytes 0; printf 'a=1\r\nb=2\r\n\x83\x41=\x83\x42\r\n'; } | seed lightstrings lines.txt
{ bytes 1; printf '"a b",c,,"d,e",f'; } | seed lightstrings comma.txt
{ bytes 2; printf 'key\tvalue\nother\tvalue 2\rlast\x00after'; } | seed lightstrings mixed-breaks.txt

# A hundred kilobytes of line feeds with the markers at the end, and of key=value lines.
{ zeros 100000 | tr '\0' '\n'; printf '%s%s%s\r\n' "$KV" "$ML" "$CO"; } |
  regression settings line-feeds-then-markers.ini
{ for i in $(seq 10000); do printf 'key%d=value\r\n' "$i"; done; printf '%s%s%s\r\n' "$KV" "$ML" "$CO"; } |
  regression settings many-keys.ini
{ bytes 0; zeros 100000 | tr '\0' '\n'; } | regression lightstrings line-feeds.txt

du -sh fuzz/corpus fuzz/regressions
[ -d fuzz/pending ] && du -sh fuzz/pending || true
