#!/usr/bin/env bash
# Fails when one drawn gameplay frame at 1280x720 on High, the default level,
# costs more than 5 % over the instruction count stored in
# bench/draw-instructions.txt (scripts/callgrind-draw.sh, all of the
# software driver's work in the calling thread). A change that means to cost
# more (or saves) writes the new figure there. About four minutes.
#
#   scripts/draw-guard.sh        (build in $WH_BUILD_DIR, default build-callgrind)
set -euo pipefail
cd "$(dirname "$0")/.."
stored=$(grep -v '^#' bench/draw-instructions.txt | tr -d '[:space:]')
out=$(./scripts/callgrind-draw.sh 4 2>&1) || true
echo "$out"
measured=$(echo "$out" | awk '/^level 4:/ {print $3}')
if [ -z "$measured" ]; then
  echo "no instruction count from scripts/callgrind-draw.sh" >&2
  exit 1
fi
limit=$((stored + stored / 20))
if [ "$measured" -gt "$limit" ]; then
  echo "a drawn frame on High costs $measured instructions, more than 5 % over the stored $stored" \
    "(bench/draw-instructions.txt); make it cheaper, or store the new figure if the cost is meant" >&2
  exit 1
fi
echo "a drawn frame on High costs $measured instructions (stored $stored, limit $limit)"
