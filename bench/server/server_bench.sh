#!/usr/bin/env bash
# monowheel-server against nginx on loopback, side by side in one run: requests per second
# and p99 latency with wrk for one file fetch (both serve the same file from the same
# folder, with the same number of workers) and for the "GET_USER" command, at a few and at
# many connections; then the server's RSS, and its RSS while unfinished 8 MiB requests are
# held open on it.
# Goals: at 64 connections the file rate at least 0.8 of nginx's and the command p99 under
# 2 ms; at 2,000 connections no errors and the file p99 within 2 times nginx's.
#
#   MONOWHEEL_BENCH_DEPS=1 scripts/install-deps     # wrk and nginx-light
#   bench/server/server_bench.sh [build-dir]          # default: build
#
# Settings: BENCH_SECONDS (5), BENCH_CONNECTIONS (64), BENCH_MANY_CONNECTIONS (2000),
# BENCH_WORKERS (4), BENCH_WRK_THREADS (4), BENCH_UNFINISHED (40).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
server="$build/bin/monowheel-server"
seconds=${BENCH_SECONDS:-5}
connections=${BENCH_CONNECTIONS:-64}
many=${BENCH_MANY_CONNECTIONS:-2000}
unfinished=${BENCH_UNFINISHED:-40}
workers=${BENCH_WORKERS:-4}
wrk_threads=${BENCH_WRK_THREADS:-4}
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

for tool in wrk "$nginx_bin" "$server"; do
  if ! command -v "$tool" >/dev/null && [ ! -x "$tool" ]; then
    echo "server_bench: $tool is missing (MONOWHEEL_BENCH_DEPS=1 scripts/install-deps; build the server)" >&2
    exit 1
  fi
done

# wrk, nginx and the server each hold one descriptor per connection.
if [ "$(ulimit -n)" -lt $((many * 2 + 256)) ]; then ulimit -n $((many * 2 + 256)); fi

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
# The build's package copy, else the source one (publish checks what it is given).
cp "$( [ -f "$build/bin/package/$file" ] && echo "$build/bin/package/$file" || echo "data/package/$file")" \
  "$work/pkg/$file"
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
worker_rlimit_nofile $((many * 2 + 256));
events { worker_connections $((many + 256)); }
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

# "<requests/s> <p99 ms> <server CPU us/request> <errors>" from one wrk run with $3
# connections against the server process $2; wrk's report stays in $work/wrk.txt. Errors are
# wrk's socket errors (connect, read, write, time-out) and non-2xx answers.
measure() {
  local out before after
  before=$(cpu_ticks "$2")
  out=$(wrk -t"$wrk_threads" -c"$3" -d"${seconds}s" --timeout 10s --latency "$1")
  after=$(cpu_ticks "$2")
  printf '%s\n\n' "$out" >>"$work/wrk.txt"
  local rps p99 errors cpu
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us$/,"",v); v/=1000} else if (v ~ /ms$/) {sub(/ms$/,"",v)} else if (v ~ /s$/) {sub(/s$/,"",v); v*=1000}; print v}' <<<"$out")
  errors=$(awk '/Socket errors:/ {gsub(/,/,""); n += $4 + $6 + $8 + $10} /Non-2xx/ {n += $NF} END {print n + 0}' <<<"$out")
  cpu=$(awk -v t=$((after - before)) -v hz="$ticks_per_second" -v r="$rps" -v s="$seconds" \
    'BEGIN {printf "%.1f", t / hz * 1e6 / (r * s)}')
  echo "$rps $p99 $cpu $errors"
}

row() {  # label, then a measure result
  local rps p99 cpu errors
  read -r rps p99 cpu errors <<<"$2"
  printf '%-38s %12.0f %10.2f %14s %8s\n' "$1" "$rps" "$p99" "$cpu" "$errors"
}

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
rss_mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }

load=$(cut -d' ' -f1-3 /proc/loadavg)
nginx_url="http://127.0.0.1:$nginx_port/550/$file"
file_url="http://127.0.0.1:$file_port/550/$file"
echo "loopback, ${seconds} s each, $workers workers for both servers, wrk -t$wrk_threads"
echo "load average before the run: $load"
printf '%-38s %12s %10s %14s %8s\n' "" "requests/s" "p99 ms" "CPU us/request" "errors"
few_nginx=$(measure "$nginx_url" "$nginx_pid" "$connections")
row "nginx, file $file, $connections conn." "$few_nginx"
few_file=$(measure "$file_url" "$server_pid" "$connections")
row "monowheel-server, same file" "$few_file"
few_cmd=$(measure "$get_user" "$server_pid" "$connections")
row "monowheel-server, GET_USER" "$few_cmd"
many_nginx=$(measure "$nginx_url" "$nginx_pid" "$many")
row "nginx, file, $many conn." "$many_nginx"
many_file=$(measure "$file_url" "$server_pid" "$many")
row "monowheel-server, same file" "$many_file"
rss_runs=$(rss_kb "$server_pid")

read -r nginx_rps _ _ nginx_errors <<<"$few_nginx"
read -r file_rps _ _ few_errors <<<"$few_file"
read -r _ cmd_p99 _ cmd_errors <<<"$few_cmd"
read -r _ many_nginx_p99 _ _ <<<"$many_nginx"
read -r _ many_p99 _ many_errors <<<"$many_file"
goal() { awk -v ok="$1" 'BEGIN {print ok ? "met" : "MISSED"}'; }
ratio=$(awk -v a="$file_rps" -v b="$nginx_rps" 'BEGIN {printf "%.2f", a / b}')
p99_ratio=$(awk -v a="$many_p99" -v b="$many_nginx_p99" 'BEGIN {printf "%.2f", a / b}')
echo "$connections conn.: file rate / nginx $ratio (goal >= 0.80: $(goal "$(awk -v r="$ratio" 'BEGIN {print (r >= 0.8)}')")); GET_USER p99 $cmd_p99 ms (goal < 2: $(goal "$(awk -v p="$cmd_p99" 'BEGIN {print (p < 2)}')")); errors $((few_errors + cmd_errors))"
echo "$many conn.: file p99 / nginx $p99_ratio (goal <= 2: $(goal "$(awk -v r="$p99_ratio" 'BEGIN {print (r <= 2)}')")); errors $many_errors (goal 0: $(goal "$((many_errors == 0))"))"
echo "server RSS after the runs: $(rss_mb "$rss_runs") MB"

# Unfinished requests of 8 MiB (just under the request limit), held open together.
size=$((8 * 1024 * 1024 - 4096))
for kind in line body; do
  read -r refused other before held after < <(python3 bench/server/unfinished_requests.py \
    "$command_port" "$server_pid" "$unfinished" "$size" "$kind")
  per=$(awk -v a="$held" -v b="$before" -v n=$((unfinished - refused - other)) \
    'BEGIN {printf "%.1f", (n > 0) ? (a - b) / 1024 / n : 0}')
  echo "$unfinished unfinished 8 MiB request ${kind/body/bodie}s: RSS $(rss_mb "$before") -> $(rss_mb "$held") MB" \
    "($per MB per request held; $refused answered 503, $other other answers), $(rss_mb "$after") MB after they close"
done
kill -0 "$server_pid" || { echo "server_bench: the server is gone" >&2; exit 1; }
# wrk's own reports, for a closer look.
cp "$work/wrk.txt" "$build/server_bench_wrk.txt" 2>/dev/null || true
