#!/usr/bin/env bash
# The commands against each store, side by side in one run: requests per second and p99
# latency with wrk for GET_USER (a read) and UPLOAD_USER_STAT (a write and its commit), through
# one server on SQLite, one on PostgreSQL, and two on one PostgreSQL database (a wrk on each at
# once: the rates summed, the worse p99). The PostgreSQL is a throw-away cluster on loopback
# (scripts/temp-postgres) with fsync and synchronous commits on, as in production. The
# requests cycle over many registered players, so the writes do not all wait on one row.
# Goals: two servers on PostgreSQL write at least 1.6 times as fast as one, and every p99
# stays under 5 ms at 64 connections.
#
#   MONOWHEEL_BENCH_DEPS=1 scripts/install-deps     # wrk
#   bench/server/store_bench.sh [build-dir]           # default: build
#
# Settings: BENCH_SECONDS (5), BENCH_CONNECTIONS (64, for each server), BENCH_WORKERS (each
# server's --threads), BENCH_WRK_THREADS (4, for each wrk), BENCH_PLAYERS (200).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
server="$build/bin/monowheel-server"
seconds=${BENCH_SECONDS:-5}
connections=${BENCH_CONNECTIONS:-64}
workers=${BENCH_WORKERS:-}
# Unset: each server's own default (4 on SQLite, 16 on PostgreSQL).
threads_flag=()
[ -n "$workers" ] && threads_flag=(--threads "$workers")
wrk_threads=${BENCH_WRK_THREADS:-4}
players=${BENCH_PLAYERS:-200}
script=bench/server/player_commands.lua
pg_bin=${MONOWHEEL_PG_BINDIR:-/usr/lib/postgresql/15/bin}
psql_bin=$(command -v psql || echo "$pg_bin/psql")

for tool in wrk curl "$psql_bin" "$server"; do
  if ! command -v "$tool" >/dev/null && [ ! -x "$tool" ]; then
    echo "store_bench: $tool is missing (MONOWHEEL_BENCH_DEPS=1 scripts/install-deps; build the server)" >&2
    exit 1
  fi
done
# Every player's slice of requests goes to one wrk thread of its own.
if [ $((players)) -lt $((2 * wrk_threads)) ]; then
  echo "store_bench: BENCH_PLAYERS must be at least twice BENCH_WRK_THREADS" >&2
  exit 1
fi

work=$(mktemp -d /tmp/mw-store-bench-XXXXXX)
pids=()
# shellcheck source=scripts/temp-postgres
source scripts/temp-postgres
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  temp_postgres_stop
  rm -rf "$work"
}
trap cleanup EXIT

# A cluster of our own, whatever the environment names: its settings change below.
unset MONOWHEEL_TEST_PG
temp_postgres_start >"$work/temp-postgres.log" || { cat "$work/temp-postgres.log" >&2; exit 1; }
admin=$MONOWHEEL_TEST_PG
pg() { "$psql_bin" "$admin" -X -q -v ON_ERROR_STOP=1 -At "$@"; }
# The test cluster is made for speed; a benchmark of the store wants its real durability.
pg -c "ALTER SYSTEM SET fsync = on" -c "ALTER SYSTEM SET synchronous_commit = on" \
  -c "ALTER SYSTEM SET full_page_writes = on" -c "SELECT pg_reload_conf()" >/dev/null
for _ in $(seq 50); do
  [ "$(pg -c 'SHOW fsync')$(pg -c 'SHOW synchronous_commit')" = "onon" ] && break
  sleep 0.1
done
[ "$(pg -c 'SHOW fsync')" = on ] || { echo "store_bench: fsync did not turn on" >&2; exit 1; }
pg_url() { echo "${admin%/*}/$1"; }

# Starts a server on the store $2 (a path or URL) with the logs named $1; sets started_pid
# and started_port.
start_server() {
  "$server" --db "$2" --content "$work/content-$1" --bind 127.0.0.1 --command-port 0 \
    --file-port 0 "${threads_flag[@]}" --rate-burst 1000000 --rate-per-minute 10000000 \
    >"$work/$1.access.log" 2>"$work/$1.log" &
  started_pid=$!
  pids+=("$started_pid")
  started_port=""
  for _ in $(seq 200); do
    started_port=$(sed -n 's/.*commands on [^:]*:\([0-9]*\), files on.*/\1/p' "$work/$1.log")
    [ -n "$started_port" ] && return 0
    kill -0 "$started_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "store_bench: the server $1 did not start" >&2
  cat "$work/$1.log" >&2
  exit 1
}

stop_server() {
  kill -TERM "$1"
  wait "$1" 2>/dev/null || true
}

envelope() {  # the game's escaping of a compact envelope
  printf '%%7B%%22cmd%%22:%%22%s%%22,%%22param%%22:%%7B%s%%7D,%%22uid%%22:0,%%22app_ver%%22:550%%7D' "$1" "$2"
}

# Registers the players through the server on port $1 into the file $2 ("uid token google_id").
register_players() {
  local i answer uid token
  : >"$2"
  for i in $(seq "$players"); do
    answer=$(curl -fsS "http://127.0.0.1:$1/?data=$(envelope REGISTER "%22name%22:%22p$i%22,%22google_id%22:%22bench-$i%22")")
    uid=$(sed -n 's/.*"user_id":\([0-9]*\).*/\1/p' <<<"$answer")
    token=$(sed -n 's/.*"token":"\([^"]*\)".*/\1/p' <<<"$answer")
    if [ -z "$uid" ] || [ -z "$token" ]; then
      echo "store_bench: REGISTER answered $answer" >&2
      exit 1
    fi
    echo "$uid $token bench-$i" >>"$2"
  done
}

# wrk on port $1 with command $2 for the slices from $3 of $4; the report goes to $5.
run_wrk() {
  wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" --timeout 10s --latency -s "$script" \
    "http://127.0.0.1:$1/" -- "$work/players.txt" "$2" "$3" "$4" >"$5"
}

# "<requests/s> <p99 ms> <errors>" of one wrk report. Errors are wrk's socket errors
# (connect, read, write, time-out) and non-2xx answers.
summary() {
  local rps p99 errors
  rps=$(awk '/^Requests\/sec:/ {print $2}' "$1")
  p99=$(awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us$/,"",v); v/=1000} else if (v ~ /ms$/) {sub(/ms$/,"",v)} else if (v ~ /s$/) {sub(/s$/,"",v); v*=1000}; print v}' "$1")
  errors=$(awk '/Socket errors:/ {gsub(/,/,""); n += $4 + $6 + $8 + $10} /Non-2xx/ {n += $NF} END {print n + 0}' "$1")
  echo "${rps:-0} ${p99:-0} $errors"
}

# Each server in "$@" (ports) gets a wrk of its own, all at once, on slices of their own.
measure() {
  local command=$1
  shift
  local n=$# i=0 port reports=()
  local wrk_pids=()
  for port in "$@"; do
    reports+=("$work/wrk-$command-$n-$i.txt")
    run_wrk "$port" "$command" $((i * wrk_threads)) $((n * wrk_threads)) "${reports[$i]}" &
    wrk_pids+=($!)
    i=$((i + 1))
  done
  for pid in "${wrk_pids[@]}"; do wait "$pid"; done
  local total=0 worst=0 errors=0 rps p99 e
  for report in "${reports[@]}"; do
    cat "$report" >>"$work/wrk.txt"
    read -r rps p99 e < <(summary "$report")
    total=$(awk -v a="$total" -v b="$rps" 'BEGIN {print a + b}')
    worst=$(awk -v a="$worst" -v b="$p99" 'BEGIN {print (b > a) ? b : a}')
    errors=$((errors + e))
  done
  echo "$total $worst $errors"
}

row() {  # label, then a measure result
  local rps p99 errors
  read -r rps p99 errors <<<"$2"
  printf '%-44s %12.0f %10.2f %8s\n' "$1" "$rps" "$p99" "$errors"
}

# Saves must really be stored: a run that only got refusals measures nothing.
check_saves() {  # label, row count
  if [ "$2" -lt "$players" ]; then
    echo "store_bench: $1 stored saves for $2 of $players players" >&2
    exit 1
  fi
}

load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "loopback, ${seconds} s each, $connections connections and --threads ${workers:-"as defaulted (4 SQLite, 16 PostgreSQL)"} for each server," \
  "wrk -t$wrk_threads each, $players players; PostgreSQL 15 with fsync and synchronous commits on"
echo "load average before the run: $load"
printf '%-44s %12s %10s %8s\n' "" "requests/s" "p99 ms" "errors"

start_server sqlite "$work/server.db"
register_players "$started_port" "$work/players.txt"
sqlite_read=$(measure GET_USER "$started_port")
row "one server, SQLite: GET_USER" "$sqlite_read"
sqlite_write=$(measure UPLOAD_USER_STAT "$started_port")
row "one server, SQLite: UPLOAD_USER_STAT" "$sqlite_write"
check_saves SQLite "$(python3 -c 'import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute("SELECT COUNT(*) FROM saves").fetchone()[0])' "$work/server.db")"
stop_server "$started_pid"

pg -c "CREATE DATABASE bench_one" -c "CREATE DATABASE bench_two" >/dev/null
start_server pg-one "$(pg_url bench_one)"
register_players "$started_port" "$work/players.txt"
one_read=$(measure GET_USER "$started_port")
row "one server, PostgreSQL: GET_USER" "$one_read"
one_write=$(measure UPLOAD_USER_STAT "$started_port")
row "one server, PostgreSQL: UPLOAD_USER_STAT" "$one_write"
check_saves "one server on PostgreSQL" "$("$psql_bin" "$(pg_url bench_one)" -XAt -c 'SELECT COUNT(*) FROM saves')"
stop_server "$started_pid"

start_server pg-a "$(pg_url bench_two)"
port_a=$started_port
start_server pg-b "$(pg_url bench_two)"
port_b=$started_port
register_players "$port_a" "$work/players.txt"
two_read=$(measure GET_USER "$port_a" "$port_b")
row "two servers, one PostgreSQL: GET_USER" "$two_read"
two_write=$(measure UPLOAD_USER_STAT "$port_a" "$port_b")
row "two servers, one PostgreSQL: UPLOAD_USER_STAT" "$two_write"
check_saves "two servers on PostgreSQL" "$("$psql_bin" "$(pg_url bench_two)" -XAt -c 'SELECT COUNT(*) FROM saves')"

goal() { awk -v ok="$1" 'BEGIN {print ok ? "met" : "MISSED"}'; }
read -r one_rps _ _ <<<"$one_write"
read -r two_rps _ _ <<<"$two_write"
ratio=$(awk -v a="$two_rps" -v b="$one_rps" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}')
worst=0
errors=0
for result in "$sqlite_read" "$sqlite_write" "$one_read" "$one_write" "$two_read" "$two_write"; do
  read -r _ p99 e <<<"$result"
  worst=$(awk -v a="$worst" -v b="$p99" 'BEGIN {print (b > a) ? b : a}')
  errors=$((errors + e))
done
echo "UPLOAD_USER_STAT, two servers / one on PostgreSQL: $ratio (goal >= 1.6: $(goal "$(awk -v r="$ratio" 'BEGIN {print (r >= 1.6)}')"))"
echo "worst p99 $worst ms (goal < 5: $(goal "$(awk -v p="$worst" 'BEGIN {print (p < 5)}')")); errors $errors (goal 0: $(goal "$((errors == 0))"))"
# wrk's own reports, for a closer look.
cp "$work/wrk.txt" "$build/store_bench_wrk.txt" 2>/dev/null || true
