#!/usr/bin/env bash
# ./run as a newcomer uses it: the simulated devices appear as ports under
# names that say which model answers there, and they go away with the window,
# whether it is closed or the terminal's Ctrl+C ends everything.
# --no-simulator starts none. Runs itself under Xvfb. ./run starts the
# programs of BUILD_DIR (default: build/, which it builds).
#   tests/demo/run_simulators.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=$(cd "$top" && realpath -m "${BUILD_DIR:-build}")
export BUILD_DIR
cli=$BUILD_DIR/tools/cli/soundloader-cli

if [ "${1:-}" != --on-xvfb ]; then
  exec xvfb-run -a -s "-screen 0 1000x900x24 -dpi 96" "$0" --on-xvfb
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
# A real window, whatever platform the caller's environment names.
unset QT_QPA_PLATFORM
# Ports of this run's own, never the ttySIM-* of a user's ./run.
export SIM_PORT_PREFIX=ttyRUN$$-
names=("${SIM_PORT_PREFIX}32" "${SIM_PORT_PREFIX}99")
log=$(mktemp)
# Nothing the user's window remembers (its size, its dialogs' folders).
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'rm -rf "$log" "$XDG_CONFIG_HOME"' EXIT

# Starts ./run, waits for its window; sets run_pid, window_pid, sims, ptys.
start_run() {
  # Job control puts ./run in a process group of its own, as a terminal
  # does, and leaves its Ctrl+C (SIGINT) in effect.
  set -m
  "$top/run" "$@" >"$log" 2>&1 &
  run_pid=$!
  set +m
  window_pid=""
  for _ in $(seq 1200); do
    window_pid=$(pgrep -f "/app/soundloader$" -g "$run_pid" || true)
    [ -n "$window_pid" ] && break
    kill -0 "$run_pid" 2>/dev/null || { cat "$log" >&2; fail "./run $* ended before its window showed"; }
    sleep 0.1
  done
  [ -n "$window_pid" ] || fail "./run $* showed no window"
  sims=$(pgrep -f soundloader-sim -g "$run_pid" || true)
}

# The ports that this run's simulators answer on, as /dev/pts paths.
ports_of_run() {
  local name
  for name in "${names[@]}"; do
    readlink "/dev/$name" || true
  done
}

expect_all_gone() {
  local what=$1 pid pts
  for pid in $sims; do
    ! kill -0 "$pid" 2>/dev/null || fail "$what: simulator $pid was left running"
  done
  for pts in $ptys; do
    for name in "${names[@]}"; do
      [ "$(readlink "/dev/$name" || true)" != "$pts" ] || fail "$what: /dev/$name was left behind"
    done
  done
}

# Sets status to ./run's exit status.
wait_run_end() {
  status=0
  wait "$run_pid" || status=$?
}

# The ports are listed and each answers as the model its name says.
start_run
[ "$(echo "$sims" | wc -w)" -eq 2 ] || fail "expected two simulators, found: $sims"
ptys=$(ports_of_run)
ports=$("$cli" ports)
for name in "${names[@]}"; do
  grep -qx "$name" <<<"$ports" || fail "the port list lacks $name: $ports"
done
for model in "K 3/32" "K 4/99"; do
  name=$SIM_PORT_PREFIX${model#*/}
  found=$("$cli" detect --port "$name" --timeout 6 2>&1) || true
  grep -q "Модель: $model" <<<"$found" || fail "$name is not the model $model: $found"
done
grep -q "Demo recordings: $BUILD_DIR/demo-recordings" "$log" || fail "the demo folder is not named"
[ -f "$BUILD_DIR/demo-recordings/demo-list.txt" ] || fail "no demo recordings"

# Ctrl+C in the terminal: the whole process group gets SIGINT.
kill -INT -- "-$run_pid"
wait_run_end
[ "$status" -ne 0 ] || fail "./run reported success after Ctrl+C"
expect_all_gone "Ctrl+C"

# The window ends: the simulators go with it.
start_run
ptys=$(ports_of_run)
kill -TERM "$window_pid"
wait_run_end
expect_all_gone "window closed"

# For a real device: the window alone.
start_run --no-simulator
[ -z "$sims" ] || fail "--no-simulator started simulators: $sims"
kill -TERM "$window_pid"
wait_run_end

# Without a display the user is told how to get one.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$top/run" --no-simulator >"$log" 2>&1 || status=$?
if [ "$status" -ne 1 ] || ! grep -q "xvfb-run -a ./run" "$log"; then fail "no display: $(cat "$log")"; fi
echo "ok"
