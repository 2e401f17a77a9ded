#!/usr/bin/env bash
# The Windows command line against the Linux simulator, through COM ports
# that Wine maps to the simulator's pseudo-terminals: both models detected,
# a full 32-record image and a 99-record image uploaded and received byte
# for byte (the received one passes inspect too), a device pulled out in
# the middle of an upload reported as a failure at once, a port that fails
# while it is polled reported with its error, and a missing port named as
# the user typed it.
#
#   tests/windows/com_ports.sh BUILD_WINDOWS SOUNDLOADER_SIM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "$1")
sim=$(realpath "$2")
# shellcheck source=scripts/windows/cache
source "$root/scripts/windows/cache"
export WINEPREFIX=${WINEPREFIX:-$windows_cache/wine}

work=$(mktemp -d)
sims=()
ports=()
cleanup() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  for port in "${ports[@]}"; do
    wine reg delete 'HKLM\Software\Wine\Ports' /v "$port" /f >/dev/null 2>&1 || true
    rm -f "$WINEPREFIX/dosdevices/${port,,}"
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# Its output as Windows writes text, lines ending in CR LF, read as Linux does.
cli() { "$root/scripts/windows/wine-run" "$build" "$build/tools/cli/soundloader-cli.exe" "$@" | tr -d '\r'; }
# A Windows path for a file of the work folder.
win() { printf 'Z:%s' "${1//\//\\}"; }

# Starts a simulator of model $1 on COM port $2 (COM5...), receiving into
# $3, with the simulator's options that follow. Wine maps the port as a
# user does, in its registry, and lists it once its server starts again.
start_sim() {
  local model=$1 port=$2 out=$3 log=$work/sim-$2.out
  shift 3
  "$sim" --model "$model" --out "$out" --exit-after-seconds 600 "$@" >"$log" &
  sims+=($!)
  local pts=
  for _ in $(seq 100); do
    pts=$(head -n 1 "$log" 2>/dev/null || true)
    [ -n "$pts" ] && break
    sleep 0.05
  done
  [ -n "$pts" ] || fail "the simulator of model $model did not start"
  wine reg add 'HKLM\Software\Wine\Ports' /v "$port" /t REG_SZ /d "$pts" /f >/dev/null 2>&1
  ports+=("$port")
  wineserver -k || true
}

# Recordings from one short sound: the import under Windows as well.
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=0.3" "$work/tone.wav"
cli encode -o "$(win "$work/tone.krd")" "$(win "$work/tone.wav")" >/dev/null
for n in $(seq -w 1 99); do cp "$work/tone.krd" "$work/r$n.krd"; done
# By bare names, from the work folder: the image's catalogue keeps the names
# as given, and has no room for 99 long paths.
recordings() { for n in $(seq -w 1 "$1"); do printf 'r%s.krd\n' "$n"; done; }
cd "$work"
# shellcheck disable=SC2046 # one argument per recording
cli build --model 32 "$(win "$work/full32.bkr")" $(recordings 32) >/dev/null
# shellcheck disable=SC2046
cli build --model 99 "$(win "$work/full99.bkr")" $(recordings 99) >/dev/null

echo "== detection and uploads over COM5 (model 32) and COM6 (model 99)"
start_sim 32 COM5 "$work/received32.bkr"
start_sim 99 COM6 "$work/received99.bkr"
cli ports | grep -qx COM5 || fail "COM5 is not among the ports: $(cli ports 2>&1)"
cli detect --port COM5 | grep -q "^Модель: .*32 записей" || fail "COM5 not detected as model 32"
cli detect --port COM6 | grep -q "^Модель: .*99 записей" || fail "COM6 not detected as model 99"
for model in 32 99; do
  port=COM5
  [ "$model" = 99 ] && port=COM6
  start=$(date +%s%N)
  cli upload --model "$model" --port "$port" "$(win "$work/full$model.bkr")" >/dev/null \
    || fail "the upload to model $model failed"
  echo "model $model: uploaded in $((($(date +%s%N) - start) / 1000000)) ms"
  # The last packet is filled out: what came begins with the image.
  size=$(stat -c %s "$work/full$model.bkr")
  for _ in $(seq 100); do
    cmp -s -n "$size" "$work/full$model.bkr" "$work/received$model.bkr" && break
    sleep 0.1
  done
  cmp -n "$size" "$work/full$model.bkr" "$work/received$model.bkr" \
    || fail "model $model received other bytes"
  head -c "$size" "$work/received$model.bkr" >"$work/image$model.bkr"
  cli inspect "$(win "$work/image$model.bkr")" >"$work/inspect.log" \
    || fail "inspect refused model $model's image: $(cat "$work/inspect.log")"
done

echo "== the device pulled out mid-upload"
kill "${sims[1]}"
start_sim 99 COM7 "$work/pulled.bkr"
# A whole flash of bytes (8192 pages) sent as they are, pulled once a tenth
# has gone.
head -c 8650752 /dev/urandom >"$work/flash99.bkr"
# Straight into its log, which the line filter of cli would hold back.
"$root/scripts/windows/wine-run" "$build" "$build/tools/cli/soundloader-cli.exe" upload \
  --no-detect --model 99 --force --port COM7 "$(win "$work/flash99.bkr")" >"$work/pulled.log" 2>&1 &
upload=$!
for _ in $(seq 300); do
  grep -q "^Залито [1-9]" "$work/pulled.log" && break
  sleep 0.1
done
grep -q "^Залито [1-9]" "$work/pulled.log" || fail "the upload to pull out did not begin: $(cat "$work/pulled.log")"
kill -9 "${sims[-1]}"
pulled=$(date +%s)
if wait "$upload"; then fail "an upload to a pulled device was reported done"; fi
waited=$(($(date +%s) - pulled))
[ "$waited" -le 10 ] || fail "the pulled device was noticed only after $waited s"
grep -q . "$work/pulled.log" || fail "the failed upload said nothing"
echo "pulled: failed after ${waited} s: $(tr -d '\r' <"$work/pulled.log" | grep . | tail -n 1)"

echo "== a port that fails while it is polled"
start_sim 32 COM8 "$work/unused.bkr" --silent
cli detect --port COM8 --timeout 60 >"$work/failing.log" 2>&1 &
detect=$!
sleep 3
kill "${sims[-1]}"
if wait "$detect"; then fail "a port that failed was taken for a device"; fi
grep -q "Порт перестал работать (" "$work/failing.log" \
  || fail "the failing port was not told of: $(tr -d '\r' <"$work/failing.log" | tail -n 3)"
echo "failing: $(tr -d '\r' <"$work/failing.log" | grep . | tail -n 1)"

echo "== a missing port, named as typed"
missing=$(cli detect --port COM9 2>&1 || true)
[[ $missing == *"Порт COM9 не найден"* && $missing != *"\\\\.\\"* ]] \
  || fail "the missing port was told of as: $missing"
echo "PASS"
