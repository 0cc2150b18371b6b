#!/usr/bin/env bash
# The viewer's whole process under an X server without a graphics
# processor: Lyskor with 16 live tiles of 704 x 480 at 30 pictures a second
# on the SDL display under Xvfb, its CPU time per picture the simulator sent
# (every thread: receiving, decoding, painting, presenting, and what the
# display library runs itself). Lyskor runs on one core, the simulator and
# the X server on another.
#   bench/lyskor_xvfb_cpu.sh BUILD_DIR [SECONDS]
# BUILD_DIR holds a Release build of Lyskor and recorder-sim. After 8
# seconds of warm-up, SECONDS (default 10) are measured; the simulator
# counts the pictures it sent whole (SIGUSR1). The line printed:
#   xvfb-16 seconds S sent N viewer_cpu_us_per_picture C user U sys Y
# Right before the viewer starts and right after it ends, libavcodec alone
# decodes the very same streams (same encoder, size, length, key-frame
# distance and cameras) on the viewer's core, in a tight loop and at the
# pictures' pace (lyskor_live_bench's BM_DecodeAlone/16, when BUILD_DIR holds
# it): the host's speed changes from minute to minute, so the viewer is held
# only against the decoding of its own minutes. The line then goes on:
#   decode_us_per_picture D paced_decode_us_per_picture P viewer_vs_decode R
#   viewer_vs_paced_decode Q
#   DVR_BENCH_CORE   Lyskor's core (default 0); the others get core +1
#   DVR_BENCH_PERF   a file: `perf record` samples Lyskor's every thread with
#                    their call stacks over the measured seconds into it
#                    (perf itself on the other core; the CPU figure then
#                    includes what sampling costs, so measure without it)
set -euo pipefail
build=${1:?a build folder with Lyskor and recorder-sim}
seconds=${2:-10}
core=${DVR_BENCH_CORE:-0}
other=$((core + 1))
top=$(cd "$(dirname "$0")/.." && pwd)
viewer=$build/viewer/program/Lyskor
simulator=$build/tools/recorder-sim/recorder-sim
decoder=$build/bench/lyskor_live_bench
for exe in "$viewer" "$simulator"; do [ -x "$exe" ] || { echo "$exe was not built" >&2; exit 2; }; done

work=$(mktemp -d)

# libavcodec alone on the viewer's core: "tight paced" microseconds per picture.
decode_alone() {
  DVR_BENCH_CORE=$core "$decoder" --benchmark_filter='BM_DecodeAlone/16/' 2>/dev/null |
    awk '/^BM_DecodeAlone/ { for (i = 1; i <= NF; i++) { split($i, kv, "=");
      if (kv[1] == "decode_us_per_frame") t = kv[2]; if (kv[1] == "paced_decode_us_per_frame") p = kv[2] } }
      END { print t + 0, p + 0 }'
}
alone_before=
[ -x "$decoder" ] && alone_before=$(decode_alone)
sim_pid=
run_pid=
pid=
finish() {
  # Lyskor first (the X server's wrapper does not end it), then the wrapper and the simulator.
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null || true
  for child in $run_pid $sim_pid; do
    kill -TERM "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap finish EXIT

: >"$work/sim.out"
taskset -c "$other" "$simulator" --security 0 --port-base "${DVR_LIVE_PORT_BASE:-24300}" --live-cameras 16 \
  --live-loop --live-h264 704x480 --live-frames 150 --live-fps 30 --live-gop 30 >"$work/sim.out" &
sim_pid=$!
for _ in $(seq 600); do grep -q '^loop ' "$work/sim.out" && break; sleep 0.1; done
grep -q '^loop ' "$work/sim.out" || { echo "the simulator did not start its loop" >&2; exit 1; }
declare -A port=()
while read -r name number _; do port[$name]=$number; done <"$work/sim.out"

mkdir -p "$work/root"
# The X server on the other core; Lyskor moved to its own core once it runs.
DVR_ROOT=$work/root DVR_DISPLAY=sdl taskset -c "$other" "$top/scripts/xvfb_exec" -screen 1280x1024x24 \
  sh -c 'cd "$(dirname "$0")" && exec ./Lyskor "$@"' "$viewer" /DDemo /A127.0.0.1 /Uadmin /Padmin \
  "/1${port[live]}" "/2${port[tools]}" "/3${port[sound]}" "/4${port[setup]}" "/5${port[live2]}" \
  >"$work/viewer.out" 2>&1 &
run_pid=$!
for _ in $(seq 100); do
  pid=$(pgrep -P "$run_pid" -x Lyskor || true)
  [ -z "$pid" ] && for child in $(pgrep -P "$run_pid" || true); do pid=$(pgrep -P "$child" -x Lyskor || true); [ -n "$pid" ] && break; done
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || { echo "Lyskor did not start" >&2; cat "$work/viewer.out" >&2; exit 1; }
taskset -a -p -c "$core" "$pid" >/dev/null
sleep 8

# Pictures sent whole so far, over every camera.
sent() {
  local before after
  before=$(grep -c '^live-sent-end' "$work/sim.out" || true)
  kill -USR1 "$sim_pid"
  for _ in $(seq 100); do
    after=$(grep -c '^live-sent-end' "$work/sim.out" || true)
    [ "$after" -gt "$before" ] && break
    sleep 0.05
  done
  awk -v want="$after" '/^live-sent-end/ { n++; next } /^live-sent / && n == want - 1 { s += $3 } END { print s }' "$work/sim.out"
}
ticks() { awk '{ print $14, $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
read -r u0 s0 < <(ticks)
n0=$(sent)
if [ -n "${DVR_BENCH_PERF:-}" ]; then
  taskset -c "$other" perf record -q -F 997 --call-graph dwarf,16384 -p "$pid" -o "$DVR_BENCH_PERF" \
    -- sleep "$seconds" >/dev/null 2>&1
else
  sleep "$seconds"
fi
read -r u1 s1 < <(ticks)
n1=$(sent)
n=$((n1 - n0))
line=$(awk -v n="$n" -v u=$((u1 - u0)) -v s=$((s1 - s0)) -v hz="$hz" -v sec="$seconds" 'BEGIN {
  printf "xvfb-16 seconds %d sent %d viewer_cpu_us_per_picture %.1f user %.1f sys %.1f cpu_s_per_s %.3f",
    sec, n, (u + s) * 1e6 / hz / n, u * 1e6 / hz / n, s * 1e6 / hz / n, (u + s) / hz / sec }')
if [ -z "$alone_before" ]; then
  echo "$line"
  exit 0
fi
# The viewer and its simulator end before decoding alone takes the core again.
finish
trap - EXIT
pid= run_pid= sim_pid=
alone_after=$(decode_alone)
echo "$line" | awk -v before="$alone_before" -v after="$alone_after" '{
  split(before, b, " "); split(after, a, " ");
  t = (b[1] + a[1]) / 2; p = (b[2] + a[2]) / 2;
  if (t <= 0 || p <= 0) { print $0 " (decoding alone failed)"; exit }
  printf "%s decode_us_per_picture %.1f paced_decode_us_per_picture %.1f viewer_vs_decode %.2f viewer_vs_paced_decode %.2f\n",
    $0, t, p, $7 / t, $7 / p }'
