#!/usr/bin/env bash
# What a cut costs when its region is far larger than the picture or lies beyond it, and
# what --place centre costs on a large JPEG, from the command line (one process each):
#   outside   --cut -2147483648,0 --from 46000x11000 --size 2x2 on the 6000 x 4000 photo
#   straddle  --cut -45000,-3000 --from 46000x11000 --size 460x110 on the same photo
#   centre    --place centre --from 3000x1000 --size 1500x500 on a 20000 x 20000 JPEG
#   cut       --cut 8500,9500 --from 3000x1000 --size 1500x500 on it: the same region
# Each runs RUNS times (15 unless given), the cases taking turns; with a second program
# (OTHER=path, e.g. an older build) both run in turn in every round; PROGRAM=path times
# that build instead of the Release one. Prints the medians
# of wall and CPU (user + system) seconds and of the peak resident memory (MiB), from
# /usr/bin/time -v.
#   bench/cut-regions.sh [RUNS]
# Builds the Release program in build-bench/ and works in build-bench/cut-regions/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
# PROGRAM=path times another build of the program (the Release one of build-bench unless given).
if [ -z "${PROGRAM:-}" ]; then
  scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bannercut_program >/dev/null
  PROGRAM=$PWD/build-bench/libexec/bannercut/bannercut
fi
work=$PWD/build-bench/cut-regions
mkdir -p "$work/times"
photo=build-bench/bench-photo.jpg
[ -s "$photo" ] || scripts/make-bench-picture.sh "$photo"
# A large picture made without holding it whole: a diagonal ramp with a little noise,
# streamed row by row into cjpeg.
large=$work/large-20000.jpg
[ -s "$large" ] || python3 - <<'PY' | cjpeg -quality 90 >"$large"
import os, sys
w = h = 20000
out = sys.stdout.buffer
out.write(b"P6\n%d %d\n255\n" % (w, h))
mask = bytes(b & 0x07 for b in range(256))
noise = [int.from_bytes(os.urandom(3 * w).translate(mask), "big") for _ in range(7)]
ramp = bytes((i // 3 * 255 // (w + h)) & 0xFF for i in range(3 * (w + h)))
for y in range(h):
    base = int.from_bytes(ramp[3 * y: 3 * y + 3 * w], "big")
    out.write((base ^ noise[y % 7]).to_bytes(3 * w, "big"))
PY
programs=("$PROGRAM")
[ -n "${OTHER:-}" ] && programs+=("$OTHER")
declare -A lines=(
  [outside]="--cut -2147483648,0 --from 46000x11000 --size 2x2 $PWD/$photo"
  [straddle]="--cut -45000,-3000 --from 46000x11000 --size 460x110 $PWD/$photo"
  [centre]="--place centre --from 3000x1000 --size 1500x500 $large"
  [cut]="--cut 8500,9500 --from 3000x1000 --size 1500x500 $large"
)
rm -f "$work"/times/*
for round in $(seq 1 "$runs"); do
  for name in outside straddle centre cut; do
    for p in "${!programs[@]}"; do
      # shellcheck disable=SC2086
      /usr/bin/time -v -o "$work/times/$name-$p-$round" "${programs[$p]}" ${lines[$name]} \
        --out "$work/out-$name.png" >/dev/null 2>>"$work/errors.log"
    done
  done
done
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for name in outside straddle centre cut; do
  for p in "${!programs[@]}"; do
    files=("$work"/times/$name-$p-*)
    wall=$(for f in "${files[@]}"; do awk -F': ' '/Elapsed/ {n=split($2,t,":"); s=0; for(i=1;i<=n;i++) s=s*60+t[i]; print s}' "$f"; done | median)
    cpu=$(for f in "${files[@]}"; do awk -F': ' '/User time/ {u=$2} /System time/ {s=$2} END {print u+s}' "$f"; done | median)
    peak=$(for f in "${files[@]}"; do awk -F': ' '/Maximum resident/ {print $2/1024}' "$f"; done | median)
    printf '%-9s %-60s wall %7.3f s  cpu %7.3f s  peak %8.1f MiB\n' "$name" "${programs[$p]}" "$wall" "$cpu" "$peak"
  done
done
