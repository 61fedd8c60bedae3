#!/usr/bin/env bash
# Whole optimizer runs (tessaryn_optimize) on the real schools of the shared benchmark folder
# and on generated schools, one table row per run: time to the first complete roster and to
# the first with every rule kept, objective at 5, 30 and 60 s, the final status, the rules its
# roster bends (per family, from the result's snapshot), how far the
# run went past its budget, and the peak resident memory of the optimizer's process and of it
# with its solver children; then, per school, its fastest and slowest run to every rule kept
# with their seeds and the highest peak. Then the stop latency: runs of 20 s on the 150 class
# groups stopped at points of the run's time plan, each with the time from the stop to the
# run's return.
# Release build; prints Markdown.
#   bench/optimizer_runs.sh [SECONDS [WORKERS [RUNS [SCHOOL...]]]]
# WORKERS "default" leaves the optimizer's own default. SCHOOL is a real school's name (putss,
# pbs, fgps, dgspro, isj, wths, maps, concoly13t1a), gN or gN-plain (the generated school of N
# class groups with or without the rule families), fN (the generated full-week school of N
# class groups), bN (the full-week school with doubles against Blocked slots: no roster keeps
# every rule), or "stops" for the stop latency; the default is every real school, g10, g30,
# g60, g72, g150 and f40, then the stops. RUNS repeats each school's run, run k with --seed k.
# The real schools are read from TESSARYN_BENCH_SCHOOLS (default ../shared/benchmarks/schools
# beside the repository); they are another project's data and are never copied here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
seconds="${1:-30}"
workers="${2:-4}"
runs="${3:-1}"
shift $(($# < 3 ? $# : 3))
schools=("$@")
if [[ ${#schools[@]} -eq 0 ]]; then
  schools=(putss pbs fgps dgspro isj wths maps concoly13t1a g10 g30 g60 g72 g150 f40 stops)
fi
real_schools="${TESSARYN_BENCH_SCHOOLS:-$root/../shared/benchmarks/schools}"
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
worker_flag=()
[[ $workers != default ]] && worker_flag=(--workers "$workers")

# Runs tessaryn_optimize with the given arguments, events to $work/events.jsonl; prints the
# peak resident memory (MB) of the process alone and with its descendants, sampled every 20 ms.
measure() {
  python3 - "$work/events.jsonl" "$@" <<'PY'
import os, subprocess, sys, time
out, command = sys.argv[1], sys.argv[2:]
page = os.sysconf("SC_PAGE_SIZE")
def executable(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return None
def rss_of_tree(root):
    children, rss, program = {}, {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit(): continue
        try:
            # The program before the size: a vfork child that runs its own program in between
            # is counted at its own size, never at the optimizer's.
            program[int(entry)] = executable(int(entry))
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
            rss[int(entry)] = int(fields[21]) * page
        except (OSError, IndexError, ValueError):
            pass
    # A child started by vfork shares the optimizer's memory until it runs its program: it is
    # not counted again.
    own_executable = program.get(root)
    total, stack = 0, [root]
    while stack:
        pid = stack.pop()
        if pid == root or program.get(pid) != own_executable:
            total += rss.get(pid, 0)
        stack.extend(children.get(pid, []))
    return rss.get(root, 0), total
with open(out, "w") as events:
    process = subprocess.Popen(command, stdout=events)
    own_peak = tree_peak = 0
    while process.poll() is None:
        own, tree = rss_of_tree(process.pid)
        own_peak, tree_peak = max(own_peak, own), max(tree_peak, tree)
        time.sleep(0.02)
if process.returncode != 0:
    sys.exit(f"{command[0]} exited with {process.returncode}")
print(f"{own_peak / 1e6:.0f} {tree_peak / 1e6:.0f}")
PY
}

# One table row from the events of a run: school, budget, peaks.
row() {
  python3 - "$work/events.jsonl" "$@" <<'PY'
import json, sys
path, school, seed, budget, own_peak, tree_peak, runs_file = sys.argv[1:8]
complete = kept = None
at, summary = {5: None, 30: None, 60: None}, {}
counts = ("sessions", "teacherBlocks", "weeklyCap", "dailyMinimum", "onCall", "activityHours",
          "roomSlots", "pins")
done = {"sessions": "Placed", "teacherBlocks": "Kept", "weeklyCap": "Met",
        "dailyMinimum": "Met", "onCall": "Covered", "activityHours": "Met",
        "roomSlots": "Ok", "pins": "Kept"}
last_snapshot = None
for line in open(path):
    event = json.loads(line)
    if "summary" in event:
        summary = event["summary"]
    elif event.get("event") == "solution":
        for limit in at:
            if event["elapsedSecs"] <= limit <= float(budget):
                at[limit] = event["objectiveValue"]
    elif event.get("event") == "elasticSnapshot":
        last_snapshot = event
        if complete is None and event["sessionsPlaced"] == event["sessionsTotal"]:
            complete = event["elapsedSecs"]
        if kept is None and all(event[c + done[c]] == event[c + "Total"] for c in counts):
            kept = event["elapsedSecs"]
# What the result bends, by family: from the result's own snapshot, the run's last.
names = {"sessions": "lessons", "teacherBlocks": "blocked", "weeklyCap": "cap",
         "dailyMinimum": "minimum", "onCall": "on-call", "activityHours": "activity",
         "roomSlots": "rooms", "pins": "pins"}
bent = "-" if last_snapshot is None else ", ".join(
    "%s %d" % (names[c], last_snapshot[c + "Total"] - last_snapshot[c + done[c]])
    for c in counts if last_snapshot[c + done[c]] != last_snapshot[c + "Total"]) or "none"
text = lambda v, f="%.0f": "never" if v is None else f % v
cell = lambda v: "-" if v is None else "%.0f" % v
over = summary["wallSecs"] - float(budget) if "wallSecs" in summary else None
print("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s MB | %s MB |" % (
    school, text(complete, "%.2f s"), text(kept, "%.2f s"), cell(at[5]), cell(at[30]),
    cell(at[60]), cell(summary.get("objective")), summary.get("status", "-"),
    summary.get("lessonsMissing", "-"), bent, "-" if over is None else "%+.2f s" % over,
    own_peak, tree_peak))
with open(runs_file, "a") as runs:
    runs.write("%s %s %s %s %s\n" % (school, seed, "never" if kept is None else kept,
                                     summary.get("status", "-"), tree_peak))
PY
}

# The school record file of a school's name, made when it is generated.
school_file() {
  local name="$1"
  case "$name" in
    g*-plain) local groups="${name#g}"; groups="${groups%-plain}"
      "$bin/tessaryn_generate_school" "$groups" "$work/$name.json" >/dev/null
      echo "$work/$name.json" ;;
    g*) "$bin/tessaryn_generate_school" "${name#g}" "$work/$name.json" --families >/dev/null
      echo "$work/$name.json" ;;
    f[0-9]*) "$bin/tessaryn_generate_school" "${name#f}" "$work/$name.json" --full-week >/dev/null
      echo "$work/$name.json" ;;
    b[0-9]*) "$bin/tessaryn_generate_school" "${name#b}" "$work/$name.json" \
        --full-week-blocked-doubles >/dev/null
      echo "$work/$name.json" ;;
    *) echo "$real_schools/$name.json" ;;
  esac
}

echo "$seconds s runs, workers: $workers"
echo
: >"$work/runs.txt"
echo "| school | first complete | every rule kept | objective 5 s | objective 30 s | objective 60 s | final objective | status | missing | rules bent | over budget | peak process | peak with solvers |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for name in "${schools[@]}"; do
  [[ $name == stops ]] && continue
  file="$(school_file "$name")"
  for ((seed = 1; seed <= runs; ++seed)); do
    read -r own tree < <(measure "$bin/tessaryn_optimize" "$file" --seconds "$seconds" \
      "${worker_flag[@]}" --seed "$seed")
    row "$name" "$seed" "$seconds" "$own" "$tree" "$work/runs.txt"
  done
done

# Per school over its runs: the fastest and the slowest to every rule kept (a run that never
# kept every rule is the slowest), with their seeds, and the highest peak.
echo
echo "| school | runs | every rule kept, fastest (seed) | slowest (seed) | status of the slowest | highest peak with solvers |"
echo "|---|---|---|---|---|---|"
python3 - "$work/runs.txt" <<'PY'
import sys
by_school = {}
for line in open(sys.argv[1]):
    school, seed, kept, status, peak = line.split()
    by_school.setdefault(school, []).append(
        (float("inf") if kept == "never" else float(kept), int(seed), status, int(peak)))
for school, runs in by_school.items():
    runs.sort()
    text = lambda r: "never (%d)" % r[1] if r[0] == float("inf") else "%.2f s (%d)" % r[:2]
    print("| %s | %d | %s | %s | %s | %d MB |" % (school, len(runs), text(runs[0]),
                                                 text(runs[-1]), runs[-1][2],
                                                 max(r[3] for r in runs)))
PY

[[ " ${schools[*]} " == *" stops "* ]] || exit 0
echo
echo "| stop at (20 s run, 150 class groups) | returned after the stop | status | missing |"
echo "|---|---|---|---|"
school="$(school_file g150)"
for stop in 0.5 2 6 12.5 18; do
  measure "$bin/tessaryn_optimize" "$school" --seconds 20 "${worker_flag[@]}" \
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
