/*
 * Turns the mission's open goals into marks on the map. In each GUI pass objectives() walks the
 * goal table, passes over goals already met and gathers the positions of the matching objects;
 * onGui() projects them through the map camera and draws the marker at each. No positions are kept
 * between passes, so marks follow objects that move, vanish or appear.
 */
#include "game/mission/MinimapMarkers.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "game/common/Layers.h"
#include "game/common/Tags.h"
#include "game/mission/MissionGoals.h"
#include "game/mission/gameplay.h"
#include "game/player/ShipsDestroy.h"

DW_COMPONENT(MinimapMarkers) {
    c.field("mission", &MinimapMarkers::mission)
        .field("mapCamera", &MinimapMarkers::mapCamera)
        .field("marker", &MinimapMarkers::marker)
        .field("size", &MinimapMarkers::size);
}

std::vector<dw::Vec3> MinimapMarkers::objectives() const {
    std::vector<dw::Vec3> out;
    if (!mission) return out;
    dw::Runtime& rt = runtime();
    // A layer of -1 takes every object with the tag. Sharks and dolphins share the enemy tag, so
    // only the layer tells them apart.
    auto tagged = [&](const char* tag, int layer) {
        for (dw::SceneObject* o : rt.findObjectsWithTag(tag)) {
            if (layer < 0 || o->layer() == layer) out.push_back(o->transform().position());
        }
    };
    for (const GoalCondition& g : MissionGoals::of(mission->Currentlevel)) {
        if (g.met()) continue;
        // A goal is recognised by the address of the counter it points to, not by the counter's
        // value.
        if (g.tally == &gameplay::diamond) tagged(tags::kDiamond, -1);
        if (g.tally == &gameplay::human) tagged(tags::kHuman, -1);
        if (g.tally == &gameplay::fish) tagged(tags::kFish, -1);
        if (g.tally == &gameplay::shark) tagged(tags::kEnemy, layers::kShark);
        if (g.tally == &gameplay::dolphin) tagged(tags::kEnemy, layers::kDolphin);
        if (g.tally == &gameplay::ship) {
            for (ShipsDestroy* s : rt.findObjectsOfType<ShipsDestroy>())
                out.push_back(s->transform().position());
        }
    }
    return out;
}

void MinimapMarkers::onGui(dw::Gui& gui) {
    dw::Camera* cam = mapCamera.get();
    if (!cam || !cam->enabled() || !cam->object().activeInHierarchy() || !marker) return;
    const dw::Vec4 map = cam->pixelRect();
    // Half a mark is kept free at each edge: on a map starting at x = 10 and 200 wide, a mark of
    // size 14 has its centre between 17 and 203.
    const float half = size * 0.5f;
    for (const dw::Vec3& at : objectives()) {
        const dw::Vec3 p = cam->worldToScreenPoint(at);
        // Off the map: kept just inside its edge, in the thing's direction.
        const float x = std::clamp(p.x, map.x + half, map.x + map.z - half);
        const float y = std::clamp(p.y, map.y + half, map.y + map.w - half);
        gui.drawTexture({x - half, y - half, size, size}, marker);
    }
}
