#!/usr/bin/env bash
# The ADPCM encoder against FFmpeg's, on every clip of Debian's sound
# packages (alsa-utils' speech, sound-theme-freedesktop's effects), each
# made 22050 Hz mono in two ways: by the SoX resampler working in floats
# (as the program does) and by FFmpeg's default one (as a user's own
# conversion may be).
# For each of the two sets:
#  1. quality: each clip's SNR as the device plays our search's encoding,
#     next to our greedy encoder and FFmpeg's adpcm_ima_wav with the largest
#     blocks (8192 bytes) plain, at -trellis 8 and at -trellis 16, each as
#     FFmpeg's own decoder plays it back; then the worst and the mean margin
#     of ours over -trellis 16;
#  2. speed: 60 s of those clips one after another (medians of ROUNDS,
#     default 5), each side's wall time and processor time (all its threads
#     added up): our encoder alone, in process, searching on as many threads
#     as it uses (one a processor, at least two), against a whole FFmpeg
#     -trellis 8 process (start, read, encode on one thread, write); the
#     goal is ours at most 0.12 of FFmpeg's wall time, and the processor
#     time ratio is given beside it; then the wall time of a whole
#     soundloader-cli encode from a FLAC file (read, resample, encode,
#     write);
#  3. peak memory of soundloader-cli encode on a 10-minute FLAC file.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
rounds=${ROUNDS:-5}
scripts/deps
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target adpcm_quality soundloader-cli >/dev/null
quality="$build/bench/adpcm_quality"
cli="$build/tools/cli/soundloader-cli"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clips=(/usr/share/sounds/alsa/*.wav /usr/share/sounds/freedesktop/stereo/*.oga)

# The program's own resampling: the SoX engine, in floats.
soxr_filter=aresample=resampler=soxr:internal_sample_fmt=fltp
to_raw() { # set, clip, raw
  case $1 in
    soxr) ffmpeg -v error -nostdin -y -i "$2" -ac 1 -af "$soxr_filter" -ar 22050 -f s16le "$3" ;;
    swr) ffmpeg -v error -nostdin -y -i "$2" -ac 1 -ar 22050 -f s16le "$3" ;;
  esac
}
ffmpeg_adpcm() { # raw, decoded raw, extra encoder options...
  local raw=$1 decoded=$2
  shift 2
  ffmpeg -v error -nostdin -y -f s16le -ar 22050 -ac 1 -i "$raw" -c:a adpcm_ima_wav \
    -block_size 8192 "$@" "$work/coded.wav"
  ffmpeg -v error -nostdin -y -i "$work/coded.wav" -f s16le "$decoded"
}
snr_of() { sed -n "s/^$1 \([-0-9.]*\) dB.*/\1/p"; }

quality_header() { printf '%-34s %8s %8s %8s %8s %8s %8s\n' clip ours greedy plain t8 t16 ours-t16; }
quality_row() { # raw
  local raw=$1 report ours t16
  ffmpeg_adpcm "$raw" "$work/plain.raw"
  ffmpeg_adpcm "$raw" "$work/t8.raw" -trellis 8
  ffmpeg_adpcm "$raw" "$work/t16.raw" -trellis 16
  report=$("$quality" "$raw" plain="$work/plain.raw" t8="$work/t8.raw" t16="$work/t16.raw")
  ours=$(snr_of search <<<"$report")
  t16=$(snr_of t16 <<<"$report")
  printf '%-34s %8s %8s %8s %8s %8s %+8.3f\n' "$(basename "${raw%.raw}")" "$ours" \
    "$(snr_of greedy <<<"$report")" "$(snr_of plain <<<"$report")" "$(snr_of t8 <<<"$report")" \
    "$t16" "$(awk "BEGIN { print $ours - $t16 }")"
}

# 60 s and 10 min of a set's clips one after another.
repeat_raw() { # all, seconds, output
  : >"$3"
  while [ "$(stat -c %s "$3")" -lt $((2 * 22050 * $2)) ]; do cat "$1" >>"$3"; done
  truncate -s $((2 * 22050 * $2)) "$3"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# "WALL PROCESSOR" of a whole process, in seconds.
times_of() { /usr/bin/time -f '%e %U %S' "$@" 2>&1 >/dev/null | tail -n 1 | awk '{ print $1, $2 + $3 }'; }

declare -A summary
for set in soxr swr; do
  case $set in
    soxr) title="the SoX resampler (-af $soxr_filter)" ;;
    swr) title="FFmpeg's default resampler (ffmpeg -i X -ac 1 -ar 22050)" ;;
  esac
  mkdir -p "$work/$set"
  echo "=== Sources made 22050 Hz mono by $title"
  echo
  echo "1. SNR in dB (ours as the device plays it; FFmpeg's as its own decoder plays it)"
  quality_header
  : >"$work/$set.all.raw"
  for clip in "${clips[@]}"; do
    raw="$work/$set/$(basename "${clip%.*}").raw"
    to_raw "$set" "$clip" "$raw"
    quality_row "$raw"
    cat "$raw" >>"$work/$set.all.raw"
  done | tee "$work/$set.table"
  summary[$set]=$(awk '{ n++; sum += $7; if (n == 1 || $7 < worst) { worst = $7; name = $1 } }
    END { printf "worst %+.3f dB (%s), mean %+.3f dB over %d clips", worst, name, sum / n, n }' \
    "$work/$set.table")
  echo "ours - t16: ${summary[$set]}"

  repeat_raw "$work/$set.all.raw" 60 "$work/minute.raw"
  repeat_raw "$work/$set.all.raw" 600 "$work/ten.raw"
  ffmpeg -v error -nostdin -y -f s16le -ar 22050 -ac 1 -i "$work/minute.raw" "$work/minute.flac"
  ffmpeg -v error -nostdin -y -f s16le -ar 22050 -ac 1 -i "$work/ten.raw" "$work/ten.flac"
  # Per turn: "OURS_WALL OURS_PROCESSOR T8_WALL T8_PROCESSOR WHOLE_WALL".
  : >"$work/turns"
  for _ in $(seq "$rounds"); do
    # "search time W s wall, P s processor, N threads"
    read -r wall processor threads < <("$quality" "$work/minute.raw" |
      sed -n 's/^search time \([0-9.]*\) s wall, \([0-9.]*\) s processor, \([0-9]*\) threads$/\1 \2 \3/p')
    t8=$(times_of ffmpeg -v error -nostdin -y -f s16le -ar 22050 -ac 1 -i "$work/minute.raw" \
      -c:a adpcm_ima_wav -block_size 8192 -trellis 8 "$work/t8.wav")
    whole=$(times_of "$cli" encode --force -o "$work/minute.krd" "$work/minute.flac")
    echo "$wall $processor $t8 ${whole%% *}" >>"$work/turns"
  done
  read -r ours_wall ours_processor t8_wall t8_processor whole < <(
    for column in 1 2 3 4 5; do cut -d ' ' -f "$column" "$work/turns" | median; done | paste -sd ' ')
  ratio() { awk "BEGIN { printf \"%.3f\", $1 / $2 }"; }
  echo
  echo "2. 60 s of these clips, medians of $rounds turns (processor: the time of all threads added up)"
  printf '   %-54s %8s %10s\n' "" wall processor
  printf '   %-54s %6s s %8s s\n' "our encoder, in process, searching on $threads threads" \
    "$ours_wall" "$ours_processor" \
    "FFmpeg -trellis 8, the whole process, encoding on 1" "$t8_wall" "$t8_processor"
  printf '   %-54s %8s %10s  (goal: wall at most 0.120)\n' "ours / FFmpeg's" \
    "$(ratio "$ours_wall" "$t8_wall")" "$(ratio "$ours_processor" "$t8_processor")"
  echo "   soundloader-cli encode, the whole process (read, resample, encode, write): $whole s wall"
  echo
  echo "3. soundloader-cli encode of 10 minutes of them: peak memory" \
    "$(/usr/bin/time -f %M "$cli" encode --force -o "$work/ten.krd" "$work/ten.flac" 2>&1 >/dev/null | tail -n 1) kB"
  echo
done

echo "=== Ours against FFmpeg -trellis 16, per set"
for set in soxr swr; do echo "$set: ${summary[$set]}"; done
