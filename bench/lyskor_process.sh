#!/usr/bin/env bash
# The viewer as an operator leaves it running, measured whole: Lyskor
# started as scripts/live starts it, every thread of its process counted
# (receiving, decoding, painting, the main window's timers and repaints,
# the display), against libavcodec alone decoding the very same streams on
# the same core in the same minutes.
#   bench/lyskor_process.sh BUILD_DIR [SECONDS] [REPETITIONS]
# BUILD_DIR holds a Release build of Lyskor, recorder-sim,
# lyskor_store_profile and lyskor_live_bench (scripts/bench's build/bench).
# The cases (DVR_BENCH_CASES chooses some, default all four):
#   cif36-headless, cif36-xvfb  36 tiles of 352 x 240 from two simulators of
#     18 cameras each: a stored two-site profile that the program opens at
#     start (AUTOLOGIN and PROFILEINDEX of its settings file)
#   d1-16-headless, d1-16-xvfb  16 tiles of 704 x 480 from one simulator: the
#     one-site profile of a complete command line (profile, address, user,
#     password, the five ports)
# headless: DVR_DISPLAY=headless; xvfb: the SDL display on an X server
# without a graphics processor (scripts/xvfb_exec). Every camera sends 30
# pictures a second, a key frame every 30, in a loop of 150.
#
# Lyskor runs on one core (DVR_BENCH_CORE, default 0), the simulators and
# the X server on the other cores the script may use (its affinity: under
# `taskset -c 4-7` with DVR_BENCH_CORE=4 the run stays on 4 to 7). Once the
# first picture is shown, WARM-UP seconds pass (DVR_BENCH_WARMUP, default 8), then SECONDS (default 20) are
# measured: the process's user and system time from /proc/PID/stat, the
# pictures the simulators sent whole (SIGUSR1) and those the tiles handed to
# the display (the program's DVR_SHOWN_COUNT counter). Right before and
# right after each run, libavcodec alone decodes the same streams on the
# same core (lyskor_live_bench's BM_DecodeAlone: a tight loop, and at the
# pictures' own pace with the core idle between them, as the viewer's is);
# the run is held against the mean of the two. One line per run:
#   CASE run I load L window_s W sent N shown M shown_vs_sent F
#   viewer_cpu_us_per_picture C user U sys Y decode_us_per_picture D
#   paced_decode_us_per_picture P viewer_vs_paced_decode Q viewer_vs_decode R
# (L: the one-minute load average at the run's start; W: the measured
# window, SECONDS and the time the counts take; CPU per picture sent).
# The cases take turns, a run of each in every round; at the end a line
# per case gives each figure's median (minimum .. maximum) over its runs.
#   DVR_BENCH_PERF  a folder: `perf record` samples every thread of Lyskor
#                   (cpu-clock, call stacks) over the measured seconds of
#                   each case's first run into CASE.data there; that run's
#                   CPU figure then includes what sampling costs.
#                   bench/lyskor_process_shares.py CASE.data gives the
#                   process's shares by what its threads do
set -euo pipefail
build=$(cd "${1:?a build folder with Lyskor, recorder-sim, lyskor_store_profile and lyskor_live_bench}" && pwd)
seconds=${2:-20}
repetitions=${3:-3}
core=${DVR_BENCH_CORE:-0}
warmup=${DVR_BENCH_WARMUP:-8}
cases=${DVR_BENCH_CASES:-cif36-headless cif36-xvfb d1-16-headless d1-16-xvfb}
top=$(cd "$(dirname "$0")/.." && pwd)
viewer_folder=$build/viewer/program
simulator=$build/tools/recorder-sim/recorder-sim
store_profile=$build/bench/lyskor_store_profile
decoder=$build/bench/lyskor_live_bench
for exe in "$viewer_folder/Lyskor" "$simulator" "$store_profile" "$decoder"; do
  [ -x "$exe" ] || { echo "lyskor_process: $exe was not built" >&2; exit 2; }
done
# Every core this script may use but the viewer's, for the simulators and
# the X server: started under `taskset -c 4-7`, the run stays on 4-7.
allowed=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
others=$(echo "$allowed" | awk -v c="$core" -F, '{ s = "";
  for (i = 1; i <= NF; i++) { n = split($i, r, "-"); lo = r[1]; hi = n > 1 ? r[2] : r[1];
    for (j = lo; j <= hi; j++) if (j != c) s = s (s == "" ? "" : ",") j }
  print s }')
[ -n "$others" ] || { echo "lyskor_process: no core besides $core in $allowed" >&2; exit 2; }
hz=$(getconf CLK_TCK)

work=$(mktemp -d)
sim_pids=()
run_pid=
pid=
end_pid() {
  local p=$1
  [ -n "$p" ] || return 0
  kill -TERM "$p" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$p" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$p" 2>/dev/null || true
  wait "$p" 2>/dev/null || true
}
end_run() {
  # Lyskor first (the X server's wrapper does not end it), then the wrapper
  # and the simulators.
  end_pid "$pid"
  end_pid "$run_pid"
  local p
  for p in "${sim_pids[@]}"; do end_pid "$p"; done
  pid= run_pid= sim_pids=()
}
finish() {
  end_run
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A copy of the program folder as installed, with a settings file of its
# own: the stored profile's start-up is written there.
program=$work/program
cp -a "$viewer_folder" "$program"

# libavcodec alone on the viewer's core: "tight paced" microseconds per picture.
decode_alone() {
  DVR_BENCH_CORE=$core "$decoder" --benchmark_filter="BM_DecodeAlone/$1/" 2>/dev/null |
    awk '/^BM_DecodeAlone/ { for (i = 1; i <= NF; i++) { split($i, kv, "=");
      if (kv[1] == "decode_us_per_frame") t = kv[2]; if (kv[1] == "paced_decode_us_per_frame") p = kv[2] } }
      END { print t + 0, p + 0 }'
}

# Starts simulator i with `cameras` cameras of `size`; its ports go to
# port_<i>[name].
start_simulator() {
  local i=$1 cameras=$2 size=$3 out=$work/sim$1.out
  : >"$out"
  taskset -c "$others" "$simulator" --security 0 --cameras "$cameras" --live-cameras "$cameras" \
    --live-loop --live-h264 "$size" --live-frames 150 --live-fps 30 --live-gop 30 >"$out" &
  sim_pids+=($!)
}
wait_simulators() {
  local i
  for ((i = 0; i < ${#sim_pids[@]}; i++)); do
    for _ in $(seq 600); do grep -q '^loop ' "$work/sim$i.out" && break; sleep 0.1; done
    grep -q '^loop ' "$work/sim$i.out" || { echo "lyskor_process: simulator $i did not start its loop" >&2; return 1; }
  done
}
# A simulator's port by name: "live", "tools", "sound", "setup", "live2".
port_of() { awk -v n="$2" '$1 == n { print $2; exit }' "$work/sim$1.out"; }
ports_of() { echo "$(port_of "$1" live),$(port_of "$1" tools),$(port_of "$1" sound),$(port_of "$1" setup),$(port_of "$1" live2)"; }

# Pictures the simulators have sent whole: ask_sent signals them all at
# once (each answers with its count per camera), sent_total then waits for
# every answer and adds them up.
asked=()
ask_sent() {
  local i
  for ((i = 0; i < ${#sim_pids[@]}; i++)); do asked[i]=$(grep -c '^live-sent-end' "$work/sim$i.out" || true); done
  for ((i = 0; i < ${#sim_pids[@]}; i++)); do kill -USR1 "${sim_pids[$i]}"; done
}
sent_total() {
  local i out answered total=0
  for ((i = 0; i < ${#sim_pids[@]}; i++)); do
    out=$work/sim$i.out
    for _ in $(seq 250); do
      answered=$(grep -c '^live-sent-end' "$out" || true)
      [ "$answered" -gt "${asked[$i]}" ] && break
      sleep 0.02
    done
    [ "$answered" -gt "${asked[$i]}" ] || { echo "lyskor_process: simulator $i did not answer" >&2; return 1; }
    total=$((total + $(awk -v want="$answered" '/^live-sent-end/ { n++; next }
      /^live-sent / && n == want - 1 { s += $3 } END { print s + 0 }' "$out")))
  done
  echo "$total"
}
shown() { od -An -t u8 -N 8 "$work/shown" 2>/dev/null | tr -d ' ' || echo 0; }
ticks() { awk '{ print $14, $15 }' "/proc/$pid/stat"; }

# One run of a case; its line goes to $work/line. In this shell, not a
# subshell, so that end_run knows the processes it started.
run_case() {
  local name=$1 run=$2 tiles layout display root
  layout=${name%-*}
  display=${name##*-}
  case $layout in
    cif36) tiles=36 ;;
    d1-16) tiles=16 ;;
    *) echo "lyskor_process: no case $name" >&2; return 2 ;;
  esac
  local load alone_before alone_after
  load=$(awk '{ print $1 }' /proc/loadavg)
  alone_before=$(decode_alone "$tiles")

  root=$work/root
  rm -rf "$root" "$work/shown"
  mkdir -p "$root"
  local args=()
  if [ "$layout" = cif36 ]; then
    start_simulator 0 18 352x240
    start_simulator 1 18 352x240
    wait_simulators || return 1
    DVR_ROOT=$root "$store_profile" bench 18 36 "$(ports_of 0)" "$(ports_of 1)" >/dev/null || return 1
    sed -i 's/^AUTOLOGIN=.*/AUTOLOGIN=1/; s/^PROFILEINDEX=.*/PROFILEINDEX=bench/' "$program/skin/DezAded.ini"
  else
    start_simulator 0 16 704x480
    wait_simulators || return 1
    sed -i 's/^AUTOLOGIN=.*/AUTOLOGIN=0/; s/^PROFILEINDEX=.*/PROFILEINDEX=/' "$program/skin/DezAded.ini"
    args=(/DDemo /A127.0.0.1 /Uadmin /Padmin "/1$(port_of 0 live)" "/2$(port_of 0 tools)" "/3$(port_of 0 sound)"
      "/4$(port_of 0 setup)" "/5$(port_of 0 live2)")
  fi

  # The program on its core; under Xvfb the server on the others. The
  # shell's own process id becomes Lyskor's through exec.
  rm -f "$work/pid"
  if [ "$display" = headless ]; then
    DVR_ROOT=$root DVR_DISPLAY=headless DVR_SHOWN_COUNT=$work/shown \
      sh -c 'echo $$ >"$0"; c=$2; cd "$1" && shift 2 && exec taskset -c "$c" ./Lyskor "$@"' \
      "$work/pid" "$program" "$core" "${args[@]}" >"$work/viewer.out" 2>&1 &
  else
    DVR_ROOT=$root DVR_DISPLAY=sdl DVR_SHOWN_COUNT=$work/shown taskset -c "$others" \
      "$top/scripts/xvfb_exec" -screen 1280x1024x24 \
      sh -c 'echo $$ >"$0"; c=$2; cd "$1" && shift 2 && exec taskset -c "$c" ./Lyskor "$@"' \
      "$work/pid" "$program" "$core" "${args[@]}" >"$work/viewer.out" 2>&1 &
  fi
  run_pid=$!
  for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.1; done
  pid=$(cat "$work/pid" 2>/dev/null || true)
  [ -n "$pid" ] || { echo "lyskor_process: Lyskor did not start" >&2; cat "$work/viewer.out" >&2; return 1; }
  for _ in $(seq 300); do [ "$(shown)" -gt 0 ] 2>/dev/null && break; sleep 0.1; done
  if ! [ "$(shown)" -gt 0 ] 2>/dev/null; then
    echo "lyskor_process: $name showed no picture" >&2
    cat "$work/viewer.out" >&2
    return 1
  fi
  sleep "$warmup"

  # The three counts at one moment: the simulators asked, then the
  # process's time and the pictures shown read at once.
  local u0 s0 u1 s1 n0 n1 m0 m1 t0 t1
  ask_sent
  read -r u0 s0 < <(ticks)
  m0=$(shown)
  t0=$(date +%s%N)
  n0=$(sent_total) || return 1
  if [ -n "${DVR_BENCH_PERF:-}" ] && [ "$run" = 1 ]; then
    mkdir -p "$DVR_BENCH_PERF"
    taskset -c "$others" perf record -q -e cpu-clock -F 997 --call-graph dwarf,16384 -p "$pid" \
      -o "$DVR_BENCH_PERF/$name.data" -- sleep "$seconds" >/dev/null 2>&1
  else
    sleep "$seconds"
  fi
  ask_sent
  read -r u1 s1 < <(ticks)
  m1=$(shown)
  t1=$(date +%s%N)
  n1=$(sent_total) || return 1
  end_run
  alone_after=$(decode_alone "$tiles")
  awk -v name="$name" -v run="$run" -v avg="$load" -v sec="$(((t1 - t0) / 1000000))" -v n=$((n1 - n0)) -v m=$((m1 - m0)) \
    -v u=$((u1 - u0)) -v s=$((s1 - s0)) -v hz="$hz" -v before="$alone_before" -v after="$alone_after" 'BEGIN {
    split(before, b, " "); split(after, a, " ");
    t = (b[1] + a[1]) / 2; p = (b[2] + a[2]) / 2;
    c = n > 0 ? (u + s) * 1e6 / hz / n : 0;
    printf "%s run %d load %s window_s %.1f sent %d shown %d shown_vs_sent %.3f viewer_cpu_us_per_picture %.1f user %.1f sys %.1f",
      name, run, avg, sec / 1000, n, m, (n > 0 ? m / n : 0), c, (n > 0 ? u * 1e6 / hz / n : 0), (n > 0 ? s * 1e6 / hz / n : 0);
    if (t > 0 && p > 0)
      printf " decode_us_per_picture %.1f paced_decode_us_per_picture %.1f viewer_vs_paced_decode %.2f viewer_vs_decode %.2f",
        t, p, c / p, c / t;
    else
      printf " (decoding alone failed)";
    printf "\n" }' >"$work/line"
}

# Each figure's median (minimum .. maximum) over a case's run lines.
summary() {
  awk -v name="$1" '{ for (i = 2; i < NF; i += 2) if ($(i + 1) ~ /^[0-9.]+$/) { v[$i, ++k[$i]] = $(i + 1); if (!($i in seen)) { seen[$i] = 1; order[++o] = $i } } }
    END {
      line = name " over " k["load"] " runs:";
      for (j = 1; j <= o; j++) {
        f = order[j]; n = k[f];
        if (f == "run") continue;
        for (x = 1; x <= n; x++) a[x] = v[f, x];
        for (x = 2; x <= n; x++) for (y = x; y > 1 && a[y - 1] > a[y]; y--) { t = a[y]; a[y] = a[y - 1]; a[y - 1] = t }
        med = n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2;
        line = line sprintf(" %s %g (%g .. %g)", f, med, a[1], a[n]);
      }
      print line }'
}

# The cases take turns, one run each, so that every case meets the
# machine's slow and quick minutes alike: a host shared with others moves
# the same build by a quarter from one minute to the next, far more than
# the cases differ.
for name in $cases; do : >"$work/lines.$name"; done
for ((run = 1; run <= repetitions; run++)); do
  for name in $cases; do
    rm -f "$work/line"
    if run_case "$name" "$run"; then
      cat "$work/line"
      cat "$work/line" >>"$work/lines.$name"
    fi
    end_run
  done
done
for name in $cases; do
  [ -s "$work/lines.$name" ] && summary "$name" <"$work/lines.$name"
done
