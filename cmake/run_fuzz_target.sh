#!/usr/bin/env bash
# Runs one fuzz target of the sanitizer build (see dvr_fuzz in
# DvrBuild.cmake): every kept crash input once, then fuzzing for
# DVR_FUZZ_SECONDS (default 30) from the corpus kept in the build folder,
# the seed files given and the seeds the target writes itself.
# Usage: run_fuzz_target.sh <binary> <out dir> <regressions dir> [seed files...]
# A crash found is written to <out dir>/crash-*: keep it in the regressions
# folder with the fix.
set -euo pipefail
binary=$1
out=$2
regressions=$3
shift 3
seconds=${DVR_FUZZ_SECONDS:-30}
mkdir -p "$out/corpus"
rm -rf "$out/seeds"
mkdir -p "$out/seeds"
if [ -d "$regressions" ]; then
  shopt -s nullglob
  kept=("$regressions"/*)
  shopt -u nullglob
  if ((${#kept[@]})); then
    echo "replaying ${#kept[@]} kept crash input(s)"
    "$binary" -rss_limit_mb=2048 "${kept[@]}"
  fi
fi
for seed in "$@"; do cp "$seed" "$out/seeds/"; done
cd "$out"
DVR_FUZZ_SEEDS="$out/seeds" exec "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -use_value_profile=1 \
  -print_final_stats=1 -artifact_prefix="$out/" corpus seeds
