# Sourced by run.sh and test.sh. prepare_app_folder FOLDER PORT lays out the server's start
# folder (images, shipped templates, Control.ini) and, unless Control.ini names another MySQL
# server, starts the private MariaDB in FOLDER/db with an application user of its own.
# Sets private_db=yes when it started that server.

prepare_app_folder() {
  local folder=$1 port=$2 fast=${3:-}
  local root; root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  mkdir -p "$folder/Reports"
  ln -sfn "$root/StartImages" "$folder/StartImages"
  ln -sfn "$root/reports/Originales" "$folder/Reports/Originales"
  
  local ini="$folder/Control.ini" private_address="127.0.0.1:$port"
  private_db=no
  if [[ ! -f "$ini" ]]; then
    "${VQ_SERVER_BINARY:-$root/build/src/server/velquor}" --start-folder "$folder" --write-config >&2
    VQ_PASSWORD=$(head -c 18 /dev/urandom | base64 | tr '+/' 'xy')
    export VQ_PASSWORD VQ_ADDRESS="$private_address"
    awk '/^vMySQL=/ { print "vMySQL=" ENVIRON["VQ_ADDRESS"]; next }
         /^vPassword=/ { print "vPassword=" ENVIRON["VQ_PASSWORD"]; next } { print }' \
      "$ini" > "$ini.new" && mv "$ini.new" "$ini"
    chmod 600 "$ini"
    private_db=new
  fi
  if [[ "$private_db" == new ]] || grep -qxF "vMySQL=$private_address" "$ini"; then
    bash "$root/scripts/db.sh" start "$folder/db" "$port" $fast
    if [[ "$private_db" == new ]]; then
      local user; user=$(sed -n 's/^vUser=//p' "$ini")
      bash "$root/scripts/db.sh" sql "$folder/db" <<SQL
CREATE OR REPLACE USER '$user'@'127.0.0.1' IDENTIFIED BY '$VQ_PASSWORD';
GRANT ALL PRIVILEGES ON *.* TO '$user'@'127.0.0.1';
SQL
      unset VQ_PASSWORD
    fi
    private_db=yes
  fi
}
