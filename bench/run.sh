#!/usr/bin/env bash
# Builds the benchmarks in build-bench/ and runs them against a throw-away MariaDB.
#   bench/run.sh [name ...]     names: db_bench ui_bench report_bench masterdata_bench (default: all of them)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
names=("$@")
((${#names[@]})) || names=(db_bench ui_bench report_bench masterdata_bench)
targets=(velquor)
for name in "${names[@]}"; do grep -qs "add_executable($name " bench/*/CMakeLists.txt && targets+=("$name"); done
VQ_BUILD_TARGETS="${targets[*]}" VQ_BUILD_DIR="$root/build-bench" bash scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DVQ_BUILD_BENCH=ON \
  -DVQ_BUILD_DESIGNER=OFF
work=$(mktemp -d /dev/shm/velquor-bench.XXXXXX)
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
source scripts/app-folder.sh
trap 'bash scripts/db.sh stop "$work/db"; rm -rf "$work"' EXIT
VQ_SERVER_BINARY="$root/build-bench/src/server/velquor" prepare_app_folder "$work" "$port" fast
export VQ_TEST_START_FOLDER="$work"
for name in "${targets[@]:1}"; do
  binary=$(find build-bench/bench -type f -name "$name" | head -n 1)
  echo "== $name" >&2
  "$binary"
done
