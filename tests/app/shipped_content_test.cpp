// The shipped content, built with every module the game links: every scene (after its first
// frame, when the spawners have made the creature) and every template. The enemies' target search
// looks only at the hunted layer, so every collider of the player's creature and of its allies
// must be on it, or the enemies would never see them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/animation/AnimationClipReader.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/common/Layers.h"
#include "game/common/StaticsReset.h"

namespace {

// Every object tagged "Player" or "Ally" that carries a collider, off the hunted layer.
std::vector<std::string> targetsOffTheHuntedLayer(const dw::Runtime& rt) {
    std::vector<std::string> off;
    for (const auto& o : rt.objects()) {
        if (!o->compareTag("Player") && !o->compareTag("Ally")) continue;
        if (o->getComponent<dw::Collider>() && o->layer() != layers::kHunted)
            off.push_back(o->path() + " on layer " + std::to_string(o->layer()));
    }
    return off;
}

TEST(ShippedContent, EveryColliderOfThePlayerOrAnAllyIsOnTheHuntedLayer) {
    dw::Log::setEcho(false);
    // The clip files of the content folder, as the game adds them.
    dw::AnimationClipReader::addFolder(std::filesystem::path(DW_CONTENT_DIR) / "clips");
    auto library = dw::ContentLibrary::open(DW_CONTENT_DIR);

    dw::Runtime rt;
    ASSERT_TRUE(library->installSceneList(rt).empty());
    ASSERT_GT(rt.scenes().size(), 0);
    for (int i = 0; i < rt.scenes().size(); ++i) {
        StaticsReset::resetAll();
        ASSERT_TRUE(rt.loadSceneNow(i)) << rt.lastSceneError();
        rt.step(1.0f / 60.0f);
        EXPECT_EQ(targetsOffTheHuntedLayer(rt), std::vector<std::string>{})
            << rt.currentSceneName();
    }

    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(DW_CONTENT_DIR) / "templates")) {
        const std::string name = file.path().stem().string();
        dw::Runtime alone;
        dw::TemplateRef t = library->findTemplate(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_NE(alone.instantiate(t, {}, {}), nullptr) << name;
        EXPECT_EQ(targetsOffTheHuntedLayer(alone), std::vector<std::string>{}) << name;
    }
    StaticsReset::resetAll();
}

}  // namespace
