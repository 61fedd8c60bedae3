#!/usr/bin/env bash
# A second launch on the data directory of a running window asks that window to come to the
# front and ends with status 0, the first window staying open. Without a session bus to reach it
# by, the data directory's lock refuses the second launch, with the reason.
# Usage: desktop_second_launch_test.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# GTK and WebKit keep caches for the whole process; they are not leaks of ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

# Starts the first window on $2, waits for its page to show it, then runs the second launch and
# ends the first with SIGTERM. Writes the second's status, and the first's, in $3.
cat >"$out/launches.sh" <<'SCRIPT'
program=$1 data=$2 out=$3
"$program" --data-dir "$data" >"$out/first.txt" 2>"$out/first.err" &
first=$!
for _ in $(seq 1200); do grep -q "window shown" "$out/first.err" 2>/dev/null && break; sleep 0.1; done
status=0
timeout 60 "$program" --data-dir "$data" >"$out/second.txt" 2>"$out/second.err" || status=$?
echo "$status" >"$out/second.status"
for _ in $(seq 100); do grep -q "asked for the window" "$out/first.err" && break; sleep 0.1; done
kill -0 "$first" && echo alive >"$out/first.alive"
kill -TERM "$first"
status=0
wait "$first" || status=$?
echo "$status" >"$out/first.status"
SCRIPT

fail() { echo "$1"; for f in first.err second.err; do echo "== $f"; tail -20 "$out/$f"; done; exit 1; }

rm -f "$out"/*.status "$out/first.alive"
timeout 180 xvfb-run -a -s "-screen 0 1280x800x24" \
  dbus-run-session -- bash "$out/launches.sh" "$program" "$data/school" "$out" >/dev/null 2>&1 || true
[[ $(cat "$out/second.status" 2>/dev/null) == 0 ]] || fail "the second launch did not end with status 0"
grep -q "its window was brought to the front" "$out/second.err" || fail "the second launch did not say why it ended"
grep -q "a later launch on this data directory asked for the window" "$out/first.err" ||
  fail "the first window was not asked for its window"
[[ -e $out/first.alive ]] || fail "the first window ended with the second launch"
[[ $(cat "$out/first.status" 2>/dev/null) == 0 ]] || fail "the first window did not end cleanly on SIGTERM"
echo "with a session bus: the second launch brought the first window to the front"

# Without an address GLib would start a bus of the display's own through dbus-launch.
if command -v dbus-launch >/dev/null; then
  echo "without a session bus: not tried, dbus-launch would start one"
  exit 0
fi
rm -f "$out"/*.status "$out/first.alive"
timeout 180 xvfb-run -a -s "-screen 0 1280x800x24" \
  env -u DBUS_SESSION_BUS_ADDRESS \
  bash "$out/launches.sh" "$program" "$data/school" "$out" >/dev/null 2>&1 || true
[[ $(cat "$out/second.status" 2>/dev/null) == 1 ]] || fail "without a bus the second launch did not end with status 1"
grep -q "is in use by another running Tessaryn" "$out/second.err" || fail "without a bus the second launch did not say why"
[[ -e $out/first.alive ]] || fail "without a bus the first window ended with the second launch"
[[ $(cat "$out/first.status" 2>/dev/null) == 0 ]] || fail "without a bus the first window did not end cleanly"
echo "without a session bus: the data directory's lock refused the second launch"
