#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (folder build-fuzz/) and runs them.
#
#   scripts/fuzz.sh TARGET [SECONDS]   one target, 600 seconds unless told
#   scripts/fuzz.sh all [SECONDS]      every target in turn, 20 seconds each unless told
#
# TARGET is probe, jpeg, heif, icc, exif, bmp, settings, lightstrings, language, arguments, sizepresets or safezones. A run first executes every
# input of fuzz/regressions/TARGET once, then fuzzes from the seeds in
# fuzz/corpus/TARGET for the given time (inputs up to FUZZ_MAX_LEN bytes, 8192
# unless set). It fails on a crash, a sanitizer report, a leak, an input that takes
# too long, or more than 512 MB of memory; the input that did it is kept in
# build-fuzz/artifacts/. New inputs the fuzzer finds go to build-fuzz/found/TARGET
# (copy the interesting ones into fuzz/corpus/TARGET by hand).
#
# Time limits, in seconds an input may take:
# - FUZZ_TIMEOUT, 2 unless set: the fuzzer's own inputs (up to FUZZ_MAX_LEN bytes).
#   It can be raised on a machine so busy that wall time says little about the
#   work done.
# - FUZZ_REGRESSION_TIMEOUT, 60 unless set: the regression inputs, which are whole
#   hostile files. The slowest (a JPEG of a thousand scans over 8192 x 8192 that
#   the decoder refuses at its work budget) takes 6-7 s under the sanitizers on a
#   2-core machine; without the budget it would take thirty times as long. The
#   limit leaves a slower machine room and still catches a lost budget or a hang.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(probe jpeg heif icc exif bmp settings lightstrings language arguments sizepresets safezones)

what=${1:?usage: scripts/fuzz.sh TARGET|all [SECONDS]}
if [ "$what" = all ]; then
  run=("${targets[@]}"); seconds=${2:-20}
else
  [[ " ${targets[*]} " == *" $what "* ]] || { echo "unknown target: $what (${targets[*]})" >&2; exit 2; }
  run=("$what"); seconds=${2:-600}
fi

build=build-fuzz
scripts/build.sh "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBANNERCUT_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBANNERCUT_BENCH=OFF \
  -- "${run[@]/#/fuzz_}"

mkdir -p "$build/artifacts" "$build/logs"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan-suppressions.txt
status=0
summary=()
memory=(-rss_limit_mb=512 -malloc_limit_mb=512)
# Prints the report of a failed run, from the first sanitizer or libFuzzer error line on.
report() {
  local first
  first=$(grep -n -m1 -E '^==[0-9]+==|ERROR: libFuzzer|runtime error' "$1" | cut -d: -f1 || true)
  sed -n "${first:-1},\$p" "$1" | grep -v '^ *#[0-9]* 0x[0-9a-f]* in std::' | cut -c1-240 | head -40
  grep -E 'Test unit written to|^SUMMARY' "$1" | cut -c1-240 || true
}
# Seconds one input may take. A HEIF file of a few hundred bytes may hold an HEVC stream of
# a 12-megapixel picture (larger than its size box says, and refused for that once decoded):
# bounded work, but seconds of it under the sanitizers.
unit_timeout() {
  case "$1" in
    heif) echo 15 ;;
    *) echo 2 ;;
  esac
}
for t in "${run[@]}"; do
  bin="$build/fuzz/fuzz_$t"
  found="$build/found/$t"
  mkdir -p "$found"
  log="$build/logs/$t.log"
  : >"$log"
  result=passed
  # Every regression input once, whole (they are larger than what the fuzzer makes).
  mapfile -t regressions < <(find "fuzz/regressions/$t" -type f 2>/dev/null | sort)
  echo "== fuzz_$t: ${#regressions[@]} regression inputs, then $(find "fuzz/corpus/$t" -type f | wc -l) seeds and ${seconds} s of fuzzing"
  if [ ${#regressions[@]} -gt 0 ] &&
     ! "$bin" -timeout="${FUZZ_REGRESSION_TIMEOUT:-60}" "${memory[@]}" \
       -artifact_prefix="$build/artifacts/$t-" "${regressions[@]}" >>"$log" 2>&1; then
    result="FAILED on a regression input"
  # Then the seeds and what they grow into; new inputs go to the first folder.
  elif ! "$bin" -timeout="${FUZZ_TIMEOUT:-$(unit_timeout "$t")}" "${memory[@]}" -max_len="${FUZZ_MAX_LEN:-8192}" -max_total_time="$seconds" \
         -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
         "$found" "fuzz/corpus/$t" >>"$log" 2>&1; then
    result=FAILED
  fi
  [ "$result" = passed ] || { status=1; report "$log"; }
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  line="fuzz_$t: $result, ${runs:-no} executions in ${seconds} s (log $log)"
  echo "$line"
  summary+=("$line")
done
echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
exit $status
