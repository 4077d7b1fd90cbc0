#!/usr/bin/env bash
# The streamed grid against the least any program can take: `bannercut --grid 20x20 --size
# 600x200` of the 6000 x 4000 bench photo (400 JPEG banners at quality 100) beside
# bench/stream/grid_limit, bare libjpeg-turbo on one thread doing the same decode and the
# same 400 encodes and writes, timed apart, with limit = max(decode, (decode + encode) /
# cores). Also the grid's two paths in the program's library (grid_paths: the picture
# loaded whole, then written, as before the streamed grid; and streamed), and the command
# and the limit writing to the disk with their files synced, against tmpfs.
# Every side runs once a round, in turn (the first side rotating), so that all share what
# the machine is doing; medians of wall and CPU time (ms) and peak memory (MiB) are printed
# as a table, with the load before and after.
#   scripts/bench-stream.sh [ROUNDS (15)]
# Builds Release in build-bench/; works in /dev/shm (tmpfs) and build-bench/stream (disk).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
[ "$rounds" -ge 11 ] || { echo "at least 11 rounds" >&2; exit 2; }
scripts/install-deps.sh --bench >/dev/null
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBANNERCUT_BENCH=ON -- \
  bannercut bannercut_program grid_limit grid_paths timed_run >/dev/null
photo=build-bench/bench-photo.jpg
[ -s "$photo" ] || scripts/make-bench-picture.sh "$photo"
photo=$PWD/$photo
bin=$PWD/build-bench
timed=$bin/bench/stream/timed_run
memory=$(mktemp -d /dev/shm/bench-stream.XXXXXX)
disk=$PWD/build-bench/stream
rm -rf "$disk"; mkdir -p "$disk"
trap 'rm -rf "$memory"' EXIT
grid=20x20 size=600x200

sides=(limit command whole streamed command-disk limit-disk)
describe() {
  case $1 in
    limit) echo "bare libjpeg-turbo, one thread, tmpfs (the limit program)" ;;
    command) echo "bannercut --grid $grid --size $size, tmpfs" ;;
    whole) echo "library, picture loaded whole then written (before), tmpfs" ;;
    streamed) echo "library, streamed grid (after), tmpfs" ;;
    command-disk) echo "bannercut --grid, disk (files synced)" ;;
    limit-disk) echo "bare libjpeg-turbo, disk, each file synced and renamed" ;;
  esac
}
run() { # SIDE: prints wall_ms cpu_ms peak_mib [decode_ms encode_ms limit_ms cores]
  local out
  case $1 in
    limit | limit-disk)
      out=$memory/limit; [ "$1" = limit-disk ] && out=$disk/limit
      rm -rf "$out"; mkdir -p "$out"
      local own; own=$(mktemp)
      local times
      times=$("$timed" sh -c "exec \"\$0\" \"\$@\" >$own" "$bin/bench/stream/grid_limit" \
        "$photo" "$out" "$grid" "$size" $([ "$1" = limit-disk ] && echo --sync))
      echo "$times $(cat "$own")"; rm -f "$own" ;;
    command | command-disk)
      out=$memory/command; [ "$1" = command-disk ] && out=$disk/command
      rm -rf "$out"
      "$timed" "$bin/app/bannercut" --grid "$grid" --size "$size" --out "$out" "$photo" ;;
    whole | streamed)
      out=$memory/$1; rm -rf "$out"
      "$timed" "$bin/bench/stream/grid_paths" "$([ "$1" = whole ] && echo whole || echo stream)" \
        "$photo" "$out" "$grid" "$size" ;;
  esac
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for side in "${sides[@]}"; do run "$side" >/dev/null; done # warm the caches once
declare -A results
for ((round = 0; round < rounds; ++round)); do
  for ((i = 0; i < ${#sides[@]}; ++i)); do
    side=${sides[$(((i + round) % ${#sides[@]}))]}
    results[$side]+="$(run "$side")"$'\n'
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

median() { # COLUMN (from 1) of a side's lines
  awk -v c="$1" 'NF { print $c }' | sort -g | awk '{ v[NR] = $1 } END {
    if (NR % 2) printf "%.1f", v[(NR + 1) / 2]; else printf "%.1f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
figure() { printf '%s' "${results[$1]}" | median "$2"; }

limit=$(figure limit 6)
limit_disk=$(figure limit-disk 6)
echo
echo "Streamed grid, $rounds alternating rounds, medians; load (1/5/15 min) before: $load_before, after: $load_after"
echo "bare libjpeg-turbo: decode $(figure limit 4) ms, encode and write $(figure limit 5) ms on one thread;" \
  "limit max(decode, (decode + encode) / $(printf '%s' "${results[limit]}" | median 7 | cut -d. -f1)) = $limit ms" \
  "(disk, synced: decode $(figure limit-disk 4), encode and write $(figure limit-disk 5), limit $limit_disk ms)"
echo
echo "| Side | wall ms | CPU ms | peak MiB | wall / limit |"
echo "|---|---|---|---|---|"
for side in "${sides[@]}"; do
  reference=$limit
  [[ $side == *-disk ]] && reference=$limit_disk
  wall=$(figure "$side" 1)
  printf '| %s | %s | %s | %s | %s |\n' "$(describe "$side")" "$wall" "$(figure "$side" 2)" \
    "$(figure "$side" 3)" "$(awk -v w="$wall" -v l="$reference" 'BEGIN { printf "%.2f", w / l }')"
done
command_wall=$(figure command 1)
disk_wall=$(figure command-disk 1)
echo
echo "The syncs: bannercut on disk $disk_wall ms against $command_wall ms on tmpfs," \
  "$(awk -v d="$disk_wall" -v m="$command_wall" 'BEGIN { printf "%.0f", (d - m) * 100 / d }') % of its wall on disk."
