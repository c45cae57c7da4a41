#!/usr/bin/env bash
# Makes the README's pictures (docs/*.png) with the screenshot command, which
# draws through EGL and needs no display. Run after building.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${WH_BUILD_DIR:-build}/wheelhouse
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shot() {  # name, then the options of the run
    local name=$1
    shift
    if ! "$bin" --save-dir "$work/save-$name" --size 1280x720 "$@" --screenshot "docs/$name.png" \
        >"$work/$name.log" 2>&1; then
        cat "$work/$name.log"
        exit 1
    fi
    echo "docs/$name.png"
}

mission='ads fill=1,latency=0,length=1,fail-open=0
set-int Mode 1
set-int selectedPlayer 0
set Qor_SecretData.CurrentMission 0
load GamePlay
wait 1.5'

printf 'frames 2\nclick /Canvas/SelectionUI/CustomiseButton\nwait 0.5\n' >"$work/garage.txt"
printf '%s\n' "$mission" >"$work/mission.txt"
printf '%s\nautopilot \"/Missions/Mission0/CheckPoint 1\" \"/Missions/Mission0/CheckPoint 2\" /Missions/Mission0/Goal\ncall Autopilot setArriveDistance 4\nuntil-active /Canvas/MissionComplete 120\nwait 1\n' "$mission" \
    >"$work/complete.txt"

printf 'set-int Level 4\nframes 2\nclick /Canvas/ModeSelection/Career\nwait 0.5\n' >"$work/levels.txt"

shot menu --scene Qor_Menu --after 1
shot levels --scene Qor_SelectLevel --script "$work/levels.txt"
shot showroom --scene Qor_PlayerSelection --after 1
shot garage --scene Qor_PlayerSelection --script "$work/garage.txt"
shot mission --script "$work/mission.txt"
shot complete --script "$work/complete.txt"
