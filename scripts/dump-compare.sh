#!/usr/bin/env bash
# Plays the headless tour and every scenario with two binaries on the same
# content and compares the state dumps and the printed lines byte for byte:
# the safety net of a change that must not change what the game does.
#   scripts/dump-compare.sh OLD_BINARY NEW_BINARY [CONTENT_DIR]
set -euo pipefail
old=$1 new=$2
content=${3:-$(cd "$(dirname "$0")/.." && pwd)/content}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for script in "$content"/scenarios/*.txt; do
  name=$(basename "$script" .txt)
  for side in old new; do
    bin=${!side}
    mkdir -p "$work/$side/$name/save"
    "$bin" --headless --seed 7 --content "$content" --save-dir "$work/$side/$name/save" \
      --script "$script" --dump "$work/$side/$name.json" >"$work/$side/$name.out" 2>/dev/null || true
  done
  if cmp -s "$work/old/$name.json" "$work/new/$name.json" && cmp -s "$work/old/$name.out" "$work/new/$name.out"; then
    echo "same: $name ($(wc -c <"$work/new/$name.json") bytes of dump)"
  else
    echo "DIFFERENT: $name"
    diff <(head -c 2000000 "$work/old/$name.out") <(head -c 2000000 "$work/new/$name.out") | head -5 || true
    status=1
  fi
done
exit $status
