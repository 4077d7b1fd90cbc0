#!/usr/bin/env bash
# Many pictures from the command line: `bannercut --grid 2x2 --size 1500x500` over copies
# of the bench photo (6000 x 4000), timed four ways, taking turns round after round:
#   batch       one command given every picture
#   single      the one-picture command once per picture
#   im-serial   ImageMagick cutting the same four banners of each picture (quality 100,
#               4:2:0, at the places the program cuts them), one picture after another
#   im-parallel the same with one ImageMagick process per core
# Prints the medians of wall and CPU (user + system) seconds, and the ratios to batch.
#   bench/batch-cli.sh [RUNS (15)] [PICTURES (20)]
# Builds the Release program in build-bench/ and works in build-bench/batch-cli/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
count=${2:-20}
scripts/install-deps.sh --bench
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- bannercut >/dev/null
photo=build-bench/bench-photo.jpg
[ -s "$photo" ] || scripts/make-bench-picture.sh "$photo"

work=$PWD/build-bench/batch-cli
rm -rf "$work"
mkdir -p "$work/in" "$work/times"
pictures=()
for i in $(seq -w 1 "$count"); do
  cp "$photo" "$work/in/photo$i.jpg"
  pictures+=("$work/in/photo$i.jpg")
done
bannercut=$PWD/build-bench/app/bannercut
# Debian's ImageMagick 6 binary itself, whatever else is called convert on PATH.
im=$(command -v convert-im6.q16 || command -v convert)

# The program's grid: every column but the first starts one pixel left of its multiple of
# the step, (picture - banner) / (columns - 1) truncated; rows likewise.
bw=1500 bh=500
read -r pw ph < <(identify -format '%w %h\n' "$photo")
crops=()
for row in 0 1; do
  for col in 0 1; do
    x=$((col * (pw - bw))); y=$((row * (ph - bh)))
    [ "$col" -gt 0 ] && x=$((x - 1))
    [ "$row" -gt 0 ] && y=$((y - 1))
    crops+=("${bw}x${bh}+${x}+${y}")
  done
done
im_one() { # PICTURE FOLDER
  local base args=() n=1
  base=$(basename "$1" .jpg)
  for crop in "${crops[@]}"; do
    args+=('(' +clone -crop "$crop" +repage -write "$2/${base}_$n.jpg" +delete ')')
    n=$((n + 1))
  done
  "$im" "$1" -quality 100 -sampling-factor 2x2 "${args[@]}" null:
}
# For xargs's shells; the paths hold no blanks.
export -f im_one
export im crops_text="${crops[*]}"

run() { # VARIANT FOLDER
  case $1 in
    batch) "$bannercut" --grid 2x2 --size ${bw}x${bh} --out "$2" "${pictures[@]}" ;;
    single) for p in "${pictures[@]}"; do
        "$bannercut" --grid 2x2 --size ${bw}x${bh} --out "$2" "$p"
      done ;;
    im-serial) for p in "${pictures[@]}"; do im_one "$p" "$2"; done ;;
    im-parallel) printf '%s\0' "${pictures[@]}" |
        xargs -0 -P "$(nproc)" -I{} bash -c 'crops=($crops_text); im_one "$1" "$2"' _ {} "$2" ;;
  esac
}

variants=(batch single im-serial im-parallel)
TIMEFORMAT='%R %U %S' # the time keyword counts the CPU of the processes it waits for
for ((r = 0; r < runs; r++)); do
  for ((k = 0; k < ${#variants[@]}; k++)); do
    v=${variants[$(((r + k) % ${#variants[@]}))]}
    out=$work/out-$v
    rm -rf "$out"
    mkdir -p "$out"
    sync
    { time run "$v" "$out" 2>"$work/stderr"; } 2>>"$work/times/$v"
    files=$(find "$out" -name '*.jpg' | wc -l)
    [ "$files" -eq $((count * 4)) ] || { echo "$v wrote $files files, not $((count * 4))" >&2; exit 1; }
  done
done

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
declare -A wall cpu
for v in "${variants[@]}"; do
  wall[$v]=$(awk '{ print $1 }' "$work/times/$v" | median)
  cpu[$v]=$(awk '{ print $2 + $3 }' "$work/times/$v" | median)
done
echo
echo "=== $count pictures of ${pw} x ${ph}, grid 2x2 of ${bw} x ${bh}; medians of $runs runs, $(nproc) cores ==="
for v in "${variants[@]}"; do
  awk -v v="$v" -v w="${wall[$v]}" -v c="${cpu[$v]}" -v bw="${wall[batch]}" -v bc="${cpu[batch]}" \
    'BEGIN { printf "%-12s wall %6.2f s  CPU %6.2f s   (x%.2f wall, x%.2f CPU of batch)\n", v, w, c, w / bw, c / bc }'
done
