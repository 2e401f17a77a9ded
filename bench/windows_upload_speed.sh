#!/usr/bin/env bash
# The Windows programs against the Linux ones, same run:
#  1. time per packet of the full 32-record image (4,325,376 bytes, 33,792
#     short packets) uploaded to one simulator by the Linux command line and
#     by the Windows one under Wine, through a COM port Wine maps to the
#     simulator's pseudo-terminal, taking turns (goal: Windows at most 1.3x
#     Linux, medians);
#  2. the zip's size (goal: under 25 MB);
#  3. the window's start under Wine on Xvfb, from the command to the window
#     on screen (goal: under 3 s), ROUNDS times.
# Needs build-windows/ (scripts/windows/build) and build/ (./test --fast).
# ROUNDS (default 5) turns each.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/windows/cache
source scripts/windows/cache
: "${windows_cache:?}"

rounds=${ROUNDS:-5}
build=$PWD/build
windows=$PWD/build-windows
cli=$build/tools/cli/soundloader-cli
sim=$build/tools/sim/soundloader-sim
wine_run() { scripts/windows/wine-run "$windows" "$@"; }
export WINEPREFIX=$windows_cache/wine

work=$(mktemp -d)
# shellcheck source=bench/simulator_runs.sh
source bench/simulator_runs.sh
: "${port?}" # set by start_sim
trap 'stop_sim; rm -f "$WINEPREFIX/dosdevices/com9"; rm -rf "$work"' EXIT

head -c 4325376 /dev/urandom >"$work/full32.bkr"
windows_image="Z:${work//\//\\}\\full32.bkr"

echo "== full 32-record image, short blocks: Linux and Windows under Wine, $rounds turns each"
start_sim "$sim" 32
ln -sfn "$port" "$WINEPREFIX/dosdevices/com9"
uploads=0
: >"$work/linux"
: >"$work/windows"
for _ in $(seq "$rounds"); do
  # Bytes of no image: --force sends them all the same.
  "$cli" upload --no-detect --model 32 --force --port "$port" "$work/full32.bkr" >/dev/null 2>&1
  uploads=$((uploads + 1))
  echo "Linux:   $(us_per_packet $uploads | tee -a "$work/linux") us per packet"
  wine_run "$windows/tools/cli/soundloader-cli.exe" upload --no-detect --model 32 --force \
    --port COM9 "$windows_image" >/dev/null 2>&1
  uploads=$((uploads + 1))
  echo "Windows: $(us_per_packet $uploads | tee -a "$work/windows") us per packet"
done
stop_sim
linux=$(median <"$work/linux")
windows_us=$(median <"$work/windows")
echo "median: Linux $linux us, Windows $windows_us us per packet; Windows / Linux = $(ratio "$windows_us" "$linux") (goal: at most 1.3)"

echo "== the zip"
zip=$(ls "$windows"/soundloader-*-win64.zip)
echo "$(basename "$zip"): $(awk -v b="$(stat -c %s "$zip")" 'BEGIN { printf "%.1f", b / 1048576 }') MB (goal: under 25)"

echo "== the window's start under Wine on Xvfb, $rounds times"
program=$(ls -d "$windows"/soundloader-*-win64)/soundloader.exe
Xvfb -displayfd 3 -screen 0 1000x900x24 -dpi 96 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb"; stop_sim; rm -f "$WINEPREFIX/dosdevices/com9"; rm -rf "$work"' EXIT
until [ -s "$work/display" ]; do sleep 0.05; done
DISPLAY=:$(cat "$work/display")
export DISPLAY
: >"$work/starts"
for _ in $(seq "$rounds"); do
  start=$(date +%s%N)
  WINEQT_QPA_PLATFORM=windows wine_run "$program" >/dev/null 2>&1 &
  window=$!
  until xdotool search --onlyvisible --name "Заливка звукоимитатора" >/dev/null 2>&1; do
    sleep 0.02
  done
  echo $((($(date +%s%N) - start) / 1000000)) | tee -a "$work/starts"
  kill "$window"
  wait "$window" 2>/dev/null || true
  # Gone before the next start, which would otherwise find it on screen.
  wineserver -k || true
  while xdotool search --onlyvisible --name "Заливка звукоимитатора" >/dev/null 2>&1; do
    sleep 0.05
  done
done
echo "median: $(median <"$work/starts") ms from the command to the window (goal: under 3000)"
