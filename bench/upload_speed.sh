#!/usr/bin/env bash
# Time per packet of a full upload, over pseudo-terminal pairs with the
# simulator answering at once, as the simulator measures it (from the first
# packet to the end):
#  1. the full 32-record image (4,325,376 bytes, 33,792 short packets) sent
#     by our short-block upload and by lrzsz's sx (XMODEM, checksum mode),
#     taking turns against the same simulator (goals: ours at most sx's, and
#     under 115 us a packet, 1% of its 11.5 ms on the wire at 115200 baud);
#  2. the full 99-record image (8,650,752 bytes, 8,192 page packets) in the
#     page-block protocol (goal: under 460 us a packet, 1% at 230400).
# The images' bytes are random: the transfer does not look at them. Next to
# the time, the sender's own processor time per packet (user + system, from
# /usr/bin/time), which other work on a busy machine disturbs far less.
# ROUNDS (default 5) turns each; the medians are compared, and the best
# turns, which a busy machine disturbs least, shown next to them.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
rounds=${ROUNDS:-5}
scripts/deps
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target soundloader-cli soundloader-sim >/dev/null
cli="$build/tools/cli/soundloader-cli"
sim="$build/tools/sim/soundloader-sim"

work=$(mktemp -d)
# shellcheck source=bench/simulator_runs.sh
source bench/simulator_runs.sh
: "${port?}" # set by start_sim
trap 'stop_sim; rm -rf "$work"' EXIT

head -c 4325376 /dev/urandom >"$work/full32.bkr"
head -c 8650752 /dev/urandom >"$work/full99.bkr"

# Runs a sender under /usr/bin/time, keeping its processor seconds.
timed() { /usr/bin/time -f "%U %S" -o "$work/cpu" "$@"; }
cpu_us_per_packet() {
  awk -v p="$(report_field packets)" '{ printf "%.1f\n", ($1 + $2) * 1e6 / p }' "$work/cpu"
}

echo "== full 32-record image, short blocks: ours and lrzsz sx, $rounds turns each"
start_sim "$sim" 32
uploads=0
: >"$work/ours32"
: >"$work/sx32"
for round in $(seq "$rounds"); do
  # Bytes of no image: --force sends them all the same.
  timed "$cli" upload --no-detect --model 32 --force --port "$port" "$work/full32.bkr" >/dev/null 2>&1
  uploads=$((uploads + 1))
  echo "ours: $(us_per_packet $uploads | tee -a "$work/ours32") us per packet, $(cpu_us_per_packet | tee -a "$work/ours32cpu") us processor"
  # sx waits for the receiver's NAK; the simulator asks with one on "L" and
  # again every second until the first packet comes.
  printf L >"$port"
  # shellcheck disable=SC2094 # the port is the line both ways
  timed sx -q -b "$work/full32.bkr" <"$port" >"$port" 2>/dev/null
  uploads=$((uploads + 1))
  echo "sx:   $(us_per_packet $uploads | tee -a "$work/sx32") us per packet, $(cpu_us_per_packet | tee -a "$work/sx32cpu") us processor"
done
stop_sim
ours=$(median <"$work/ours32")
theirs=$(median <"$work/sx32")
echo "median: ours $ours us, sx $theirs us per packet; ours / sx = $(ratio "$ours" "$theirs") (goal: at most 1, and under 115 us)"
ours=$(best <"$work/ours32")
theirs=$(best <"$work/sx32")
echo "best:   ours $ours us, sx $theirs us per packet; ours / sx = $(ratio "$ours" "$theirs")"
ours=$(median <"$work/ours32cpu")
theirs=$(median <"$work/sx32cpu")
echo "processor, median: ours $ours us, sx $theirs us per packet; ours / sx = $(ratio "$ours" "$theirs")"

echo "== full 99-record image, page blocks, $rounds runs"
start_sim "$sim" 99
: >"$work/ours99"
for round in $(seq "$rounds"); do
  timed "$cli" upload --no-detect --model 99 --force --port "$port" "$work/full99.bkr" >/dev/null 2>&1
  echo "ours: $(us_per_packet "$round" | tee -a "$work/ours99") us per packet, $(cpu_us_per_packet) us processor"
done
stop_sim
echo "median: $(median <"$work/ours99") us, best: $(best <"$work/ours99") us per page packet (goal: under 460 us)"
