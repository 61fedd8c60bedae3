#!/usr/bin/env bash
# Starts the real program in its window under Xvfb, twice, from two folders beside planted
# ".NAME.incoming" folders (a file list and an executable script "tessaryn", as a cut-short
# installation would leave them): a folder of the program's own (the program and its
# tessaryn.files) and someone else's (the program among other files, no list). No start may
# change either folder or what lies beside it, and no start may run the script.
# Usage: updater_sibling_folder_test.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# GTK and WebKit keep caches for the whole process; they are not leaks of ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

# plant FOLDER: the program in FOLDER, and beside it ".NAME.incoming" with a list and a script.
plant() {
  local folder=$1 incoming
  incoming=$(dirname "$1")/.$(basename "$1").incoming
  mkdir -p "$folder" "$incoming"
  ln "$program" "$folder/tessaryn" 2>/dev/null || cp "$program" "$folder/tessaryn"
  printf 'tessaryn\n' >"$incoming/tessaryn.files"
  printf '#!/bin/sh\ntouch "%s/planted-program-ran"\n' "$work" >"$incoming/tessaryn"
  chmod 755 "$incoming/tessaryn"
}

own=$work/release/tessaryn
plant "$own"
printf 'tessaryn\n' >"$own/tessaryn.files"
foreign=$work/a/bin
plant "$foreign"
echo "a tool of its own" >"$foreign/other-tool"
echo "the user's notes" >"$foreign/notes.txt"

# Every path below the two parents with its type, mode and contents.
snapshot() {
  (cd "$work" && find release a -printf '%y %m %p\n' | sort &&
    find release a -type f -exec sha256sum {} + | sort -k 2)
}
before=$(snapshot)

for folder in "$own" "$foreign"; do
  for start in first next; do
    name=$(basename "$(dirname "$folder")")-$start
    status=0
    timeout 120 xvfb-run -a -s "-screen 0 1920x1200x24" \
      "$folder/tessaryn" --data-dir "$work/data-$name" --screenshot "$out/$name.png" \
      >"$out/$name.txt" 2>"$out/$name.err" || status=$?
    if [[ -e $work/planted-program-ran ]]; then
      echo "the $start start from $folder ran the planted script (status $status)"
      exit 1
    fi
    if ((status != 0)); then
      echo "the $start start from $folder failed (status $status):"
      cat "$out/$name.txt" "$out/$name.err"
      exit 1
    fi
    after=$(snapshot)
    if [[ $after != "$before" ]]; then
      echo "the $start start from $folder changed the folders:"
      diff <(echo "$before") <(echo "$after") || true
      cat "$out/$name.err"
      exit 1
    fi
    echo "$start start from $folder: nothing moved, nothing planted ran"
  done
done
