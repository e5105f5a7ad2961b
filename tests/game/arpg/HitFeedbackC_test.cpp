/*
 * Lands real blows on a dummy shark and checks what a player feels: a flash on the victim, a short
 * stop of the game and, on a kill, a camera shake and a sound. The feedback component sits on the
 * blow and runs from within its hit, finding stop and shake on the main camera and the voice on
 * the player. The effects begin in the same call, so the tests look right after it and then step
 * at 60 frames a second to see them end.
 */
#include "game/arpg/HitFeedbackC.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TargetDummy.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/arpg/BulletStatusC.h"
#include "game/arpg/CameraShake.h"
#include "game/arpg/HitFlash.h"
#include "game/arpg/HitStop.h"

namespace {

using arpgtest::TargetDummy;

// The player's bite landing on a shark, seen by the main camera with its stop and shake.
class Feedback : public testing::Test {
protected:
    Feedback() {
        dw::SceneObject& cam = rt.createObject("MainCamera");
        cam.setTag("MainCamera");
        cam.addComponent<dw::Camera>();
        stop = &cam.addComponent<HitStop>();
        shake = &cam.addComponent<CameraShake>();
        player = &rt.createObject("Player");
        player->setTag("Player");
        // Silent at the start, so any voice counted later comes from a kill.
        player->addComponent<dw::AudioSource>().playOnAwake = false;
        dw::SceneObject& s = rt.createObject("Shark");
        s.setTag("Enemy");
        shark = &s.addComponent<TargetDummy>();
        look = std::make_shared<dw::Material>("shark");
        s.addComponent<dw::MeshRenderer>().sharedMaterial = look;
        // One frame lets the components start before the first bite.
        rt.step(1.0f / 60.0f);
    }
    /// A bite of `damage` from the player; returns its feedback.
    HitFeedbackC& bite(int damage) {
        dw::SceneObject& o = rt.createObject("PlayerBite");
        auto& blow = o.addComponent<BulletStatusC>();
        auto& feedback = o.addComponent<HitFeedbackC>();
        feedback.killSound =
            std::make_shared<dw::AudioClip>("kill", 1, 44100, std::vector<float>(44100, 0.3f));
        blow.Setting(0, 0, "Player", player);
        // Set after Setting, which draws a random amount of its own and would overwrite this
        // value.
        blow.totalDamage = damage;
        EXPECT_TRUE(blow.hit(shark->object()));
        return feedback;
    }
    // The flash swaps the renderer's material, so comparing pointers with the shark's own is
    // enough.
    [[nodiscard]] bool lit() const {
        return shark->object().getComponent<dw::MeshRenderer>()->sharedMaterial != look;
    }

    dw::Runtime rt;
    HitStop* stop = nullptr;
    CameraShake* shake = nullptr;
    dw::SceneObject* player = nullptr;
    TargetDummy* shark = nullptr;
    std::shared_ptr<dw::Material> look;
};

TEST_F(Feedback, AHitFlashesTheVictimAndStopsTheGameForABlink) {
    shark->health = 100;
    bite(30);
    EXPECT_TRUE(lit());
    EXPECT_TRUE(stop->isHolding());
    EXPECT_LT(rt.time().timeScale(), 0.1f);
    EXPECT_FALSE(shake->isShaking()) << "only a kill shakes";
    EXPECT_EQ(rt.service<dw::AudioSystem>().activeVoices(), 0);
    // Twelve frames are 0.2 seconds of real time, enough for both flash and stop to end.
    for (int i = 0; i < 12; ++i) rt.step(1.0f / 60.0f);
    EXPECT_FALSE(lit());
    EXPECT_FLOAT_EQ(rt.time().timeScale(), 1.0f);
}

TEST_F(Feedback, AKillShakesTheCameraSoundsAndStopsLonger) {
    shark->health = 20;
    HitFeedbackC& f = bite(30);
    EXPECT_TRUE(shake->isShaking());
    EXPECT_TRUE(stop->isHolding());
    EXPECT_EQ(rt.service<dw::AudioSystem>().activeVoices(), 1) << "the kill, in the player's voice";
    EXPECT_FALSE(lit()) << "it leaves the scene; its body takes the eye";
    // Held past a hit's blink, for a kill's.
    const int hitFrames = static_cast<int>(f.hitStopSeconds * 60.0f) + 2;
    // The hit's own stop time is turned into frames, with two added for rounding and the starting
    // frame. A stop still holding after that must be the longer one of a kill.
    for (int i = 0; i < hitFrames; ++i) rt.step(1.0f / 60.0f);
    EXPECT_TRUE(stop->isHolding());

    // A bite on a body already dead is no kill.
    for (int i = 0; i < 60; ++i) rt.step(1.0f / 60.0f);
    // The first bite took 30 from 20 health, so the shark is already dead. The second of game
    // frames before this lets the first shake run out, so a shake seen now would be a new one.
    bite(30);
    EXPECT_FALSE(shake->isShaking());
}

TEST_F(Feedback, WithoutACameraTheVictimStillFlashes) {
    // Stop and shake go with the camera object, so those two pointers must not be used after the
    // next step.
    rt.destroy(stop->object());
    rt.step(1.0f / 60.0f);
    shark->health = 100;
    bite(10);
    EXPECT_TRUE(lit());
    EXPECT_FLOAT_EQ(rt.time().timeScale(), 1.0f);
}

}  // namespace
