#!/usr/bin/env bash
# Configures (once) and builds into build/ with Ninja, two jobs, through ccache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VQ_BUILD_DIR:-$root/build}
# One cache for every checkout of the machine, with paths taken relative to the checkout, so a
# fresh clone (as CI makes) reuses what an earlier build compiled.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
if [[ -f "$root/web/package.json" ]]; then
  bash "$root/scripts/deps.sh"
fi
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja "$@" >&2
fi
targets=()
for target in ${VQ_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" -j2 "${targets[@]}" >&2
