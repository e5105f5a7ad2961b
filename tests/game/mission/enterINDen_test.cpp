// enterINDen and findMate: the den entrance's flag follows the creature; the mate starts resting.

#include "game/mission/enterINDen.h"

#include "MealScene.h"
#include "game/mission/findMate.h"

namespace missiontest {
namespace {

using DenEntrance = MealScene;

// The creature starts away from the entrance, is put at its centre, and then 20 units beyond it,
// so the flag is checked before entering, inside and after leaving.
TEST_F(DenEntrance, TheFlagIsSetWhileTheCreatureIsInside) {
    creatureThatEats();
    volume("DenEntrance", "Untagged", {0.0f, 1.0f, 20.0f}, {6.0f, 6.0f, 6.0f})
        .addComponent<enterINDen>();
    step();
    EXPECT_FALSE(enterINDen::denEntrance);
    player->transform().setPosition({0.0f, 0.05f, 20.0f});
    step();
    EXPECT_TRUE(enterINDen::denEntrance);
    player->transform().setPosition({0.0f, 0.05f, 40.0f});
    step();
    EXPECT_FALSE(enterINDen::denEntrance);
}

TEST_F(DenEntrance, OthersComingAndGoingChangeNothing) {
    creatureThatEats();
    volume("DenEntrance", "Untagged", {0.0f, 1.0f, 0.0f}, {6.0f, 6.0f, 6.0f})
        .addComponent<enterINDen>();
    dw::SceneObject& shark = rt.createObject("Shark");
    shark.setTag("Enemy");
    shark.transform().setPosition({0.0f, 1.0f, 0.0f});
    // The collider lets the shark really enter and leave the volume.
    shark.addComponent<dw::SphereCollider>().radius = 0.5f;
    step();
    // Both are inside now, and the flag must be set by the creature, or the check after the shark
    // has left would prove nothing.
    ASSERT_TRUE(enterINDen::denEntrance);
    shark.transform().setPosition({0.0f, 1.0f, 50.0f});
    step();
    EXPECT_TRUE(enterINDen::denEntrance);
}

TEST_F(DenEntrance, TheMateStartsResting) {
    dw::SceneObject& mate = rt.createObject("Mate");
    auto& mateAnim = mate.addComponent<dw::Animation>();
    // With automatic play off, a playing "Rest" can only have been started by findMate, which also
    // has to find the Animation on its own object since none is assigned.
    mateAnim.playAutomatically = false;
    mateAnim.addClip(clip("Rest", 2.0f, dw::WrapMode::Loop));
    auto& find = mate.addComponent<findMate>();
    step();
    EXPECT_EQ(find.anim.get(), &mateAnim);
    EXPECT_TRUE(mateAnim.isPlaying("Rest"));
}

}  // namespace
}  // namespace missiontest
