#!/usr/bin/env bash
# monowheel-server against nginx on loopback, side by side in one run: requests per second
# and p99 latency with wrk for one file fetch (both serve the same file from the same
# folder, with the same number of workers) and for the "GET_USER" command.
# Goals: the file rate at least half of nginx's; the command p99 under 5 ms at 64 connections.
#
#   MONOWHEEL_BENCH_DEPS=1 scripts/install-deps     # wrk and nginx-light
#   bench/server/server_bench.sh [build-dir]          # default: build
#
# Settings: BENCH_SECONDS (5), BENCH_CONNECTIONS (64), BENCH_WORKERS (4), BENCH_WRK_THREADS (4).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
server="$build/bin/monowheel-server"
seconds=${BENCH_SECONDS:-5}
connections=${BENCH_CONNECTIONS:-64}
workers=${BENCH_WORKERS:-4}
wrk_threads=${BENCH_WRK_THREADS:-4}
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

for tool in wrk "$nginx_bin" "$server"; do
  if ! command -v "$tool" >/dev/null && [ ! -x "$tool" ]; then
    echo "server_bench: $tool is missing (MONOWHEEL_BENCH_DEPS=1 scripts/install-deps; build the server)" >&2
    exit 1
  fi
done

work=$(mktemp -d /tmp/mw-server-bench-XXXXXX)
# nginx's workers drop to an unprivileged user when started as root: they must read the files.
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The same folder for both: one published version with a config file of the usual size.
mkdir -p "$work/pkg"
file=item_base.json
if [ -f "$build/bin/package/$file" ]; then
  cp "$build/bin/package/$file" "$work/pkg/$file"
else
  printf '{"items":[%s{"id":"last"}]}\n' "$(printf '{"id":"coin_a","tkit":"simp"},%.0s' $(seq 40))" \
    >"$work/pkg/$file"
fi
echo "[\"$file\"]" >"$work/pkg/file_list.json"
"$server" publish --content "$work/content" --version 550 --from "$work/pkg" >/dev/null

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}
nginx_port=$(free_port)
mkdir -p "$work/nginx"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes $workers;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log $work/nginx/access.log;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/content;
    location / { default_type application/json; }
  }
}
CONF
"$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' 2>>"$work/nginx/error.log" &
nginx_pid=$!
pids+=("$nginx_pid")

"$server" --db "$work/server.db" --content "$work/content" --bind 127.0.0.1 --command-port 0 \
  --file-port 0 --threads "$workers" >"$work/access.log" 2>"$work/server.log" &
server_pid=$!
pids+=("$server_pid")
ports=""
for _ in $(seq 100); do
  ports=$(sed -n 's/.*commands on [^:]*:\([0-9]*\), files on [^:]*:\([0-9]*\).*/\1 \2/p' "$work/server.log")
  [ -n "$ports" ] && break
  sleep 0.05
done
[ -n "$ports" ] || { echo "server_bench: the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
read -r command_port file_port <<<"$ports"

envelope() {  # the game's escaping of a compact envelope
  printf '%%7B%%22cmd%%22:%%22%s%%22,%%22param%%22:%%7B%s%%7D,%%22uid%%22:0,%%22app_ver%%22:550%%7D' "$1" "$2"
}
curl -fsS "http://127.0.0.1:$command_port/?data=$(envelope REGISTER '%22name%22:%22bench%22,%22google_id%22:%22bench%22')" \
  >/dev/null
get_user="http://127.0.0.1:$command_port/?data=$(envelope GET_USER '%22google_id%22:%22bench%22')"
curl -fsS "$get_user" | grep -q '"user_id":1' || { echo "server_bench: GET_USER does not answer" >&2; exit 1; }
for _ in $(seq 50); do curl -fsS "http://127.0.0.1:$nginx_port/550/$file" >/dev/null 2>&1 && break; sleep 0.05; done

# CPU time (clock ticks) used so far by a process and its children that are still running.
cpu_ticks() {
  local total=0 pid
  for pid in "$1" $(pgrep -P "$1" || true); do
    total=$((total + $(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
ticks_per_second=$(getconf CLK_TCK)

# "Requests/sec", the 99% latency in ms and the server's CPU microseconds per request from
# one wrk run against the server process $2; wrk's report stays in $work.
measure() {
  local out before after
  before=$(cpu_ticks "$2")
  out=$(wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" --latency "$1")
  after=$(cpu_ticks "$2")
  echo "$out" >>"$work/wrk.txt"
  local rps p99
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us$/,"",v); v/=1000} else if (v ~ /ms$/) {sub(/ms$/,"",v)} else if (v ~ /s$/) {sub(/s$/,"",v); v*=1000}; print v}' <<<"$out")
  if grep -q "Non-2xx" <<<"$out"; then
    echo "server_bench: error answers from $1" >&2
    echo "$out" >&2
    return 1
  fi
  local cpu
  cpu=$(awk -v t=$((after - before)) -v hz="$ticks_per_second" -v r="$rps" -v s="$seconds" \
    'BEGIN {printf "%.1f", t / hz * 1e6 / (r * s)}')
  echo "$rps $p99 $cpu"
}

load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "loopback, $connections connections, ${seconds} s each, $workers workers for both servers, wrk -t$wrk_threads"
nginx_result=$(measure "http://127.0.0.1:$nginx_port/550/$file" "$nginx_pid")
file_result=$(measure "http://127.0.0.1:$file_port/550/$file" "$server_pid")
cmd_result=$(measure "$get_user" "$server_pid")
read -r nginx_rps nginx_p99 nginx_cpu <<<"$nginx_result"
read -r file_rps file_p99 file_cpu <<<"$file_result"
read -r cmd_rps cmd_p99 cmd_cpu <<<"$cmd_result"

echo "load average before the run: $load"
printf '%-34s %12s %10s %14s\n' "" "requests/s" "p99 ms" "CPU us/request"
printf '%-34s %12.0f %10.2f %14s\n' "nginx, file $file" "$nginx_rps" "$nginx_p99" "$nginx_cpu"
printf '%-34s %12.0f %10.2f %14s\n' "monowheel-server, same file" "$file_rps" "$file_p99" "$file_cpu"
printf '%-34s %12.0f %10.2f %14s\n' "monowheel-server, GET_USER" "$cmd_rps" "$cmd_p99" "$cmd_cpu"
ratio=$(awk -v a="$file_rps" -v b="$nginx_rps" 'BEGIN {printf "%.2f", a / b}')
file_goal=$(awk -v r="$ratio" 'BEGIN {print (r >= 0.5) ? "met" : "MISSED"}')
cmd_goal=$(awk -v p="$cmd_p99" 'BEGIN {print (p < 5) ? "met" : "MISSED"}')
echo "file rate / nginx: $ratio (goal >= 0.50: $file_goal); GET_USER p99 $cmd_p99 ms (goal < 5: $cmd_goal)"
