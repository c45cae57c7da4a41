#!/usr/bin/env bash
# Fails when one gameplay frame costs more than 10 % over the instruction count
# stored in bench/frame-instructions.txt. The count is deterministic, so a
# change that means to cost more (or saves) writes the new figure there.
#
#   scripts/frame-guard.sh        (build in $WH_BUILD_DIR, default build-callgrind)
set -euo pipefail
cd "$(dirname "$0")/.."
stored=$(grep -v '^#' bench/frame-instructions.txt | tr -d '[:space:]')
# The two runs can differ by a few instructions where heap addresses move
# (the test folder's name holds the process id); the first run's count is
# the one held to the budget.
out=$(./scripts/callgrind.sh 2>&1) || true
echo "$out"
measured=$(echo "$out" | awk '/^run 1:/ {print $3}')
if [ -z "$measured" ]; then
  echo "no instruction count from scripts/callgrind.sh" >&2
  exit 1
fi
limit=$((stored + stored / 10))
if [ "$measured" -gt "$limit" ]; then
  echo "a gameplay frame costs $measured instructions, more than 10 % over the stored $stored" \
    "(bench/frame-instructions.txt); make it cheaper, or store the new figure if the cost is meant" >&2
  exit 1
fi
echo "a gameplay frame costs $measured instructions (stored $stored, limit $limit)"
