#!/usr/bin/env bash
# Installs what is missing, builds with the tests, starts a throw-away MariaDB and runs every
# test through ctest. Ends with the line "N passed, N failed".
#   ./test.sh --sanitize   the same tests on a build with AddressSanitizer and
#                          UndefinedBehaviorSanitizer (in build-sanitize/); any finding fails.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
bash scripts/deps.sh
build_args=()
if [[ "${1:-}" == --sanitize ]]; then
  export VQ_BUILD_DIR="$root/build-sanitize"
  build_args=(-DVQ_SANITIZE=ON)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
build=${VQ_BUILD_DIR:-$root/build}
bash scripts/build.sh "${build_args[@]}"
export VQ_SERVER_BINARY="$build/src/server/velquor"

work=$(mktemp -d /dev/shm/velquor-test.XXXXXX 2>/dev/null || mktemp -d)
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
source scripts/app-folder.sh
cleanup() { bash "$root/scripts/db.sh" stop "$work/db"; rm -rf "$work"; }
trap cleanup EXIT
prepare_app_folder "$work" "$port" fast
export VQ_TEST_START_FOLDER="$work"

set +e
ctest --test-dir "$build" --output-on-failure -j2 ${VQ_TEST_ARGS:-} 2>&1 | tee "$work/ctest.log"
status=${PIPESTATUS[0]}
set -e
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$work/ctest.log" | tail -n 1)
if [[ -n "$summary" ]]; then
  failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")
  total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$summary")
  echo "$((total - failed)) passed, $failed failed"
else
  echo "0 passed, 1 failed"
  status=1
fi
exit "$status"
