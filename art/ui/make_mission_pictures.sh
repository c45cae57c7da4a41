#!/usr/bin/env bash
# Pictures of where each mission starts, for the level tiles, the mode cards
# and the loading screens: the built game's own screenshot of every mission a
# moment after its start, without the interface, and of the menu's street and
# the showroom.
# Written to content/pictures/ (commit them). Run after building:
#   art/ui/make_mission_pictures.sh            (WH_BUILD_DIR picks another build)
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${WH_BUILD_DIR:-build}/wheelhouse
out=content/pictures
size=768x432  # one picture serves a tile and a whole screen, cut to either's shape
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shot() {  # picture name, scenario text, then options of the run
    local name=$1 script=$2
    shift 2
    printf '%s\n' "$script" >"$work/$name.txt"
    if ! "$bin" --save-dir "$work/save-$name" --size "$size" --script "$work/$name.txt" "$@" \
        --screenshot "$out/$name.png" >"$work/$name.log" 2>&1; then
        cat "$work/$name.log"
        exit 1
    fi
    echo "$out/$name.png"
}

start() {  # mode, mission, scene, camera holding the arrow
    printf '%s\n' 'ads fill=0,latency=0,length=1,fail-open=0' "set-int Mode $1" 'set-int selectedPlayer 0' \
        "set Qor_SecretData.CurrentMission $2" "load $3" 'wait 1.5' 'call /Canvas Hide /Canvas/HUD' \
        "call /Canvas Hide $4/Arrow" 'frames 2'
}

for k in $(seq 0 19); do
    shot "mission-career-$k" "$(start 1 "$k" GamePlay /CarCamera)"
done
shot mission-free "$(start 2 20 GamePlay /CarCamera)"
for k in $(seq 0 9); do
    shot "mission-flying-$k" "$(start 3 "$k" FlyingMode /FlightCamera)"
done
shot menu-street "$(printf '%s\n' 'ads fill=0,latency=0,length=1,fail-open=0' 'load Qor_Menu' 'wait 1' \
    'call /Canvas Hide /Canvas/TopBar' 'call /Canvas Hide /Canvas/MainMenu' 'frames 2')"
shot showroom "$(printf '%s\n' 'ads fill=0,latency=0,length=1,fail-open=0' 'load Qor_PlayerSelection' 'wait 1' \
    'call /Canvas Hide /Canvas/TopBar' 'call /Canvas Hide /Canvas/SelectionUI' 'frames 2')"
