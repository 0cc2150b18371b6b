#!/usr/bin/env bash
# Builds one libFuzzer target of the library's parsers with clang++ (the
# main build may use another compiler) and runs it for a bounded time
# (QUORVEL_FUZZ_SECONDS; default 60 for the reply splitter, 30 for the
# others).
# Usage: run_fuzz.sh splitter_fuzz|notify_fuzz|sound_packet_fuzz <source root> <out dir>.
# Exit 77 = skipped: no clang++ or no libFuzzer on this machine.
set -u
target=$1
src=$2
out=$3
n=$src/netclient
p=$n/protocol
default_seconds=30
case $target in
  splitter_fuzz)
    sources=("$p/fuzz/splitter_fuzz.cpp" "$p/reply_splitter.cpp" "$p/frame_tables.cpp" "$p/fields.cpp")
    default_seconds=60 ;;
  notify_fuzz) sources=("$n/fuzz/notify_fuzz.cpp" "$n/notify/notify_records.cpp") ;;
  sound_packet_fuzz) sources=("$n/fuzz/sound_packet_fuzz.cpp" "$n/sound/sound_packet.cpp" "$src/outside/audio/audio_dll.cpp") ;;
  *) echo "unknown target $target"; exit 1 ;;
esac
seconds=${QUORVEL_FUZZ_SECONDS:-$default_seconds}
command -v clang++ >/dev/null 2>&1 || { echo "clang++ not found: skipped"; exit 77; }
mkdir -p "$out"
if ! clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" "${sources[@]}" -o "$out/$target" 2>"$out/build.log"; then
  if grep -qiE "fuzzer|libclang_rt" "$out/build.log"; then
    cat "$out/build.log"; echo "libFuzzer not available: skipped"; exit 77
  fi
  cat "$out/build.log"; exit 1
fi
mkdir -p "$out/corpus"
cd "$out" || exit 1
exec "./$target" -max_total_time="$seconds" -rss_limit_mb=2048 -use_value_profile=1 -print_final_stats=1 corpus
