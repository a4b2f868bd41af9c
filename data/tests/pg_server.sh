#!/usr/bin/env bash
# A private PostgreSQL server for the tests: pg_server.sh start|stop DIR
# The cluster lives in DIR/data and listens only on a Unix socket in DIR (no TCP port), with
# trust authentication for the local socket. Run as root (as CI does), the server runs as
# the postgres user and DIR belongs to it.
set -euo pipefail
acao=${1:?start ou stop}
dir=${2:?pasta}
bin=${ZORV_PG_BIN:-/usr/lib/postgresql/15/bin}

como_postgres() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

case "$acao" in
start)
    # The server's socket is DIR/.s.PGSQL.5432, whose address holds at most 107 bytes.
    socket="$dir/.s.PGSQL.5432"
    if [ "$(printf '%s' "$socket" | wc -c)" -gt 107 ]; then
        echo "pasta longa demais para o socket do servidor (até 107 bytes): $socket" >&2
        exit 1
    fi
    if [ -f "$dir/data/postmaster.pid" ]; then
        como_postgres "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
    como_postgres "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log"; exit 1; }
    como_postgres "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-k $dir -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
        start >/dev/null || { cat "$dir/server.log"; exit 1; }
    echo "PostgreSQL de teste em $dir"
    ;;
stop)
    # The cluster is thrown away: no checkpoint to wait for.
    if [ -f "$dir/data/postmaster.pid" ]; then
        como_postgres "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null || true
    fi
    rm -rf "$dir"
    ;;
*)
    echo "uso: $0 start|stop PASTA" >&2
    exit 2
    ;;
esac
