#!/usr/bin/env bash
# Starts the program in its window under Xvfb on a fresh data directory, waits for the page to
# show the window, saves a screenshot and checks that the demo school is on it. Then checks that
# without a display the program says so and serves on the loopback interface instead.
# Usage: desktop_smoke_test.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# GTK and WebKit keep caches for the whole process; they are not leaks of ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

rm -f "$out/window.png"
timeout 90 xvfb-run -a -s "-screen 0 1920x1200x24" \
  "$program" --data-dir "$data/window" --screenshot "$out/window.png" >"$out/window.txt" 2>"$out/window.err" || {
  echo "the window run failed (status $?):"; cat "$out/window.txt" "$out/window.err"; exit 1; }
grep -q "screenshot saved to" "$out/window.txt"
test -s "$out/window.png"
grep -q "IES Ejemplo" "$out/window.txt" || { echo "the demo school is not on the page:"; cat "$out/window.txt"; exit 1; }
echo "window: $out/window.png"

# No display: the program serves instead and says why.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --data-dir "$data/serve" >"$out/serve.txt" 2>"$out/serve.err" &
pid=$!
for _ in $(seq 100); do
  grep -q "Tessaryn listening on http://127.0.0.1:" "$out/serve.txt" && break
  sleep 0.1
done
kill "$pid"
wait "$pid" || true
grep -q "serving on the loopback interface instead (--serve)" "$out/serve.err"
grep -q "Tessaryn listening on http://127.0.0.1:" "$out/serve.txt"
echo "no display: served instead"
