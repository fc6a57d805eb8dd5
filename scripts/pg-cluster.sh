#!/usr/bin/env bash
# A throw-away PostgreSQL cluster in a temporary folder, for tests and trials.
#   scripts/pg-cluster.sh start [DIR]   creates and starts it; prints shell lines
#                                       (export PGHOST=... PGPORT=... PGUSER=... PGDATABASE=...)
#   scripts/pg-cluster.sh stop DIR      stops it and removes the folder
#   scripts/pg-cluster.sh available     exit 0 when the server programs are installed
# The server listens on a unix socket inside the folder only (no TCP), on a free port
# number (the number names the socket). Run as root, the server runs as the user `postgres`
# (or VELTO_PG_OS_USER). The cluster trusts local connections of its own socket, which
# only the folder's owner can reach; it holds no password.
set -euo pipefail

find_bindir() {
    if command -v pg_config >/dev/null 2>&1; then
        local d
        d=$(pg_config --bindir 2>/dev/null || true)
        [ -x "$d/initdb" ] && { echo "$d"; return 0; }
    fi
    local v
    for v in $(ls -1 /usr/lib/postgresql 2>/dev/null | sort -rn); do
        [ -x "/usr/lib/postgresql/$v/bin/initdb" ] && { echo "/usr/lib/postgresql/$v/bin"; return 0; }
    done
    return 1
}

free_port() {
    local p
    for p in $(seq 54320 54420); do
        # The port number only names the socket file, but a listening TCP server on the
        # same number would confuse someone who reads the parameters: skip those too.
        if ! ls /tmp/.s.PGSQL."$p" >/dev/null 2>&1 &&
           ! (exec 3<>/dev/tcp/127.0.0.1/"$p") 2>/dev/null; then
            echo "$p"
            return 0
        fi
    done
    return 1
}

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u "${VELTO_PG_OS_USER:-postgres}" -- "$@"
    else
        "$@"
    fi
}

cmd=${1:-}
case "$cmd" in
available)
    find_bindir >/dev/null
    ;;
start)
    BIN=$(find_bindir) || { echo "PostgreSQL server programs not found" >&2; exit 3; }
    DIR=${2:-$(mktemp -d /tmp/velto-pg.XXXXXX)}
    mkdir -p "$DIR"
    if [ "$(id -u)" -eq 0 ]; then
        chown "${VELTO_PG_OS_USER:-postgres}" "$DIR"
    fi
    chmod 700 "$DIR"
    PORT=$(free_port) || { echo "No free port number for the cluster" >&2; exit 3; }
    as_owner "$BIN/initdb" -D "$DIR/data" -U velto --auth=trust -E UTF8 --locale=C.UTF-8 \
        >"$DIR/initdb.log" 2>&1 || { cat "$DIR/initdb.log" >&2; exit 1; }
    {
        echo "listen_addresses = ''"
        echo "unix_socket_directories = '$DIR'"
        echo "port = $PORT"
        echo "fsync = off"
        echo "synchronous_commit = off"
        echo "full_page_writes = off"
        echo "shared_buffers = 128MB"
        echo "max_connections = 40"
    } | as_owner tee -a "$DIR/data/postgresql.conf" >/dev/null
    as_owner "$BIN/pg_ctl" -D "$DIR/data" -l "$DIR/server.log" -w -t 60 start >/dev/null ||
        { cat "$DIR/server.log" >&2; exit 1; }
    as_owner "$BIN/createdb" -h "$DIR" -p "$PORT" -U velto velto
    echo "export PGHOST='$DIR' PGPORT=$PORT PGUSER=velto PGDATABASE=velto VELTO_PG_DIR='$DIR'"
    ;;
stop)
    DIR=${2:-${VELTO_PG_DIR:-}}
    [ -n "$DIR" ] && [ -d "$DIR/data" ] || { echo "usage: $0 stop DIR" >&2; exit 2; }
    BIN=$(find_bindir) || exit 3
    as_owner "$BIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf -- "$DIR"
    ;;
*)
    echo "usage: $0 start [DIR] | stop DIR | available" >&2
    exit 2
    ;;
esac
