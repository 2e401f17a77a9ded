#!/usr/bin/env bash
# The ADPCM encoder against FFmpeg's, on real clips from Debian's sound
# packages (alsa-utils' speech, sound-theme-freedesktop's effects):
#  1. quality: each clip's SNR as the device plays our search's encoding,
#     next to our greedy encoder and FFmpeg's adpcm_ima_wav with the largest
#     blocks (8192 bytes) plain, at -trellis 8 and at -trellis 16, each as
#     FFmpeg's own decoder plays it back;
#  2. speed: 60 s of those clips, our encoder's own time against a whole
#     FFmpeg -trellis 8 process (medians of ROUNDS, default 5), and a whole
#     soundloader-cli encode from a FLAC file (read, resample, encode, write);
#  3. peak memory of soundloader-cli encode on a 10-minute FLAC file;
#  4. quality as in 1 on the packages' other clips: whether what holds on
#     the clips of 1 holds beyond them.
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

clips=(
  /usr/share/sounds/alsa/Front_Center.wav
  /usr/share/sounds/alsa/Rear_Left.wav
  /usr/share/sounds/alsa/Noise.wav
)
for name in complete phone-incoming-call bell dialog-information message alarm-clock-elapsed \
  camera-shutter service-login window-attention audio-test-signal; do
  clips+=("/usr/share/sounds/freedesktop/stereo/$name.oga")
done

to_raw() { ffmpeg -v error -nostdin -y -i "$1" -ac 1 -af aresample=resampler=soxr -ar 22050 -f s16le "$2"; }
ffmpeg_adpcm() { # raw, decoded raw, extra encoder options...
  local raw=$1 decoded=$2
  shift 2
  ffmpeg -v error -nostdin -y -f s16le -ar 22050 -ac 1 -i "$raw" -c:a adpcm_ima_wav \
    -block_size 8192 "$@" "$work/coded.wav"
  ffmpeg -v error -nostdin -y -i "$work/coded.wav" -f s16le "$decoded"
}
snr_of() { sed -n "s/^$1 \([-0-9.]*\) dB.*/\1/p"; }

quality_header() { printf '%-34s %8s %8s %8s %8s %8s %8s\n' clip ours greedy plain t8 t16 ours-t16; }
quality_row() { # clip; leaves its samples in $work/NAME.raw
  local name raw report ours t16
  name=$(basename "${1%.*}")
  raw="$work/$name.raw"
  to_raw "$1" "$raw"
  ffmpeg_adpcm "$raw" "$work/plain.raw"
  ffmpeg_adpcm "$raw" "$work/t8.raw" -trellis 8
  ffmpeg_adpcm "$raw" "$work/t16.raw" -trellis 16
  report=$("$quality" "$raw" plain="$work/plain.raw" t8="$work/t8.raw" t16="$work/t16.raw")
  ours=$(snr_of search <<<"$report")
  t16=$(snr_of t16 <<<"$report")
  printf '%-34s %8s %8s %8s %8s %8s %+8.3f\n' "$name" "$ours" "$(snr_of greedy <<<"$report")" \
    "$(snr_of plain <<<"$report")" "$(snr_of t8 <<<"$report")" "$t16" "$(awk "BEGIN { print $ours - $t16 }")"
}

echo "1. SNR in dB (ours as the device plays it; FFmpeg's as its own decoder plays it)"
quality_header
for clip in "${clips[@]}"; do
  quality_row "$clip"
  cat "$work/$(basename "${clip%.*}").raw" >>"$work/all.raw"
done

# 60 s and 10 min of the clips one after another.
repeat_raw() { # seconds, output
  : >"$2"
  while [ "$(stat -c %s "$2")" -lt $((2 * 22050 * $1)) ]; do cat "$work/all.raw" >>"$2"; done
  truncate -s $((2 * 22050 * $1)) "$2"
}
repeat_raw 60 "$work/minute.raw"
repeat_raw 600 "$work/ten.raw"
ffmpeg -v error -nostdin -y -f s16le -ar 22050 -ac 1 -i "$work/minute.raw" "$work/minute.flac"
ffmpeg -v error -nostdin -y -f s16le -ar 22050 -ac 1 -i "$work/ten.raw" "$work/ten.flac"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds_of() { /usr/bin/time -f %e "$@" 2>&1 >/dev/null | tail -n 1; }
ours=() t8=() whole=()
for _ in $(seq "$rounds"); do
  ours+=("$("$quality" "$work/minute.raw" | sed -n 's/^search .* in \([0-9.]*\) s$/\1/p')")
  t8+=("$(seconds_of ffmpeg -v error -nostdin -y -f s16le -ar 22050 -ac 1 -i "$work/minute.raw" \
    -c:a adpcm_ima_wav -block_size 8192 -trellis 8 "$work/t8.wav")")
  whole+=("$(seconds_of "$cli" encode --force -o "$work/minute.krd" "$work/minute.flac")")
done
ours_median=$(printf '%s\n' "${ours[@]}" | median)
t8_median=$(printf '%s\n' "${t8[@]}" | median)
echo
echo "2. 60 s of sound, medians of $rounds turns"
echo "   our encoder:             ${ours_median} s"
echo "   FFmpeg -trellis 8:       ${t8_median} s  (ours / FFmpeg's: $(awk "BEGIN { printf \"%.3f\", $ours_median / $t8_median }"))"
echo "   soundloader-cli encode:  $(printf '%s\n' "${whole[@]}" | median) s (read, resample, encode, write)"

echo
echo "3. soundloader-cli encode of 10 minutes: peak memory" \
  "$(/usr/bin/time -f %M "$cli" encode --force -o "$work/ten.krd" "$work/ten.flac" 2>&1 >/dev/null | tail -n 1) kB"

echo
echo "4. The packages' other clips, as in 1: whether what holds above holds beyond those clips"
quality_header
for clip in /usr/share/sounds/alsa/*.wav /usr/share/sounds/freedesktop/stereo/*.oga; do
  [[ " ${clips[*]} " == *" $clip "* ]] || quality_row "$clip"
done | tee "$work/further.txt"
awk '{ n++; sum += $7; if ($7 >= -0.1) within++ }
  END { printf "within 0.1 dB of t16: %d of %d clips; mean ours-t16 %+.3f dB\n", within, n, sum / n }' \
  "$work/further.txt"
