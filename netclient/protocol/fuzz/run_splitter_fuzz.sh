#!/usr/bin/env bash
# Builds the splitter's libFuzzer target with clang++ and runs it for a
# bounded time (QUORVEL_FUZZ_SECONDS, default 60). Exit 77 = skipped: no
# clang++ or no libFuzzer on this machine.
set -u
src=$1
out=$2
seconds=${QUORVEL_FUZZ_SECONDS:-60}
command -v clang++ >/dev/null 2>&1 || { echo "clang++ not found: skipped"; exit 77; }
mkdir -p "$out"
p=$src/netclient/protocol
if ! clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" "$p/fuzz/splitter_fuzz.cpp" "$p/reply_splitter.cpp" "$p/frame_tables.cpp" "$p/fields.cpp" \
    -o "$out/splitter_fuzz" 2>"$out/build.log"; then
  if grep -qiE "fuzzer|libclang_rt" "$out/build.log"; then
    cat "$out/build.log"; echo "libFuzzer not available: skipped"; exit 77
  fi
  cat "$out/build.log"; exit 1
fi
mkdir -p "$out/corpus"
cd "$out" || exit 1
exec ./splitter_fuzz -max_total_time="$seconds" -rss_limit_mb=2048 -use_value_profile=1 -print_final_stats=1 corpus
