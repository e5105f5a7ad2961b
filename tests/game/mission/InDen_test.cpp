// InDen: the den panel follows the den entrance, and its three toggles put the family to rest
// and take it out again, switching the companions (and, for sleep, the creature's animation
// driver and the touch controls) off and on.

#include "game/mission/InDen.h"

#include "MealScene.h"
#include "game/arpg/AIfriendC.h"
#include "game/mission/enterINDen.h"

namespace missiontest {
namespace {

// Shared by the creature, the mate and the young, so one call can check the same clip on all
// three. Sleeping plays "StartRest", then "Go To Sleep", and ends with "EndRest"; sitting plays
// "Rest" and ends with "End Rest".
const char* const kRestClips[] = {"StartRest", "EndRest", "Go To Sleep", "Rest", "End Rest"};

// A den built by hand around the creature of the player's tests. The pointers below are null until
// den() has run, so each test calls it first; the objects belong to the runtime and are not freed
// here.
class Den : public MealScene {
protected:
    /// The creature, its mate and young (each a companion with a clip player of its own), the
    /// den's controller with its panel, and the touch controls.
    void den(bool nameTheCreature = true) {
        // This has to come first: it provides the creature's clip player, its driver and the
        // player object, and familyMember() takes the player's transform as the companion's
        // master.
        creature();
        // The clips loop, so one of 0.8 s still counts as playing when a test looks a full second
        // after it began.
        for (const char* name : kRestClips) anim->addClip(clip(name, 0.8f, dw::WrapMode::Loop));
        controls = &rt.createObject("TouchControls");
        dw::BuildScope scope(rt);
        mateAnim = &familyMember("Mate", mate);
        childAnim = &familyMember("Young", child);
        dw::SceneObject& o = rt.createObject("Den");
        panel = &rt.createObject("DenPanel", &o.transform());
        inDen = &o.addComponent<InDen>();
        inDen->Mateanim = mateAnim;
        inDen->Childanim = childAnim;
        inDen->mate = mate;
        inDen->child = child;
        inDen->pati = panel;
        inDen->cfpp1 = controls;
        // Left out, both fields stay empty, which is the case where the den has to find the
        // creature for itself.
        if (nameTheCreature) {
            inDen->Playeranim = anim;
            inDen->player = animation;
        }
    }
    void expectAllPlay(const char* clip, bool withPlayer = true) {
        if (withPlayer) {
            EXPECT_TRUE(anim->isPlaying(clip)) << "creature: " << clip;
        }
        EXPECT_TRUE(mateAnim->isPlaying(clip)) << "mate: " << clip;
        EXPECT_TRUE(childAnim->isPlaying(clip)) << "young: " << clip;
    }
    // Reads the components' own switches, so it tells whether a companion is allowed to follow,
    // not whether it is moving.
    void expectCompanions(bool enabled) {
        EXPECT_EQ(mate->enabled(), enabled);
        EXPECT_EQ(child->enabled(), enabled);
    }

    InDen* inDen = nullptr;
    dw::SceneObject* panel = nullptr;
    dw::SceneObject* controls = nullptr;
    dw::Animation* mateAnim = nullptr;
    dw::Animation* childAnim = nullptr;
    AIfriendC* mate = nullptr;
    AIfriendC* child = nullptr;

private:
    // Hands back two things: the clip player as the result, and the companion through the
    // reference to the caller's pointer, which fills `mate` or `child`.
    dw::Animation& familyMember(const char* name, AIfriendC*& companion) {
        dw::SceneObject& o = rt.createObject(name);
        o.transform().setPosition({4.0f, 0.05f, 4.0f});
        companion = &o.addComponent<AIfriendC>();
        companion->master = &player->transform();
        auto& a = rt.createObject("Model", &o.transform()).addComponent<dw::Animation>();
        // With automatic play off, a clip found playing was started by the den and not by the
        // player itself.
        a.playAutomatically = false;
        for (const char* clipName : kRestClips) a.addClip(clip(clipName, 0.8f, dw::WrapMode::Loop));
        return a;
    }
};

TEST_F(Den, ThePanelShowsWhileTheCreatureIsInTheEntranceAndTheTogglesKeepTheirState) {
    den();
    step();
    EXPECT_FALSE(panel->activeSelf());
    // The flag is static and is set by hand here, with no trigger volume involved. The panel
    // follows it on the next step, not at once.
    enterINDen::denEntrance = true;
    step();
    EXPECT_TRUE(panel->activeSelf());
    inDen->SitinDen();
    inDen->stayinDen();
    enterINDen::denEntrance = false;  // the creature swims out
    step();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(inDen->Sit);
    EXPECT_TRUE(inDen->stayFamily);
    expectCompanions(false);
}

// The first press plays "StartRest" at once and "Go To Sleep" a second later. The second press
// undoes every switch: flag, companions, driver and controls.
TEST_F(Den, SleepRestsEveryoneAndSwitchesTheCreaturesDriverAndControlsOff) {
    den();
    step();
    inDen->sleep();
    EXPECT_TRUE(inDen->sleepplayer);
    expectAllPlay("StartRest");
    expectCompanions(false);
    EXPECT_FALSE(animation->enabled());
    EXPECT_FALSE(controls->activeSelf());
    advance(1.0f);
    expectAllPlay("Go To Sleep");

    inDen->sleep();
    EXPECT_FALSE(inDen->sleepplayer);
    expectAllPlay("EndRest");
    expectCompanions(true);
    EXPECT_TRUE(animation->enabled());
    EXPECT_TRUE(controls->activeSelf());
}

// The wait begun by the first press is not cancelled by the second. With frames of 1/64 s, 10
// frames pass before the second press and 54 after it, which makes 64 frames, exactly one second
// from the first press.
TEST_F(Den, SleepPressedTwiceWithinASecondStillFallsAsleepASecondAfterTheFirst) {
    den();
    step();
    inDen->sleep();
    step(10);
    inDen->sleep();
    expectAllPlay("EndRest");
    expectCompanions(true);
    advance(1.0f - 10.0f * kDt);
    expectAllPlay("Go To Sleep");
    EXPECT_TRUE(controls->activeSelf()) << "the late sleep clip changes nothing else";
}

// Unlike sleeping, sitting has one clip and no wait, so both presses can be checked without
// stepping a frame between them.
TEST_F(Den, SitRestsAllThreeAndEndsWithEndRest) {
    den();
    step();
    inDen->SitinDen();
    expectAllPlay("Rest");
    expectCompanions(false);
    EXPECT_TRUE(animation->enabled()) << "sitting leaves the creature's driver on";
    inDen->SitinDen();
    expectAllPlay("End Rest");
    expectCompanions(true);
}

TEST_F(Den, StayRestsOnlyTheFamily) {
    den();
    step();
    // Gives the creature a clip of its own first, so the checks below show the den leaving it
    // alone.
    anim->play("idle");
    inDen->stayinDen();
    expectAllPlay("StartRest", false);
    EXPECT_FALSE(anim->isPlaying("StartRest"));
    expectCompanions(false);
    inDen->stayinDen();
    expectAllPlay("EndRest", false);
    expectCompanions(true);
}

// The companions follow the latest press and not a count of the toggles still on: sit on, stay on,
// stay off leaves them enabled although Sit is still true.
TEST_F(Den, TheToggleSwitchedOffLastBringsTheCompanionsBack) {
    den();
    step();
    inDen->SitinDen();
    inDen->stayinDen();
    inDen->stayinDen();
    EXPECT_TRUE(inDen->Sit);
    expectCompanions(true);
}

TEST_F(Den, RestingCompanionsStayPutAndFollowAgainAfterwards) {
    den();
    // Puts the creature about 24 units from the mate at (4, 4), far enough to give it a reason to
    // follow. No frame runs before the toggle, so the mate has not moved when its place is noted.
    player->transform().setPosition({0.0f, 0.05f, -20.0f});
    inDen->stayinDen();
    const dw::Vec3 still = mate->transform().position();
    step(20);
    EXPECT_EQ(mate->transform().position(), still);
    inDen->stayinDen();
    step(20);
    // 20 frames are about 0.3 s, so the mate only has to be nearer than before, not to have
    // arrived.
    EXPECT_LT(glm::distance(mate->transform().position(), position()),
              glm::distance(still, position()));
}

TEST_F(Den, WithoutTheCreatureNamedTheDenTakesTheOneTaggedPlayer) {
    // The den's creature fields start empty here, and after a press they must hold the very
    // components of the tagged creature.
    den(false);
    step();
    inDen->sleep();
    EXPECT_EQ(inDen->player.get(), animation);
    EXPECT_EQ(inDen->Playeranim.get(), anim);
    EXPECT_FALSE(animation->enabled());
    expectAllPlay("StartRest");
}

TEST_F(Den, TheDenButtonsCallTheToggles) {
    den();
    step();
    // The toggles are called by name, as the panel's buttons call them, so renaming a method
    // breaks this test. Each press sets its own flag and leaves the others standing.
    rt.find("Den")->sendMessage("sleep", {}, true);
    rt.find("Den")->sendMessage("SitinDen", {}, true);
    rt.find("Den")->sendMessage("stayinDen", {}, true);
    EXPECT_TRUE(inDen->sleepplayer);
    EXPECT_TRUE(inDen->Sit);
    EXPECT_TRUE(inDen->stayFamily);
}

}  // namespace
}  // namespace missiontest
