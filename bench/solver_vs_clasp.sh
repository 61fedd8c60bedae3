#!/usr/bin/env bash
# The solver bridge against bare clasp on the optimizer's models of the generated schools of 10,
# 30 and 60 class groups (every rule family on). Release build; prints Markdown tables.
#   bench/solver_vs_clasp.sh [tessaryn_engine_benchmark options, e.g. --threads 2]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
[[ -f "$build/build.ninja" ]] || cmake --preset release -S "$root" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$build" -j 3 --target tessaryn_write_optimizer_models tessaryn_engine_benchmark \
  >/dev/null
models="$(mktemp -d)"
trap 'rm -rf "$models"' EXIT
"$build/bench/tessaryn_write_optimizer_models" "$models" 10 30 60
"$build/bench/tessaryn_engine_benchmark" "$models"/school-10.model "$models"/school-30.model \
  "$models"/school-60.model --threads 2 "$@"
