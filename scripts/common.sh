# Sourced by the scripts that build (test, run, live, snapshots, bench).
#
# dvr_at_stable_path "$@"
#   Runs the calling script again with this checkout seen at one fixed path,
#   /var/tmp/dvr-suite-checkout (DVR_STABLE_PATH names another), in a private
#   mount namespace of its own. Unity batches, precompiled headers and the
#   compiler's dependency lists name every source by its absolute path, so
#   the compiler cache could only serve the folder that filled it; at one
#   path, a clone in any folder finds what a build of the same sources in
#   another folder left there. Each run has a namespace of its own, so two
#   checkouts can build at once. Needs root (CI and the developers' machines
#   run as root); elsewhere the script runs where it is, and the cache serves
#   only the folder that filled it. The build folders record the fixed path:
#   build in them through these scripts, or through scripts/at_stable_path.
#
# dvr_build DIR TARGET...
#   Builds the targets in DIR and shows how far it is: ninja's own status
#   line on a terminal, else a line at every tenth of the steps. Errors are
#   printed in full.

dvr_at_stable_path() {
  [ -n "${DVR_AT_STABLE_PATH:-}" ] && return 0
  local checkout stable script
  checkout=$(cd "$(dirname "${BASH_SOURCE[1]}")/.." && pwd -P)
  stable=${DVR_STABLE_PATH:-/var/tmp/dvr-suite-checkout}
  script=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd -P)/$(basename "${BASH_SOURCE[1]}")
  script=${script#"$checkout"/}
  [ "$checkout" = "$stable" ] && return 0
  if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null ||
     ! mkdir -p "$stable" 2>/dev/null || ! unshare --mount --propagation private true 2>/dev/null; then
    return 0
  fi
  export DVR_AT_STABLE_PATH=$stable DVR_CHECKOUT=$checkout
  exec unshare --mount --propagation private -- /bin/sh -c \
    'mount --bind "$1" "$2" && cd "$2" && script=$2/$3 && shift 3 && exec "$script" "$@"' \
    sh "$checkout" "$stable" "$script" "$@"
}

dvr_build() {
  local dir=$1
  shift
  local args=(--build "$dir")
  (($#)) && args+=(--target "$@")
  echo "build: ${*:-everything} in ${DVR_CHECKOUT:-$PWD}/$dir" >&2
  if [ -t 2 ]; then
    NINJA_STATUS="[%f/%t %p] " cmake "${args[@]}" >&2
    return
  fi
  # Not a terminal: ninja prints a line per step; keep one per tenth, and
  # every line that is not a step (a compiler's message, a failure).
  NINJA_STATUS="@@ %f %t " cmake "${args[@]}" 2>&1 |
    awk '/^@@ / { n = $2; t = $3; tenth = int(10 * n / t);
                  if (tenth > shown || n == t) { shown = tenth; printf "build: %d of %d steps (%d %%)\n", n, t, 100 * n / t; fflush() }
                  next }
         { print; fflush() }' >&2
  return "${PIPESTATUS[0]}"
}

# dvr_configure_release
#   Configures build/release as CI's release stage does, so that the tests'
#   run, scripts/run, scripts/live and scripts/snapshots share one Release
#   tree (each builds only the targets it runs) and the compiler cache's
#   objects of that stage.
dvr_release_flags=(-DCMAKE_BUILD_TYPE=Release -DDVR_BUILD_BENCH=OFF -DDVR_UNITY=ON -DDVR_TEST_OPTIMIZE=-O0)
dvr_configure_release() {
  [ -f build/release/build.ninja ] && return 0
  echo "configure: Release in ${DVR_CHECKOUT:-$PWD}/build/release" >&2
  cmake -S . -B build/release -G Ninja "${dvr_release_flags[@]}" >/dev/null
}
