#!/usr/bin/env bash
# The layering check passes on a tree that follows docs/layering.md and docs/engine-layering.md
# and names every file and include or library that does not.
#   check_layering_test.sh REPO
set -euo pipefail

repo=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/docs" "$tree/engine/core" "$tree/game/common" "$tree/game/arpg" \
    "$tree/game/combat" "$tree/tests/game/arpg"
cp "$repo/docs/layering.md" "$repo/docs/engine-layering.md" "$tree/docs/"

# A tree in order: combat uses arpg and common, its library links them.
printf '#include "game/arpg/A.h"\n#include "game/common/C.h"\n#include "engine/core/E.h"\n' \
    >"$tree/game/combat/B.cpp"
printf 'dw_module(dw_game_combat SOURCES B.cpp DEPS dw_core dw_game_arpg dw_game_common)\n' \
    >"$tree/game/combat/CMakeLists.txt"
printf '#include "engine/core/E.h"\n' >"$tree/engine/core/E.cpp"
out=$(bash "$repo/scripts/check-layering" "$tree" 2>&1) || {
    echo "a tree in order was refused:"
    echo "$out"
    exit 1
}

# Then one fault of each kind.
printf '#include "game/combat/B.h"\n' >"$tree/game/common/C.h"
printf '#include "game/combat/B.h"\n' >"$tree/engine/core/E.h"
printf 'dw_module(dw_game_arpg SOURCES A.cpp ../combat/B.cpp DEPS dw_game_combat)\n' \
    >"$tree/game/arpg/CMakeLists.txt"
printf '#include "tests/game/combat/CreatureScene.h"\n' >"$tree/tests/game/arpg/A_test.cpp"
printf '#include "engine/render/R.h"\n' >"$tree/engine/core/E.cpp"
printf 'dw_module(dw_core SOURCES E.cpp DEPS dw_render)\n' >"$tree/engine/core/CMakeLists.txt"
mkdir -p "$tree/game/elsewhere" "$tree/engine/elsewhere"
if out=$(bash "$repo/scripts/check-layering" "$tree" 2>&1); then
    echo "a tree with faults passed:"
    echo "$out"
    exit 1
fi
status=0
for expected in \
    'game/common/C.h:1: includes "game/combat/B.h"; common may use no other game folder' \
    'engine/core/E.h:1: includes "game/combat/B.h"; the engine never includes game/ or app/' \
    'game/arpg/CMakeLists.txt:1: links dw_game_combat; arpg may use only common' \
    'game/arpg/CMakeLists.txt:1: builds a source of another folder' \
    'tests/game/arpg/A_test.cpp:1: includes "tests/game/combat/CreatureScene.h"; arpg may use only common' \
    'game/elsewhere: not in the order of docs/layering.md' \
    'engine/core/E.cpp:1: includes "engine/render/R.h"; core may use no other module' \
    'engine/core/CMakeLists.txt:1: links dw_render; core may use no other module' \
    'engine/elsewhere: not in the table of docs/engine-layering.md'; do
    if ! grep -qF -- "$expected" <<<"$out"; then
        echo "missing: $expected"
        status=1
    fi
done
[ $status -eq 0 ] || { echo "the check said:"; echo "$out"; }
exit $status
