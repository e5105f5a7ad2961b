// The player creature's attack controller: set-up, the enemy search, the two combos and their
// timing (also through the state-machine animation driver), the finisher, the flinch, the aim
// and the trigger contacts.

#include "game/combat/AttackTriggerC.h"

#include <gtest/gtest.h>

#include "CreatureScene.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/arpg/MinimapCameraC.h"
#include "game/arpg/PlayerKinetixAnimationC.h"
#include "game/common/MissionTallies.h"

namespace combattest {
namespace {

using dw::Vec3;

// Plays the creature through its attack controller frame by frame and reads back what came of it.
// A test builds the creature with the helpers of CreatureScene, adding changes in the function
// passed to creature(), which take effect before the controller's set-up. It then presses buttons,
// sends messages or moves objects, steps the runtime, and checks the controller's fields, the
// blows launched and the mission tallies. Some results, such as the water flag and the tallies,
// belong to the class and not to one creature.
class AttackTrigger : public CreatureScene {
protected:
    /// A still enemy (a solid sphere tagged "Enemy") at a point.
    dw::SceneObject& enemy(const std::string& name, Vec3 at) {
        dw::SceneObject& o = rt.createObject(name);
        o.setTag("Enemy");
        o.transform().setPosition(at);
        o.addComponent<dw::SphereCollider>().radius = 0.5f;
        return o;
    }
    /// Prey with a trigger sphere at the creature's mouth.
    dw::SceneObject& prey(const std::string& tag) {
        dw::SceneObject& o = rt.createObject(tag + "-prey");
        o.setTag(tag);
        // The offset is along the world axes, so it meets the mouth while the creature faces +z,
        // as it does when newly made.
        o.transform().setPosition(position() + Vec3(0.0f, 1.0f, 0.8f));
        auto& sphere = o.addComponent<dw::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.3f;
        return o;
    }
    /// Holds Fire2 until the creature's blows reach `count` (at most `maxFrames` frames).
    void holdFire2Until(int count, int maxFrames = 400) {
        button("Fire2", true);
        // The frame limit ends the loop when no blow comes, so a broken combo fails the test
        // instead of hanging it. If the count is already reached, the button goes down and up
        // without a frame between.
        for (int i = 0; i < maxFrames && blows() < count; ++i) step();
        button("Fire2", false);
    }
    static dw::TemplateRef effectCounter(int& made) {
        // The counter is captured by reference and must still exist whenever the recipe runs.
        return dw::makeRecipe("Effect", [&made](dw::SceneObject&) { ++made; });
    }
};

// --- Set-up ------------------------------------------------------------------------------------

TEST_F(AttackTrigger, WiresTheCameraTheStatusAndTheModelAtSetUp) {
    ARPGcameraC& cam = camera();
    creature({0.0f, 0.05f, 0.0f}, {}, false);

    EXPECT_EQ(attack->Maincam.get(), &cam.transform());
    EXPECT_EQ(cam.target.get(), &player->transform());
    EXPECT_EQ(cam.targetBody.get(), &player->transform());
    EXPECT_FALSE(cam.lockOn);
    EXPECT_EQ(status->mainModel.get(), model);
    EXPECT_FALSE(status->useKinetix);
    EXPECT_EQ(attack->str, 20);
    EXPECT_EQ(attack->matk, 7);
    for (const char* name : {"bite1", "bite2", "bite3"})
        EXPECT_EQ(anim->state(name).layer, 15) << name;
    EXPECT_FALSE(attack->freeze);
}

TEST_F(AttackTrigger, TheRaycastAimOrbitsTheZoomPointAndLocksTheBody) {
    ARPGcameraC& cam = camera();
    dw::SceneObject* zoom = nullptr;
    creature(
        {0.0f, 0.05f, 0.0f},
        [&] {
            zoom = &rt.createObject("Zoom", &player->transform());
            attack->cameraZoomPoint = &zoom->transform();
            attack->aimingType = AttackTriggerC::AimType::Raycast;
        },
        false);
    // Target and body differ here: the camera circles the zoom child while the creature stays the
    // body. With the default aim both are the creature and the lock is off.
    EXPECT_EQ(cam.target.get(), &zoom->transform());
    EXPECT_EQ(cam.targetBody.get(), &player->transform());
    EXPECT_TRUE(cam.lockOn);
}

TEST_F(AttackTrigger, WithoutAnAttackPointItSaysSoAndStaysFrozenButStillSwallows) {
    camera();
    creature({0.0f, 0.05f, 0.0f}, [&] { attack->attackPoint = nullptr; });
    EXPECT_TRUE(dw::Log::contains("Please assign Attack Point"));
    EXPECT_TRUE(attack->freeze);

    // No blow can come, so this runs its full 40 frames. The combo count of 0 afterwards shows
    // that the press was not even stored as a request.
    holdFire2Until(1, 40);
    EXPECT_EQ(blows(), 0);
    EXPECT_EQ(attack->conCombo, 0);

    // The freeze holds back attacks, not contacts, so prey at the mouth is still counted.
    prey("human");
    step();
    EXPECT_EQ(MissionTallies::human, 1);
}

TEST_F(AttackTrigger, MakesItsAttackPointFromTheTemplateAsAChild) {
    creature({0.0f, 0.05f, 0.0f}, [&] {
        // The template is used when no point is assigned; the point made from it also lifts the
        // freeze that a missing one would leave.
        attack->attackPoint = nullptr;
        attack->attackPointPrefab = dw::makeRecipe("Muzzle", [](dw::SceneObject&) {});
    });
    ASSERT_TRUE(attack->attackPoint);
    EXPECT_EQ(attack->attackPoint->object().name(), "Muzzle");
    EXPECT_EQ(attack->attackPoint->parent(), &player->transform());
    EXPECT_FALSE(attack->freeze);
}

TEST_F(AttackTrigger, PointsTheMinimapCameraAtTheCreature) {
    dw::SceneObject& minimap = rt.createObject("Minimap");
    minimap.setTag("Minimap");
    dw::SceneObject& mapCamera = rt.createObject("MapCamera", &minimap.transform());
    auto& follow = mapCamera.addComponent<MinimapCameraC>();
    mapCamera.setActive(false);  // switched off: it is still the map's camera
    creature();
    EXPECT_EQ(follow.target.get(), &player->transform());
}

// --- Enemy search ----------------------------------------------------------------------------

TEST_F(AttackTrigger, RemembersTheNearestEnemyInFrontOfTheViewAndKeepsItWhenNoneIs) {
    floor();
    creature();  // at the origin, facing +z; no camera, so its own facing is the view
    // Behind is about 2.2 units away, FrontNear 4.4 and FrontFar 8.1, so a search by distance
    // alone would pick the wrong one.
    dw::SceneObject& behind = enemy("Behind", {0.0f, 1.0f, -2.0f});
    dw::SceneObject& frontFar = enemy("FrontFar", {1.0f, 1.0f, 8.0f});
    dw::SceneObject& frontNear = enemy("FrontNear", {-1.5f, 1.0f, 4.0f});
    enemy("Away", {0.0f, 1.0f, 15.0f});  // out of reach
    // Untagged and at the creature's own position, so it is nearer than any enemy and must be
    // passed over by its tag.
    rt.createObject("Rock").addComponent<dw::SphereCollider>().radius = 0.5f;
    struct Case {
        const char* what;
        dw::SceneObject* moved;  // taken out of reach first, if any
        dw::SceneObject* chosen;
    } cases[] = {
        {"the nearest in front, not the nearer one behind", nullptr, &frontNear},
        {"the next in front", &frontNear, &frontFar},
        {"one behind when none is in front", &frontFar, &behind},
        {"kept when no enemy is in reach", &behind, &behind},
    };
    // The rows build on each other: an enemy moved away stays away, so by the last row none is in
    // reach and the remembered one has to remain.
    for (const Case& c : cases) {
        if (c.moved) c.moved->transform().setPosition({40.0f, 1.0f, 40.0f});
        step();
        EXPECT_EQ(attack->Object.get(), &c.chosen->transform()) << c.what;
    }
}

TEST_F(AttackTrigger, InFrontIsWhereTheCameraLooksAndTheDeadArePassedOver) {
    floor();
    ARPGcameraC& cam = camera();
    creature();
    dw::SceneObject& ahead = enemy("Ahead", {0.0f, 1.0f, 3.0f});
    // Back is 5 units off and Ahead 3, so choosing Back shows that the view counts before the
    // distance.
    dw::SceneObject& back = enemy("Back", {0.0f, 1.0f, -5.0f});
    // The camera turned round to look along -z: what lies behind the creature is in view.
    cam.x = 180.0f;
    step(2);  // the camera turns in its late update, after this frame's search
    EXPECT_EQ(attack->Object.get(), &back.transform());

    // With Back dead, Ahead is taken though it now lies behind the view. It has no status
    // component at all, which does not rule it out as a target.
    back.addComponent<StatusC>().dead = true;
    step();
    EXPECT_EQ(attack->Object.get(), &ahead.transform()) << "a dead one is no target";
}

// --- Combos ----------------------------------------------------------------------------------

TEST_F(AttackTrigger, HeldFire2GivesThreeBlowsThenTheClosingPauseThenThreeMore) {
    floor();
    camera();
    creature();
    settle();
    button("Fire2", true);
    bool otherClipShown = false;
    for (int i = 0; i < 220 && blows() < 6; ++i) {
        step();
        // Sampled after each frame, since a clip shown for a moment would be missed by a check at
        // the end.
        otherClipShown = otherClipShown || anim->isPlaying("bite2") || anim->isPlaying("bite3");
    }
    button("Fire2", false);
    const std::vector<float>& t = BlowProbe::launched();
    ASSERT_EQ(t.size(), 6u);
    // A blow about every quarter second: the wind-up of 0.1 s and the pause of 0.15 s, plus the
    // frames in which the routine ends and the next starts.
    for (int i : {1, 2, 4, 5}) {
        EXPECT_GT(t[i] - t[i - 1], 0.25f) << i;
        EXPECT_LT(t[i] - t[i - 1], 0.32f) << i;
    }
    // After the third, the closing pause: the length of the first clip of the combo (0.5 s).
    EXPECT_GT(t[3] - t[2], 0.6f);
    // The lower bound is the 0.5 s pause plus the next blow's wind-up of 0.1 s; the further 0.1 s
    // leaves room for the frames between two routines.
    EXPECT_LT(t[3] - t[2], 0.7f);
    EXPECT_FALSE(otherClipShown) << "on the clip animation player every blow shows the first clip";
    EXPECT_EQ(attack->conCombo, 0);
}

TEST_F(AttackTrigger, EachBlowLeavesTheAttackPointWithTheCreaturesAttack) {
    floor();
    creature();
    // Turned 30 degrees away from the creature, so that a blow taking the creature's rotation
    // instead of the point's would be noticed.
    point->transform().setLocalRotation(dw::eulerToQuat({0.0f, 30.0f, 0.0f}));
    holdFire2Until(1);
    // Looked up in the frame the first blow appears, because the helper stops stepping as soon as
    // the count is reached. Its place can therefore be compared with the attack point's.
    auto bullets = rt.findObjectsOfType<BulletStatusC>();
    ASSERT_EQ(bullets.size(), 1u);
    const BulletStatusC& b = *bullets[0];
    EXPECT_EQ(b.playerAttack, 20);
    EXPECT_EQ(b.shooterTag, "Player");
    EXPECT_EQ(b.shooter.get(), player);
    EXPECT_NEAR(glm::length(b.transform().position() - point->transform().position()), 0.0f, 1e-4f);
    EXPECT_NEAR(dw::angleBetween(b.transform().rotation(), point->transform().rotation()), 0.0f,
                0.01f);
}

struct ComboPause {
    float pause;           // seconds from nextFire to the next press
    int stepAfterTheBlow;  // the combo step once the next blow is out
};
class AttackTriggerComboPause : public AttackTrigger,
                                public testing::WithParamInterface<ComboPause> {};

TEST_P(AttackTriggerComboPause, MoreThanHalfASecondAfterTheLastBlowStartsTheComboAgain) {
    floor();
    creature();
    holdFire2Until(1);
    ASSERT_EQ(attack->c, 1);
    advance(0.2f);  // the routine is over; nextFire lies 0.15 s after the blow
    ASSERT_FALSE(attack->isCasting);
    // Takes off what has already passed since nextFire. After the 0.2 s above about 0.05 s of it
    // is gone, so a pause of 0.3 s needs another 0.25 s.
    advance(GetParam().pause - (rt.time().time() - attack->nextFire));
    holdFire2Until(2);
    EXPECT_EQ(attack->c, GetParam().stepAfterTheBlow);
}
// The gaps lie 0.2 s to either side of the half-second limit, so a frame more or less cannot
// change the outcome.
INSTANTIATE_TEST_SUITE_P(Gaps, AttackTriggerComboPause,
                         testing::Values(ComboPause{0.3f, 2}, ComboPause{0.7f, 1}),
                         [](const auto& info) {
                             // Test names may hold letters and digits but no decimal point, so the
                             // gap is turned into a word.
                             return info.param.pause < 0.5f ? std::string("Short")
                                                            : std::string("Long");
                         });

TEST_F(AttackTrigger, Fire3OnlyRestartsTheCount) {
    creature();
    attack->c = 2;
    advance(0.6f);  // more than half a second past nextFire (0)
    button("Fire3", true);
    step();
    button("Fire3", false);
    EXPECT_EQ(attack->c, 0);
    EXPECT_EQ(attack->conCombo, 0);
    // More frames after the release give a combo begun by mistake the time to launch its blow.
    step(20);
    EXPECT_EQ(blows(), 0);
}

struct ComboMovement {
    AttackTriggerC::whileAtk mode;
    bool controlDuring;
    float lunge;  // distance moved forward while the creature stands still
};
// Turns the mode into a readable test name. The return after the switch covers a value outside the
// three cases.
std::string modeName(AttackTriggerC::whileAtk mode) {
    switch (mode) {
        case AttackTriggerC::whileAtk::MeleeFwd:
            return "MeleeFwd";
        case AttackTriggerC::whileAtk::Immobile:
            return "Immobile";
        case AttackTriggerC::whileAtk::WalkFree:
            return "WalkFree";
    }
    return "Other";
}
class AttackTriggerMovement : public AttackTrigger,
                              public testing::WithParamInterface<ComboMovement> {};

TEST_P(AttackTriggerMovement, DuringACombo) {
    const ComboMovement& k = GetParam();
    floor();
    creature({0.0f, 0.05f, 0.0f}, [&] { attack->whileAttack = k.mode; });
    settle();
    // Taken after the creature has settled, so the lunge is measured from rest. The creature faces
    // +z, which makes the change in z the distance moved forward.
    const float z0 = position().z;
    button("Fire2", true);
    step();
    // Pressed for a single frame, so one blow follows and no second lunge adds to the distance.
    button("Fire2", false);
    EXPECT_TRUE(attack->isCasting);
    EXPECT_EQ(motor->canControl, k.controlDuring);
    advance(0.25f);
    EXPECT_NEAR(position().z - z0, k.lunge, 0.1f);
    // Together with the 0.25 s above this is 0.75 s, enough for the combo to end and give control
    // back.
    advance(0.5f);
    EXPECT_FALSE(attack->isCasting);
    EXPECT_TRUE(motor->canControl) << "control comes back when the combo ends";
}
INSTANTIATE_TEST_SUITE_P(
    Modes, AttackTriggerMovement,
    testing::Values(ComboMovement{AttackTriggerC::whileAtk::MeleeFwd, false, 1.0f},
                    ComboMovement{AttackTriggerC::whileAtk::Immobile, false, 0.0f},
                    ComboMovement{AttackTriggerC::whileAtk::WalkFree, true, 0.0f}),
    [](const auto& info) { return modeName(info.param.mode); });

TEST_F(AttackTrigger, AMissingClipIsReportedAndTheRequestStays) {
    // The empty slot is the first, so the combo stops before it casts. The request stays at 1,
    // unlike a combo that runs and uses it up.
    creature({0.0f, 0.05f, 0.0f}, [&] { attack->attackCombo1 = {nullptr, bite2, bite3}; });
    button("Fire2", true);
    step();
    button("Fire2", false);
    EXPECT_TRUE(dw::Log::contains("Please assign attack animation in Attack Combo"));
    EXPECT_EQ(attack->conCombo, 1);
    EXPECT_FALSE(attack->isCasting);
    step(30);
    EXPECT_EQ(blows(), 0);
}

TEST_F(AttackTrigger, WhileAttackSetPicksTheMovement) {
    creature();
    // Zero comes after WalkFree on purpose: the mode has to change back, and a message that was
    // ignored would leave WalkFree in place.
    const std::pair<int, AttackTriggerC::whileAtk> cases[] = {
        {1, AttackTriggerC::whileAtk::Immobile},
        {2, AttackTriggerC::whileAtk::WalkFree},
        {0, AttackTriggerC::whileAtk::MeleeFwd},
        {7, AttackTriggerC::whileAtk::MeleeFwd},
    };
    for (auto [watk, mode] : cases) {
        player->sendMessage("WhileAttackSet", watk, true);
        EXPECT_EQ(attack->whileAttack, mode) << watk;
    }
}

// --- Finisher ----------------------------------------------------------------------------------

TEST_F(AttackTrigger, TheFinisherRunsTheFirstComboInSlowMotionWithThePowerUp) {
    floor();
    ARPGcameraC& cam = camera();
    dw::SceneObject* attackCam = nullptr;
    creature({0.0f, 0.05f, 0.0f}, [&] {
        attackCam = &rt.createObject("AttackCam", &player->transform());
        // Switched off beforehand, so that finding it active shows the finisher turned it on.
        attackCam->setActive(false);
        attack->AttackCam = attackCam;
    });
    player->sendMessage("Attack", {}, true);
    EXPECT_FLOAT_EQ(rt.time().timeScale(), 0.4f);
    EXPECT_TRUE(StatusC::Power);
    EXPECT_TRUE(attackCam->activeSelf());
    EXPECT_EQ(attack->conCombo, 1);

    // 1.5 s of game time is 3.75 s of real time at 0.4.
    const float start = rt.time().time();
    while (rt.time().timeScale() != 1.0f && rt.time().time() - start < 3.0f) step();
    EXPECT_NEAR(rt.time().time() - start, 1.5f, 0.02f);
    EXPECT_FALSE(attackCam->activeSelf());
    EXPECT_TRUE(cam.object().activeSelf());
    EXPECT_EQ(blows(), 1);
}

TEST_F(AttackTrigger, TheFinisherTurnsToTheRememberedEnemyOnly) {
    floor();
    creature();
    // Called before any enemy has existed, so nothing is remembered and the creature must keep its
    // facing.
    attack->Attack();
    EXPECT_NEAR(glm::length(player->transform().forward() - dw::kForward), 0.0f, 1e-4f)
        << "no enemy was ever in reach";

    dw::SceneObject& shark = enemy("Shark", position() + Vec3(5.0f, 2.0f, 1.0f));
    // The search runs as part of a frame, so the shark is remembered only after this step.
    step();
    attack->Attack();
    Vec3 towards = shark.transform().position() - position();
    // The shark is 2 units higher up. Facing it directly would tilt the creature, so the height is
    // dropped and the direction compared on the level.
    towards.y = 0.0f;
    EXPECT_NEAR(glm::length(player->transform().forward() - glm::normalize(towards)), 0.0f, 1e-3f);
    EXPECT_NEAR(player->transform().eulerAngles().x, 0.0f, 1e-3f) << "it stays level";
}

TEST_F(AttackTrigger, TheFinisherIgnoresThePauseAndTheAttackFlags) {
    creature();
    // A scale of 0 is a paused game. The finisher overwrites it with its own 0.4 instead of
    // waiting, and takes its request despite the delay and freeze flags set below.
    rt.time().setTimeScale(0.0f);
    attack->atkDelay = true;
    attack->freeze = true;
    attack->Attack();
    EXPECT_FLOAT_EQ(rt.time().timeScale(), 0.4f);
    EXPECT_EQ(attack->conCombo, 1);
}

TEST_F(AttackTrigger, TheFinisherWithoutClipSlotsDoesNothing) {
    // With no slots the finisher gives up before it touches the time scale or the power-up.
    // Changing those first would leave the game slowed with no combo to end it.
    creature({0.0f, 0.05f, 0.0f}, [&] { attack->attackCombo.clear(); });
    attack->Attack();
    EXPECT_FLOAT_EQ(rt.time().timeScale(), 1.0f);
    EXPECT_FALSE(StatusC::Power);
    EXPECT_EQ(attack->conCombo, 0);
}

// --- Flinch ------------------------------------------------------------------------------------

TEST_F(AttackTrigger, AFlinchPushesTheCreatureBackPlaysTheHurtClipAndTheVoice) {
    floor();
    auto hurtVoice =
        std::make_shared<dw::AudioClip>("ouch", 1, 44100, std::vector<float>(4410, 0.1f));
    creature({0.0f, 0.05f, 0.0f}, [&] { attack->sound.hurtVoice = hurtVoice; });
    settle();
    const Vec3 start = position();
    player->sendMessage("Flinch", Vec3(0.0f, 0.0f, -1.0f), true);
    EXPECT_TRUE(attack->flinch);
    EXPECT_EQ(voice->clip, hurtVoice);
    EXPECT_TRUE(anim->isPlaying("hurt"));
    EXPECT_TRUE(motor->canControl);

    button("Fire2", true);  // no attack input while pushed
    advance(0.2f);
    EXPECT_EQ(attack->conCombo, 0);
    // Released before the push is over, because a button still held could start a combo as soon as
    // input counts again.
    button("Fire2", false);
    step(2);
    EXPECT_FALSE(attack->flinch);
    EXPECT_NEAR(start.z - position().z, 1.2f, 0.15f);  // 6 units per second for 0.2 s
}

TEST_F(AttackTrigger, ADeadCreatureFlinchesWithoutAVoice) {
    auto hurtVoice =
        std::make_shared<dw::AudioClip>("ouch", 1, 44100, std::vector<float>(10, 0.1f));
    creature({0.0f, 0.05f, 0.0f}, [&] { attack->sound.hurtVoice = hurtVoice; });
    // Zero health is enough to silence the voice; no death has to be played out first.
    status->health = 0;
    attack->Flinch({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(voice->clip, nullptr);
    // The push is still recorded, with the direction exactly as it was passed in.
    EXPECT_EQ(attack->knock, Vec3(1.0f, 0.0f, 0.0f));
}

// --- Aim ---------------------------------------------------------------------------------------

TEST_F(AttackTrigger, TheNormalAimTakesTheCamerasAimOnceItHasOne) {
    ARPGcameraC& cam = camera();
    creature({0.0f, 0.05f, 0.0f}, {}, false);
    // A camera that has not run has worked out no aim. The point must then follow the creature's
    // rotation, and the finiteness check catches a rotation built from an unset aim.
    cam.setEnabled(false);
    step(2);
    EXPECT_TRUE(dw::isFinite(point->transform().rotation()));
    EXPECT_NEAR(dw::angleBetween(point->transform().rotation(), player->transform().rotation()),
                0.0f, 0.01f)
        << "no aim before the camera's first frame";
    cam.setEnabled(true);
    // Two frames are needed: the camera works in its late update, so the aim it finds in the first
    // is picked up by the creature in the second.
    step(2);
    EXPECT_NEAR(dw::angleBetween(point->transform().rotation(), cam.aim), 0.0f, 0.01f);
}

TEST_F(AttackTrigger, TheRaycastAimLooksAtWhatLiesUnderTheCentreOfTheViewPastTheCreature) {
    dw::SceneObject& ground = floor();
    ARPGcameraC& cam = camera();
    dw::SceneObject& wall = rt.createObject("Wall");
    wall.transform().setPosition({0.0f, 2.0f, 20.0f});
    wall.addComponent<dw::BoxCollider>().size = {40.0f, 20.0f, 1.0f};
    creature({0.0f, 0.05f, 0.0f}, [&] { attack->aimingType = AttackTriggerC::AimType::Raycast; });
    step(3);
    // Where the view's centre meets the wall's face, as the camera saw it when the creature aimed.
    const dw::Ray ray = cam.getComponent<dw::Camera>()->viewportPointToRay({0.5f, 0.5f});
    // The wall is centred at z 20 and 1 thick, so its near face is at 19.5. Dividing the distance
    // in z by the ray's z direction gives the length along the ray: from z -5 with direction 0.98,
    // 24.5 / 0.98 is 25.
    const float along = (19.5f - ray.origin.z) / ray.direction.z;
    const Vec3 hit = ray.origin + ray.direction * along;
    const Vec3 expected = glm::normalize(hit - point->transform().position());
    EXPECT_NEAR(glm::length(point->transform().forward() - expected), 0.0f, 0.02f);

    wall.setActive(false);
    // The floor goes as well as the wall, since a view tilted downwards would otherwise still meet
    // it.
    ground.setActive(false);
    step();
    EXPECT_NEAR(dw::angleBetween(point->transform().rotation(), cam.transform().rotation()), 0.0f,
                0.01f)
        << "nothing under the view: the camera's rotation";
}

// --- Contacts --------------------------------------------------------------------------------

TEST_F(AttackTrigger, SwallowsHumansAndFishOnContactWhateverItIsDoing) {
    struct Case {
        const char* tag;
        int* tally;
        std::size_t effect;
    };
    int madeHuman = 0, madeFish = 0;
    floor();
    creature({0.0f, 0.05f, 0.0f}, [&] {
        // The slots go by what is touched: human first, fish second, and the water effect third,
        // left empty here.
        attack->bloodParticles = {effectCounter(madeHuman), effectCounter(madeFish), nullptr};
    });
    for (const Case& k :
         {Case{"human", &MissionTallies::human, 0}, Case{"fish", &MissionTallies::fish, 1}}) {
        SCOPED_TRACE(k.tag);
        // Cleared for each kind of prey, so the second round cannot pass on the flag set by the
        // first.
        MissionTallies::Isdead = false;
        attack->freeze = true;  // frozen, and in the middle of a combo
        attack->isCasting = true;
        // A Ref turns false once its object is destroyed, so it can be tested after the prey is
        // gone, where a plain pointer would dangle.
        dw::Ref<dw::SceneObject> food = &prey(k.tag);
        step();
        EXPECT_FALSE(food) << "swallowed";
        EXPECT_EQ(*k.tally, 1) << "once, though both the controller and the mouth touched it";
        EXPECT_TRUE(MissionTallies::Isdead);
    }
    EXPECT_EQ(madeHuman, 1);
    EXPECT_EQ(madeFish, 1);
}

TEST_F(AttackTrigger, ADiamondSoundsStaysHalfASecondAndCountsOnce) {
    creature();
    dw::SceneObject& gem = prey("diamond");
    auto& sparkle = gem.addComponent<dw::AudioSource>();
    // Kept from starting by itself, so that a playing sound is proof of the touch.
    sparkle.playOnAwake = false;
    sparkle.clip =
        std::make_shared<dw::AudioClip>("coin", 1, 44100, std::vector<float>(44100, 0.1f));
    dw::Ref<dw::SceneObject> alive = &gem;
    step();
    EXPECT_EQ(MissionTallies::diamond, 1);
    EXPECT_TRUE(MissionTallies::Isdead);
    EXPECT_TRUE(sparkle.isPlaying());

    // Leaving it and touching it again before it goes does not count it twice.
    const Vec3 at = gem.transform().position();
    // Ten units away ends the contact, and moving back makes a new one while the gem still exists.
    // The tally has to stay at 1 through this second entry.
    gem.transform().setPosition(at + Vec3(0.0f, 0.0f, 10.0f));
    step(2);
    gem.transform().setPosition(at);
    step(2);
    EXPECT_EQ(MissionTallies::diamond, 1);
    // The four frames since the touch count towards the half second too. After this 0.3 s the gem
    // is still within it, and the next 0.2 s takes it past the end.
    advance(0.3f);
    EXPECT_TRUE(alive);
    advance(0.2f);
    EXPECT_FALSE(alive);
}

TEST_F(AttackTrigger, WaterSetsTheFlagFromTheFirstFrameInsideAndLeavingClearsItAtOnce) {
    int shown = 0;
    floor();
    creature({0.0f, 0.05f, 0.0f}, [&] {
        attack->bloodParticles = {nullptr, nullptr, effectCounter(shown)};
    });
    // The effect already exists at set-up, hidden and attached to the creature; entering and
    // leaving the water only switches it on and off.
    ASSERT_NE(attack->waterEffect(), nullptr);
    EXPECT_FALSE(attack->waterEffect()->activeSelf());
    EXPECT_EQ(attack->waterEffect()->transform().parent(), &player->transform());

    dw::SceneObject& sea = volume("Sea", "Water", {0.0f, 1.0f, 30.0f}, {20.0f, 4.0f, 20.0f});
    // The sea reaches from z 20 to z 40, so the creature moves from well outside to its middle in
    // one frame.
    player->transform().setPosition({0.0f, 0.05f, 30.0f});
    step();
    EXPECT_TRUE(AttackTriggerC::stayWater);
    EXPECT_TRUE(attack->waterEffect()->activeSelf());

    player->transform().setPosition({0.0f, 0.05f, 0.0f});
    step();
    EXPECT_FALSE(AttackTriggerC::stayWater);
    EXPECT_FALSE(attack->waterEffect()->activeSelf());

    // The same size as the sea but without the tag, so the tag alone makes the difference.
    volume("Pond", "Untagged", {0.0f, 1.0f, -30.0f}, {20.0f, 4.0f, 20.0f});
    player->transform().setPosition({0.0f, 0.05f, -30.0f});
    step();
    EXPECT_FALSE(AttackTriggerC::stayWater) << "only volumes tagged Water";
    EXPECT_EQ(shown, 1) << "the effect is made once";
    (void)sea;
}

TEST_F(AttackTrigger, TheWaterFlagDoesNotOutliveTheCreature) {
    volume("Sea", "Water", {0.0f, 1.0f, 0.0f}, {20.0f, 4.0f, 20.0f});
    creature();
    step();
    ASSERT_TRUE(AttackTriggerC::stayWater);
    // Destroyed while still inside, so it never gets to swim out. The flag belongs to the class
    // and would otherwise tell the next creature that it is in water.
    rt.destroy(*player);
    step();
    EXPECT_FALSE(AttackTriggerC::stayWater);
}

// --- With the state-machine animation driver -------------------------------------------------

class KinetixAttack : public AttackTrigger {
protected:
    /// The creature with the driver and an animator on its model: Idle, the three bites (1.0 s
    /// each) and the jump parameter.
    void kinetixCreature() {
        floor();
        // The driver and the animator are added in this function so that both are present when the
        // creature's components wake.
        creature({0.0f, 0.05f, 0.0f}, [&] {
            player->addComponent<PlayerKinetixAnimationC>();
            animator = &model->addComponent<dw::Animator>();
            animator->addState("Idle", clip("idle", 1.0f, dw::WrapMode::Loop));
            for (const char* name : {"bite1", "bite2", "bite3"})
                animator->addState(name, clip(name, 1.0f));
            animator->addParameter("jump");
        });
        settle();
    }

    dw::Animator* animator = nullptr;
};

TEST_F(KinetixAttack, TheDriverMarksTheAttackControllerAndTheStatus) {
    kinetixCreature();
    EXPECT_TRUE(attack->useKinetix);
    EXPECT_TRUE(status->useKinetix);
}

TEST_F(KinetixAttack, ComboStepsPlayTheirOwnStatesAndPauseForTheStateLessAFraction) {
    kinetixCreature();
    button("Fire2", true);
    std::vector<std::string> shown;
    for (int i = 0; i < 200 && blows() < 4; ++i) {
        step();
        const std::string& now = animator->currentStateName();
        // Adds a name when it differs from the last one kept, so a state shown over many frames
        // appears once. Idle is skipped, which means the same bite on both sides of an Idle would
        // also appear once.
        if (now != "Idle" && (shown.empty() || shown.back() != now)) shown.push_back(now);
    }
    button("Fire2", false);
    ASSERT_EQ(blows(), 4);
    EXPECT_EQ(shown, (std::vector<std::string>{"bite1", "bite2", "bite3", "bite1"}));
    // The closing pause after the third blow: the state's length (1 s) less 0.3 s.
    const std::vector<float>& t = BlowProbe::launched();
    // The added 0.1 s is the wind-up of the fourth blow, which makes 0.8 s in all; the upper bound
    // allows 0.05 s for the frames between the routines.
    EXPECT_GT(t[3] - t[2], 0.7f + 0.1f);
    EXPECT_LT(t[3] - t[2], 0.7f + 0.1f + 0.05f);
}

}  // namespace
}  // namespace combattest
