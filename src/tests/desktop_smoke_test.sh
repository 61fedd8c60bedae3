#!/usr/bin/env bash
# Starts the program in its window under Xvfb on a fresh data directory, waits for the page to
# show the window and settle, and saves a screenshot. Then, without a display, the program must
# say so and serve on the loopback interface instead; on the window's data directory that server
# lists the demo school the first start seeded. Between the two, SIGTERM must close a window with
# status 0.
# Usage: desktop_smoke_test.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
data=$(mktemp -d)
server=
cleanup() {
  if [[ -n $server ]]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$data"
}
trap cleanup EXIT
# GTK and WebKit keep caches for the whole process; they are not leaks of ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

rm -f "$out/window.png"
status=0
timeout 120 xvfb-run -a -s "-screen 0 1920x1200x24" \
  "$program" --data-dir "$data/school" --screenshot "$out/window.png" \
  >"$out/window.txt" 2>"$out/window.err" || status=$?
if ((status != 0)); then
  echo "the window run failed (status $status):"
  cat "$out/window.txt" "$out/window.err"
  exit 1
fi
grep -q "screenshot saved to" "$out/window.txt"
test -s "$out/window.png"
# The page rendered its shell: the sidebar's first entry and the school switcher.
for text in "Resumen" "Elige un centro"; do
  grep -q "$text" "$out/window.txt" || { echo "\"$text\" is not on the page:"; cat "$out/window.txt"; exit 1; }
done
echo "window: $out/window.png"

# SIGTERM closes the window through the program's own shutdown, with status 0. The signal is
# caught from the start of main; the data directory's lock file says the program is past that.
rm -f "$out/signal.status"
timeout 120 xvfb-run -a -s "-screen 0 1920x1200x24" bash -c '
  "$1" --data-dir "$2" >"$3/signal.txt" 2>"$3/signal.err" &
  window=$!
  for _ in $(seq 600); do [[ -e $2/tessaryn.lock ]] && break; sleep 0.1; done
  sleep 2
  kill -TERM "$window"
  status=0
  wait "$window" || status=$?
  echo "$status" >"$3/signal.status"' _ "$program" "$data/signal" "$out" || true
status=$(cat "$out/signal.status" 2>/dev/null || echo "none")
if [[ $status != 0 ]]; then
  echo "the window did not end cleanly on SIGTERM (status $status):"
  cat "$out/signal.txt" "$out/signal.err"
  exit 1
fi
echo "window: SIGTERM ended it with status 0"

# No display: the program serves instead and says why.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --data-dir "$data/school" \
  >"$out/serve.txt" 2>"$out/serve.err" &
server=$!
address=
for _ in $(seq 300); do
  address=$(grep -o "http://127.0.0.1:[0-9]*/?token=[0-9a-f]*" "$out/serve.txt" || true)
  [[ -n $address ]] && break
  sleep 0.1
done
[[ -n $address ]] || { echo "the server did not start:"; cat "$out/serve.txt" "$out/serve.err"; exit 1; }
grep -q "serving on the loopback interface instead (--serve)" "$out/serve.err"

# POST /ipc/list_schools over bash's own TCP connection.
port=${address#http://127.0.0.1:}
port=${port%%/*}
token=${address##*token=}
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'POST /ipc/list_schools HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nAuthorization: Bearer %s\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}' \
  "$port" "$token" >&3
reply=$(timeout 30 cat <&3)
exec 3<&-
[[ $reply == "HTTP/1.1 200"* && $reply == *"IES Ejemplo"* ]] || {
  echo "the demo school is not listed:"; echo "$reply"; exit 1; }
echo "no display: served instead, with the demo school"
