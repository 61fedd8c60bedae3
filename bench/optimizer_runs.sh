#!/usr/bin/env bash
# Whole optimizer runs (tessaryn_optimize) on the generated schools of 10, 30 and 60 class
# groups, without and with the rule families: time to the first complete roster, objective at
# 5 s and 30 s, the bound, and the final summary. Release build; prints a Markdown table.
#   bench/optimizer_runs.sh [SECONDS [WORKERS]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
seconds="${1:-30}"
workers="${2:-2}"
[[ -f "$build/build.ninja" ]] || cmake --preset release -S "$root" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$build" -j 3 --target tessaryn_generate_school tessaryn_optimize >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "| school | families | first complete roster | objective 5 s | objective 30 s | bound | status | missing |"
echo "|---|---|---|---|---|---|---|---|"
for groups in 10 30 60; do
  for families in off on; do
    school="$work/school-$groups-$families.json"
    flag=()
    [[ $families == on ]] && flag=(--families)
    "$build/bench/tessaryn_generate_school" "$groups" "$school" "${flag[@]}"
    "$build/bench/tessaryn_optimize" "$school" --seconds "$seconds" --workers "$workers" \
      >"$work/events.jsonl"
    python3 - "$groups" "$families" "$work/events.jsonl" <<'PY'
import json, sys
groups, families, path = sys.argv[1:4]
complete, at5, at30, summary = None, None, None, {}
for line in open(path):
    event = json.loads(line)
    if "summary" in event:
        summary = event["summary"]
    elif event.get("event") == "solution":
        if event["elapsedSecs"] <= 5: at5 = event["objectiveValue"]
        if event["elapsedSecs"] <= 30: at30 = event["objectiveValue"]
    elif "sessionsPlaced" in event and complete is None:
        if event["sessionsPlaced"] == event["sessionsTotal"]:
            complete = event["elapsedSecs"]
text = lambda v, f="%.0f": "-" if v is None else f % v
print("| %s | %s | %s | %s | %s | %s | %s | %s |" % (
    groups, families, text(complete, "%.1f s"), text(at5), text(at30),
    text(summary.get("bound")), summary.get("status", "-"), summary.get("lessonsMissing", "-")))
PY
  done
done
