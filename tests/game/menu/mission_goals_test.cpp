// The shipped mission scene against the missions' goals, read from the scene file as the game
// plays it (the scene carries the menu's scene switch, so its tests live with the menu's): every
// mission's set-up leaves out enough of each kind of take its goal counts, and where a goal wants
// a count exactly, no one contact of the creature can take two at once and jump past it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClipReader.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FileScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/settings/Settings.h"
#include "game/combat/StatusC.h"
#include "game/common/Layers.h"
#include "game/common/StaticsReset.h"
#include "game/common/Tags.h"
#include "game/mission/MissionGoals.h"
#include "game/mission/gameplay.h"
#include "game/player/PlayerAnimationC.h"
#include "game/player/ShipRoute.h"
#include "game/player/ShipsDestroy.h"
#include "game/world/BystanderPen.h"
#include "game/world/TestPatrollingAiC.h"

namespace {

using dw::Vec3;

// The name of each tally a goal counts.
std::string kindOf(const int* tally) {
    const std::map<const int*, std::string> names = {
        {&gameplay::human, "human"},     {&gameplay::shark, "shark"},
        {&gameplay::dolphin, "dolphin"}, {&gameplay::mermaid, "mermaid"},
        {&gameplay::fish, "fish"},       {&gameplay::ship, "ship"},
        {&gameplay::diamond, "diamond"}};
    auto it = names.find(tally);
    return it != names.end() ? it->second : "?";
}

// A circle on the sea's plane (x, z): where a collider reaches, around its object.
struct Circle {
    float x = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
};

float planeDistance(float ax, float az, float bx, float bz) {
    return std::hypot(ax - bx, az - bz);
}

// How far a collider reaches on the plane from its object's position, whichever way it turns.
float planeReach(const dw::Collider& c) {
    auto offset = [](Vec3 center) { return std::hypot(center.x, center.z); };
    if (const auto* s = dynamic_cast<const dw::SphereCollider*>(&c))
        return offset(s->center) + s->radius;
    if (const auto* k = dynamic_cast<const dw::CapsuleCollider*>(&c))
        return offset(k->center) + k->radius;
    if (const auto* cc = dynamic_cast<const dw::CharacterController*>(&c))
        return offset(cc->center) + cc->radius;
    if (const auto* b = dynamic_cast<const dw::BoxCollider*>(&c))
        return offset(b->center) + std::hypot(b->size.x, b->size.z) / 2.0f;
    return 0.0f;
}

class MissionGoals : public testing::Test {
protected:
    MissionGoals() {
        dw::Log::setEcho(false);
        StaticsReset::resetAll();
        dw::AnimationClipReader::addFolder(std::string(DW_CONTENT_DIR) + "/clips");
        rt.scenes().add(library->sceneFile("mission"));
    }
    ~MissionGoals() override { StaticsReset::resetAll(); }

    /// Loads the mission scene at the stored level and runs its first frame: the controller sets
    /// the mission's groups out and the spawner makes the creature.
    void start(int mission) {
        dw::Settings& settings = rt.service<dw::Settings>();
        settings.setInt("StartLevel", 2);
        settings.setInt("Level", mission);
        ASSERT_TRUE(rt.loadSceneNow(0)) << rt.lastSceneError();
        rt.step(1.0f / 60.0f);
        ASSERT_NE(rt.findObjectOfType<gameplay>(), nullptr);
        ASSERT_EQ(rt.findObjectOfType<gameplay>()->Currentlevel, mission);
    }

    /// The active takes of a kind: prey and diamonds by their tag, ships by their wreck
    /// component, enemies by the layer that tallies them when they die.
    [[nodiscard]] std::vector<dw::SceneObject*> takes(const std::string& kind) const {
        if (kind == "human" || kind == "fish" || kind == "diamond") {
            const std::string tag = kind == "human"  ? tags::kHuman
                                    : kind == "fish" ? tags::kFish
                                                     : tags::kDiamond;
            return rt.findObjectsWithTag(tag);
        }
        std::vector<dw::SceneObject*> out;
        if (kind == "ship") {
            for (ShipsDestroy* s : rt.findObjectsOfType<ShipsDestroy>())
                out.push_back(&s->object());
            return out;
        }
        const int layer = kind == "shark"     ? layers::kShark
                          : kind == "dolphin" ? layers::kDolphin
                                              : layers::kMermaid;
        for (StatusC* s : rt.findObjectsOfType<StatusC>()) {
            dw::SceneObject& o = s->object();
            if (o.compareTag(tags::kEnemy) && o.layer() == layer) out.push_back(&o);
        }
        return out;
    }

    /// The widest span of the creature on the plane: two things both touched by it at once are
    /// at most this far apart, beside their own reach.
    [[nodiscard]] float creatureSpan() const {
        dw::SceneObject* creature = rt.findWithTag(tags::kPlayer);
        EXPECT_NE(creature, nullptr);
        if (!creature) return 0.0f;
        std::vector<Circle> parts;
        for (dw::Collider* c : creature->getComponents<dw::Collider>()) {
            Vec3 center{0.0f};
            float radius = 0.0f;
            if (const auto* s = dynamic_cast<const dw::SphereCollider*>(c)) {
                center = s->center;
                radius = s->radius;
            } else if (const auto* cc = dynamic_cast<const dw::CharacterController*>(c)) {
                center = cc->center;
                radius = cc->radius;
            } else {
                radius = planeReach(*c);
            }
            parts.push_back({center.x, center.z, radius});
        }
        float span = 0.0f;
        for (const Circle& a : parts) {
            for (const Circle& b : parts)
                span = std::max(span, planeDistance(a.x, a.z, b.x, b.z) + a.radius + b.radius);
        }
        return span;
    }

    /// The points of the plane a take can be at during the mission: a wanderer anywhere inside
    /// the pen it starts in, a ship anywhere along its route, anything else where it stands.
    /// Empty for a wanderer that no pen holds (it could go anywhere).
    [[nodiscard]] std::vector<Circle> whereItGoes(dw::SceneObject& take) const {
        float reach = 0.0f;
        for (dw::Collider* c : take.getComponents<dw::Collider>()) {
            if (c->isTrigger) reach = std::max(reach, planeReach(*c));
        }
        const Vec3 at = take.transform().position();
        std::vector<Circle> points;
        constexpr float kStep = 0.5f;
        if (take.getComponent<TestPatrollingAiC>()) {
            for (BystanderPen* pen : rt.findObjectsOfType<BystanderPen>()) {
                const Vec3 c = pen->transform().position();
                const float hx = pen->size.x / 2.0f, hz = pen->size.z / 2.0f;
                if (std::abs(at.x - c.x) > hx || std::abs(at.z - c.z) > hz) continue;
                for (float x = -hx; x <= hx + 1e-3f; x += kStep) {
                    for (float z = -hz; z <= hz + 1e-3f; z += kStep)
                        points.push_back({c.x + x, c.z + z, reach});
                }
                return points;
            }
            return points;
        }
        points.push_back({at.x, at.z, reach});
        if (const ShipRoute* route = take.getComponent<ShipRoute>()) {
            const std::vector<Vec3>& p = route->points;
            for (std::size_t i = 0; i < p.size(); ++i) {
                const Vec3 a = p[i], b = p[(i + 1) % p.size()];
                const float length = planeDistance(a.x, a.z, b.x, b.z);
                for (float d = 0.0f; d <= length; d += kStep) {
                    const float t = length > 0.0f ? d / length : 0.0f;
                    points.push_back({a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t, reach});
                }
            }
        }
        return points;
    }

    /// For each "exactly" condition of the mission with more takes out than it counts: the pairs
    /// of takes that one contact of the creature could take together, now or later in the mission.
    [[nodiscard]] std::vector<std::string> overshoots(int mission) const {
        std::vector<std::string> faults;
        const float span = creatureSpan();
        for (const GoalCondition& g : ::MissionGoals::of(mission)) {
            const std::string kind = kindOf(g.tally);
            const std::vector<dw::SceneObject*> out = takes(kind);
            if (!g.exactly || static_cast<int>(out.size()) <= g.count) continue;
            std::vector<std::vector<Circle>> ranges;
            for (dw::SceneObject* t : out) {
                ranges.push_back(whereItGoes(*t));
                if (ranges.back().empty())
                    faults.push_back(t->name() + " wanders with no pen to hold it");
            }
            for (std::size_t a = 0; a < out.size(); ++a) {
                for (std::size_t b = a + 1; b < out.size(); ++b) {
                    float closest = INFINITY;
                    float within = 0.0f;
                    for (const Circle& p : ranges[a]) {
                        for (const Circle& q : ranges[b]) {
                            const float gap = planeDistance(p.x, p.z, q.x, q.z);
                            if (gap < closest) {
                                closest = gap;
                                within = p.radius + q.radius + span;
                            }
                        }
                    }
                    if (closest < within)
                        faults.push_back(out[a]->name() + " and " + out[b]->name() + " come " +
                                         std::to_string(closest) + " apart, within one " + kind +
                                         " contact (" + std::to_string(within) + ")");
                }
            }
        }
        return faults;
    }

    std::shared_ptr<dw::ContentLibrary> library = dw::ContentLibrary::open(DW_CONTENT_DIR);
    dw::Runtime rt;
};

TEST_F(MissionGoals, EveryMissionSetsOutEnoughOfEachKindItsGoalCounts) {
    for (int mission = 1; mission <= gameplay::kMissionCount; ++mission) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        start(mission);
        ASSERT_FALSE(::MissionGoals::of(mission).empty());
        for (const GoalCondition& g : ::MissionGoals::of(mission)) {
            const std::string kind = kindOf(g.tally);
            EXPECT_GE(static_cast<int>(takes(kind).size()), g.count) << kind;
        }
    }
}

TEST_F(MissionGoals, NoContactTakesTwoDiamondsOrTwoShipsWhereAMissionCountsThemExactly) {
    for (int mission : {1, 3}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        start(mission);
        const std::vector<std::string> faults = overshoots(mission);
        EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    }
}

// Fish and the enemies that are tallied swim low enough for a creature on the floor to bite them:
// its lowest height, and a bite's reach above it without rising (a shark at 1.35 is bitten from
// the floor). A dolphin put higher could not be bitten in five tries by a player. What lives on
// the beach, above the sea (the crocodile), is taken there as the people are.
TEST_F(MissionGoals, EveryFishAndEnemyInTheSeaSwimsWithinABiteOfTheFloor) {
    constexpr float kBiteAboveFloor = 1.5f;
    constexpr float kSeaLevel = 23.0f;
    for (int mission = 1; mission <= gameplay::kMissionCount; ++mission) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        start(mission);
        for (const char* kind : {"fish", "shark", "dolphin", "mermaid"}) {
            for (dw::SceneObject* take : takes(kind)) {
                if (take->transform().position().y > kSeaLevel) continue;
                EXPECT_LE(take->transform().position().y,
                          PlayerAnimationC::kFloorHeight + kBiteAboveFloor)
                    << take->name();
            }
        }
    }
}

// A ship sails over the sea floor all along its route, with room beside it for the spot off its
// side from which the creature rams it: past the floor's edge a rammed-at creature falls out of
// the world.
TEST_F(MissionGoals, EveryShipSailsOverTheSeaFloorWithRoomToRamIt) {
    constexpr float kRoom = 8.0f;
    start(12);
    dw::SceneObject* floor = rt.findIncludingInactive("SeaFloor");
    ASSERT_NE(floor, nullptr);
    const auto* box = floor->getComponent<dw::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const Vec3 center = floor->transform().position();
    const Vec3 half = floor->transform().lossyScale() * box->size / 2.0f;
    const std::vector<dw::SceneObject*> ships = takes("ship");
    ASSERT_FALSE(ships.empty());
    for (dw::SceneObject* ship : ships) {
        // The least room left to the floor's edge anywhere along the route.
        float least = INFINITY;
        for (const Circle& at : whereItGoes(*ship)) {
            least = std::min(
                {least, half.x - std::abs(at.x - center.x), half.z - std::abs(at.z - center.z)});
        }
        EXPECT_GE(least, kRoom) << ship->name();
    }
}

// Mission 2 wants exactly two people: a creature holding one that swallows two more at once has
// passed the goal for good, so no two people of its beach groups wander within one bite.
TEST_F(MissionGoals, NoBiteSwallowsTwoPeopleInTheMissionThatCountsThemExactly) {
    start(2);
    const std::vector<std::string> faults = overshoots(2);
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

}  // namespace
