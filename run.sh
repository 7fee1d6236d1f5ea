#!/usr/bin/env bash
# Installs what is missing, builds, starts the private MariaDB (unless Control.ini points at
# another server) and runs the web server on port 8050 until Ctrl-C.
# --demo first makes the demonstration account (once) and prints its logins.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
demo=no
if [[ "${1:-}" == --demo ]]; then
  demo=yes
  shift
fi
bash scripts/deps.sh
bash scripts/build.sh
source scripts/app-folder.sh
prepare_app_folder "$root/var" "${VQ_DB_PORT:-3316}"
if [[ "${private_db:-}" == yes ]]; then
  trap 'bash scripts/db.sh stop "$root/var/db"' EXIT
fi
if [[ "$demo" == yes ]]; then
  "$root/build/src/demo/velquor-demo" --start-folder "$root/var"
fi
echo "run.sh: Velquor NET on http://127.0.0.1:8050 (Ctrl-C stops it)" >&2
"$root/build/src/server/velquor" --start-folder "$root/var" "$@"
