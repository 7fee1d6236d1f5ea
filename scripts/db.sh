#!/usr/bin/env bash
# The project's private MariaDB server.
#
#   scripts/db.sh start DIR PORT [fast]   create DIR on first use, start, wait until it answers
#   scripts/db.sh stop DIR                stop the server whose files are in DIR
#   scripts/db.sh status DIR              exit 0 when it answers
#   scripts/db.sh sql DIR                 run SQL from stdin as root, over the socket
#
# "fast" trades durability for speed (throw-away test servers only).
set -euo pipefail

cmd=${1:?usage: db.sh start|stop|status|sql DIR [PORT] [fast]}
dir=$(realpath -m "${2:?data directory}")
sock="$dir/mysqld.sock"
pidfile="$dir/mysqld.pid"

ping() { mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; }

start() {
  local port=${1:?port} fast=${2:-}
  if ping; then return 0; fi
  if [[ ! -d "$dir/data/mysql" ]]; then
    mkdir -p "$dir/data" "$dir/tmp"
    # Its own temporary folder, so two servers set up at once do not meet in /tmp.
    mariadb-install-db --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" --user=root \
      --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 \
      || { cat "$dir/install.log" >&2; exit 1; }
  fi
  local extra=()
  [[ "$fast" == fast ]] && extra=(--innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0
                                 --sync-binlog=0 --innodb-buffer-pool-size=256M)
  mkdir -p "$dir/tmp"
  mariadbd --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" --socket="$sock" --pid-file="$pidfile" \
    --port="$port" --bind-address=127.0.0.1 --user=root \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --sql-mode=STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION \
    --log-error="$dir/error.log" --skip-log-bin "${extra[@]}" >/dev/null 2>&1 &
  for _ in $(seq 1 300); do
    if ping; then return 0; fi
    if ! kill -0 $! 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "db.sh: MariaDB did not start; see $dir/error.log" >&2
  tail -n 20 "$dir/error.log" >&2 || true
  exit 1
}

stop() {
  [[ -f "$pidfile" ]] || return 0
  local pid; pid=$(cat "$pidfile")
  mariadb-admin --no-defaults --socket="$sock" -uroot shutdown >/dev/null 2>&1 || kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}

case "$cmd" in
  start) start "${3:-}" "${4:-}" ;;
  stop) stop ;;
  status) ping ;;
  sql) mariadb --no-defaults --socket="$sock" -uroot ;;
  *) echo "db.sh: unknown command $cmd" >&2; exit 2 ;;
esac
