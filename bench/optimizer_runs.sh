#!/usr/bin/env bash
# Whole optimizer runs (tessaryn_optimize) on the generated schools of 10, 30 and 60 class
# groups, without and with the rule families, and of 150 class groups with them: time to the
# first complete roster, objective at 5, 30 and 60 s, the bound, the floor of the load-balance
# terms (no roster's objective is below it), the final summary, how far the run went past its
# budget and the peak resident memory of the run with its solver processes.
# Then the stop latency: runs of 20 s on the 150 class groups stopped at points of the run's time
# plan, each with the time from the stop to the run's return. Release build; prints Markdown.
#   bench/optimizer_runs.sh [SECONDS [WORKERS]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
seconds="${1:-30}"
workers="${2:-2}"
# TESSARYN_BENCH_BIN: a folder with built tessaryn_generate_school and tessaryn_optimize to
# measure instead (an earlier build kept for comparison); nothing is built then.
bin="${TESSARYN_BENCH_BIN:-}"
if [[ -z $bin ]]; then
  if [[ ! -f "$build/build.ninja" ]]; then
    launcher=()
    command -v ccache >/dev/null &&
      launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake --preset release -S "$root" "${launcher[@]}" >/dev/null
  fi
  cmake --build "$build" -j 3 --target tessaryn_generate_school tessaryn_optimize >/dev/null
  bin="$build/bench"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs tessaryn_optimize with the given arguments, events to $work/events.jsonl; prints the
# peak resident memory (MB) of the process and its descendants, sampled every 20 ms.
measure() {
  python3 - "$work/events.jsonl" "$@" <<'PY'
import os, subprocess, sys, time
out, command = sys.argv[1], sys.argv[2:]
def tree_rss(root):
    children, rss = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit(): continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
            rss[int(entry)] = int(fields[21]) * os.sysconf("SC_PAGE_SIZE")
        except (OSError, IndexError, ValueError):
            pass
    total, stack = 0, [root]
    while stack:
        pid = stack.pop()
        total += rss.get(pid, 0)
        stack.extend(children.get(pid, []))
    return total
with open(out, "w") as events:
    process = subprocess.Popen(command, stdout=events)
    peak = 0
    while process.poll() is None:
        peak = max(peak, tree_rss(process.pid))
        time.sleep(0.02)
if process.returncode != 0:
    sys.exit(f"{command[0]} exited with {process.returncode}")
print(f"{peak / 1e6:.0f}")
PY
}

echo "| school | families | first complete roster | objective 5 s | objective 30 s | objective 60 s | bound | load-balance floor | status | missing | over budget | peak memory |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
for school_case in 10:off 10:on 30:off 30:on 60:off 60:on 150:on; do
  groups="${school_case%:*}"
  families="${school_case#*:}"
  school="$work/school-$groups-$families.json"
  flag=()
  [[ $families == on ]] && flag=(--families)
  "$bin/tessaryn_generate_school" "$groups" "$school" "${flag[@]}"
  peak="$(measure "$bin/tessaryn_optimize" "$school" --seconds "$seconds" \
    --workers "$workers")"
  python3 - "$groups" "$families" "$work/events.jsonl" "$seconds" "$peak" <<'PY'
import json, sys
groups, families, path, budget, peak = sys.argv[1:6]
complete, at, summary, floor = None, {5: None, 30: None, 60: None}, {}, None
for line in open(path):
    event = json.loads(line)
    if "summary" in event:
        summary = event["summary"]
    elif event.get("event") == "solution":
        floor = event.get("idealObjective", floor)
        for limit in at:
            if event["elapsedSecs"] <= limit: at[limit] = event["objectiveValue"]
    elif "sessionsPlaced" in event and complete is None:
        if event["sessionsPlaced"] == event["sessionsTotal"]:
            complete = event["elapsedSecs"]
text = lambda v, f="%.0f": "-" if v is None else f % v
over = summary["wallSecs"] - float(budget) if "wallSecs" in summary else None
print("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s MB |" % (
    groups, families, text(complete, "%.1f s"), text(at[5]), text(at[30]), text(at[60]),
    text(summary.get("bound")), text(floor), summary.get("status", "-"),
    summary.get("lessonsMissing", "-"),
    text(over, "%+.2f s"), peak))
PY
done

echo
echo "| stop at (20 s run, 150 class groups) | returned after the stop | status | missing |"
echo "|---|---|---|---|"
school="$work/school-150-on.json"
for stop in 0.5 2 6 12.5 18; do
  measure "$bin/tessaryn_optimize" "$school" --seconds 20 --workers "$workers" \
    --stop-at "$stop" >/dev/null
  python3 - "$stop" "$work/events.jsonl" <<'PY'
import json, sys
stop, path = float(sys.argv[1]), sys.argv[2]
summary = {}
for line in open(path):
    event = json.loads(line)
    if "summary" in event: summary = event["summary"]
print("| %.1f s | %.2f s | %s | %s |" % (stop, summary.get("wallSecs", stop) - stop,
                                        summary.get("status", "-"),
                                        summary.get("lessonsMissing", "-")))
PY
done
