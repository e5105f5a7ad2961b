// The creature wears the character chosen in the main menu or the store, when it is free or
// bought in either.

#include "game/menu/PlayerSkin.h"

#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/settings/Settings.h"
#include "game/menu/CharacterSkins.h"

namespace {

class Skin : public testing::Test {
protected:
    Skin() {
        for (std::string_view name : CharacterSkins::names())
            skins.push_back(dw::Resources::get<dw::Texture2D>(name));
    }
    /// The texture the creature's body wears after its first frame.
    std::shared_ptr<dw::Texture2D> worn() {
        dw::SceneObject& creature = rt.createObject("Player");
        auto& body =
            rt.createObject("Body", &creature.transform()).addComponent<dw::MeshRenderer>();
        body.material().color = {0.2f, 0.3f, 0.5f, 1.0f};
        auto& skin = creature.addComponent<PlayerSkin>();
        skin.skins = skins;
        skin.renderers.emplace_back(body);
        rt.step(1.0f / 32.0f);
        EXPECT_EQ(body.material().color, dw::Vec4{1.0f});
        return body.material().mainTexture;
    }
    dw::Settings& settings() { return rt.service<dw::Settings>(); }

    std::vector<std::shared_ptr<dw::Texture2D>> skins;
    dw::Runtime rt;
};

TEST_F(Skin, ABoughtCharacterIsWorn) {
    settings().setInt("setTexture", 2);
    settings().setInt(skins[2]->toString(), 1);
    EXPECT_EQ(worn(), skins[2]);
}

TEST_F(Skin, ACharacterBoughtInTheStoreIsWorn) {
    settings().setInt("setTexture", 1);
    settings().setInt("car0", 1);  // the store's key of position 1
    EXPECT_EQ(worn(), skins[1]);
    settings().setInt("setTexture", 2);
    EXPECT_EQ(worn(), skins[0]) << "car0 owns position 1 only";
}

TEST_F(Skin, ALockedOrUnknownChoiceWearsTheFreeSkin) {
    settings().setInt("setTexture", 3);  // browsed in the menu, never bought
    EXPECT_EQ(worn(), skins[0]);
    settings().setInt("setTexture", 9);
    EXPECT_EQ(worn(), skins[0]);
    settings().setInt("setTexture", -1);
    EXPECT_EQ(worn(), skins[0]);
}

TEST_F(Skin, AFreshGameWearsTheFreeSkin) {
    EXPECT_EQ(worn(), skins[0]);
}

TEST_F(Skin, ACreatureMadeLaterIsDressedByItsPartsInTheFrameItIsMade) {
    settings().setInt("setTexture", 1);
    settings().setInt(skins[1]->toString(), 1);
    // The skin sits on the spawner, which makes the creature when the scene starts.
    auto& skin = rt.createObject("PlayerSpawner").addComponent<PlayerSkin>();
    skin.skins = skins;
    skin.parts = {"Model/Body", "Model/Missing"};
    skin.trimParts = {"Model/Fin"};
    skin.trimShade = 0.6f;
    rt.step(1.0f / 32.0f);
    EXPECT_TRUE(skin.enabled()) << "still waiting for the creature";

    dw::SceneObject& creature = rt.createObject("Player");
    creature.setTag("Player");
    dw::SceneObject& model = rt.createObject("Model", &creature.transform());
    auto& body = rt.createObject("Body", &model.transform()).addComponent<dw::MeshRenderer>();
    auto& fin = rt.createObject("Fin", &model.transform()).addComponent<dw::MeshRenderer>();
    rt.step(1.0f / 32.0f);
    EXPECT_EQ(body.material().mainTexture, skins[1]);
    EXPECT_EQ(body.material().color, dw::Vec4{1.0f});
    // The fins wear the same skin a shade darker, so no part stays in the free colours.
    EXPECT_EQ(fin.material().mainTexture, skins[1]);
    EXPECT_EQ(fin.material().color, (dw::Vec4{0.6f, 0.6f, 0.6f, 1.0f}));
    EXPECT_FALSE(skin.enabled()) << "dressed once";
}

}  // namespace
