#!/usr/bin/env bash
# Builds the benchmarks in build-bench/ and runs them against a throw-away MariaDB.
#   bench/run.sh [name ...]     names: db_bench ui_bench report_bench masterdata_bench printing_bench
#                               inventory_bench lists_bench export_bench vouchers_bench receivables_bench
#                               banks_bench cashcount_bench bench_document_lines (default: all of them)
# bench_document_lines makes the demo account and serves it with velquor on a free port.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
names=("$@")
((${#names[@]})) || names=(db_bench ui_bench report_bench masterdata_bench printing_bench inventory_bench lists_bench export_bench
  vouchers_bench receivables_bench banks_bench cashcount_bench bench_document_lines)
targets=(velquor velquor-demo)
# A program is named in its folder's CMakeLists.txt, or by its own file where a folder makes one
# per file.
for name in "${names[@]}"; do
  if grep -qs "add_executable($name " bench/*/CMakeLists.txt || compgen -G "bench/*/$name.cpp" >/dev/null; then
    targets+=("$name")
  fi
done
VQ_BUILD_TARGETS="${targets[*]}" VQ_BUILD_DIR="$root/build-bench" bash scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DVQ_BUILD_BENCH=ON \
  -DVQ_BUILD_DESIGNER=OFF
work=$(mktemp -d /dev/shm/velquor-bench.XXXXXX)
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
source scripts/app-folder.sh
trap 'bash scripts/db.sh stop "$work/db"; rm -rf "$work"' EXIT
VQ_SERVER_BINARY="$root/build-bench/src/server/velquor" prepare_app_folder "$work" "$port" fast
export VQ_TEST_START_FOLDER="$work"
# The demo account and the server the HTTP benchmarks talk to; its password comes from the demo.
serve_demo() {
  local clave
  clave=$(build-bench/src/demo/velquor-demo --start-folder "$work" | sed -n 's/^  demo@velquor.test  password: \([^ ]*\).*/\1/p')
  app_port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  build-bench/src/server/velquor --start-folder "$work" --port "$app_port" 2>"$work/velquor.log" &
  app_pid=$!
  trap 'kill $app_pid 2>/dev/null; bash scripts/db.sh stop "$work/db"; rm -rf "$work"' EXIT
  until (exec 3<>"/dev/tcp/127.0.0.1/$app_port") 2>/dev/null; do sleep 0.2; done
  demo_args=("$app_port" demo@velquor.test "$clave")
}
for name in "${targets[@]:2}"; do
  binary=$(find build-bench/bench -type f -name "$name" | head -n 1)
  echo "== $name" >&2
  if [[ "$name" == bench_document_lines ]]; then
    [[ -n "${app_pid:-}" ]] || serve_demo
    "$binary" "${demo_args[@]}"
    # Line entry while twenty sessions print 50-line invoices.
    "$binary" "${demo_args[@]}" 150 4 --printers 20
  else
    "$binary"
  fi
done
