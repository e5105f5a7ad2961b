// The creature's shipped content: its model and the templates it names, and its clips (every
// track moves a part the model has). The creature's own template carries the eating driver, so it
// is checked with the mission's content, and so are the scenes that make it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/arpg/EffectLifetimeC.h"
#include "game/common/StaticsReset.h"
#include "game/foundation/ARPGcameraC.h"
#include "game/player/CreatureClips.h"
#include "tests/support/TemplateMaker.h"

namespace {

// Opens the real content directory, builds templates from it by name in a bare runtime and checks
// what comes out: components, tags, names, and that clip tracks find their parts. The game's
// statics are reset before and after each test, because they outlive the fixture and would carry
// over into the next one.
class PlayerContent : public testing::Test {
protected:
    PlayerContent() {
        dw::Log::setEcho(false);
        StaticsReset::resetAll();
    }
    // Runs while the runtime still exists, since members are destroyed after the destructor's
    // body.
    ~PlayerContent() override { StaticsReset::resetAll(); }

    dw::SceneObject* make(const std::string& name) {
        return dw::test::makeFromTemplate(*library, rt, name, {0, 19, 0});
    }

    // Declared before the runtime and therefore destroyed after it, so the library outlasts the
    // objects built from it.
    std::shared_ptr<dw::ContentLibrary> library = dw::ContentLibrary::open(DW_CONTENT_DIR);
    dw::Runtime rt;
};

TEST_F(PlayerContent, EveryClipTrackMovesAPartOfTheModel) {
    dw::SceneObject* model = make("CreatureModel");
    ASSERT_NE(model, nullptr);
    dw::Transform* modelRoot = &model->transform();
    auto* anim = model->getComponent<dw::Animation>();
    ASSERT_NE(anim, nullptr);
    dw::SceneObject* bubbles = make("WaterBubbles");
    ASSERT_NE(bubbles, nullptr);
    for (const char* name : CreatureClips::names()) {
        SCOPED_TRACE(name);
        auto clip = dw::Resources::get<dw::AnimationClip>(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.0f);
        // The bubbles clip has its track paths relative to the WaterBubbles template, the others
        // relative to the creature's model, so each is looked up from its own root.
        const dw::Transform& root =
            std::string(name) == "creature_bubbles" ? bubbles->transform() : *modelRoot;
        for (const dw::TransformTrack& track : clip->tracks())
            EXPECT_NE(root.find(track.path()), nullptr) << track.path();
        // Made into a string because comparing two char pointers would compare addresses, not
        // text. The bubbles clip is left out because it is not expected on the model's Animation.
        if (std::string(name) != "creature_bubbles") {
            EXPECT_TRUE(anim->hasClip(name));
        }
    }
    // An unknown name gives null rather than some fallback clip.
    EXPECT_EQ(CreatureClips::byName("nothing"), nullptr);
}

TEST_F(PlayerContent, TheCreaturesOtherTemplatesBuild) {
    for (const char* name : {"BloodCloud", "FishBlood"}) {
        SCOPED_TRACE(name);
        dw::SceneObject* o = make(name);
        ASSERT_NE(o, nullptr);
        EXPECT_NE(o->getComponent<EffectLifetimeC>(), nullptr) << "goes by itself";
    }
    for (const char* name : {"PlayerCarcass", "TargetCarcass"}) {
        SCOPED_TRACE(name);
        dw::SceneObject* o = make(name);
        ASSERT_NE(o, nullptr);
        // The tag is matched letter for letter, so content spelling it differently fails here.
        EXPECT_EQ(o->tag(), "ragdol") << "edible";
    }
    dw::SceneObject* cam = make("OrbitCamera");
    ASSERT_NE(cam, nullptr);
    // The object's name comes from the template's content and differs from the template's own
    // name, OrbitCamera.
    EXPECT_EQ(cam->name(), "MainCamera");
    EXPECT_EQ(cam->tag(), "MainCamera");
    EXPECT_NE(cam->getComponent<ARPGcameraC>(), nullptr);
    EXPECT_NE(cam->getComponent<dw::Camera>(), nullptr);
}

}  // namespace
