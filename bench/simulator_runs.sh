# shellcheck shell=bash
# shellcheck disable=SC2154 # work is the caller's
# What the upload benchmarks share: a simulator answering on a
# pseudo-terminal, the figures it reports of each upload, and medians.
# Sourced; the caller sets work (a scratch folder) and stops the simulator
# on exit with stop_sim.

sim_pid=
stop_sim() {
  if [ -n "$sim_pid" ]; then kill -INT "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  sim_pid=
}

port= # where the running simulator answers
start_sim() { # simulator model -> sets port
  "$1" --model "$2" --report "$work/report.json" --exit-after-seconds 3600 >"$work/sim.out" &
  sim_pid=$!
  port=
  for _ in $(seq 100); do
    port=$(head -n 1 "$work/sim.out" 2>/dev/null || true)
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || { echo "the simulator did not start" >&2; exit 1; }
}

report_field() { # name -> its value in the last report
  sed -n "s/^ *\"$1\": \([^,]*\),\{0,1\}$/\1/p" "$work/report.json"
}

# Waits for the simulator's report of upload number $1, then prints the
# microseconds per packet it measured.
us_per_packet() {
  for _ in $(seq 200); do
    [ "$(report_field uploads 2>/dev/null)" = "$1" ] && break
    sleep 0.05
  done
  [ "$(report_field completed)" = true ] || { echo "upload $1 did not complete" >&2; exit 1; }
  awk -v s="$(report_field seconds)" -v p="$(report_field packets)" 'BEGIN { printf "%.1f\n", s * 1e6 / p }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
best() { sort -n | head -n 1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
