#!/usr/bin/env bash
# Makes content/models again from the scripts in art/ (commit what changes).
# Usage: scripts/build-art.sh [family ...]   e.g. scripts/build-art.sh cars
#        scripts/build-art.sh mission-pictures  (the pictures of the missions' starts; needs the build)
set -euo pipefail
cd "$(dirname "$0")/.."
# The mission pictures are shot by the built game itself, not by Blender.
if [ "${1:-}" = "mission-pictures" ]; then exec art/ui/make_mission_pictures.sh; fi
missing=()
for p in blender python3-numpy; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
args=()
[ $# -gt 0 ] && args=(-- "$@")
blender -b --factory-startup --python-exit-code 1 --python art/build.py "${args[@]}" 2>&1 |
  grep -v -e "Draco mesh compression" -e "More than one shader node tex image" -e "^$" -e "INFO" || true
test "${PIPESTATUS[0]}" -eq 0
