// The menu's preview model wears the browsed character all over, the trim a shade darker.

#include "game/menu/PreviewSkin.h"

#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

// The test changes the texture on the body only, as the source. Head and fin must pick it up from
// there in the next frame, the head in plain white and the fin darkened by trimShade.
TEST(PreviewSkin, TheWholeModelFollowsTheTextureTheMenuShowsOnTheBody) {
    dw::Runtime rt;
    auto part = [&rt](const char* name) -> dw::MeshRenderer& {
        auto& r = rt.createObject(name).addComponent<dw::MeshRenderer>();
        // A tint other than white makes the colour checks below meaningful, since each part has to
        // be recoloured to pass.
        r.material().color = {0.25f, 0.35f, 0.45f, 1.0f};  // the fins' blue
        return r;
    };
    dw::MeshRenderer& body = part("Body");
    dw::MeshRenderer& head = part("Head");
    dw::MeshRenderer& fin = part("Fin");
    auto& skin = rt.createObject("Preview").addComponent<PreviewSkin>();
    skin.source = body;
    skin.parts = {dw::Ref<dw::MeshRenderer>(head)};
    skin.trim = {dw::Ref<dw::MeshRenderer>(fin)};
    skin.trimShade = 0.5f;

    // The second texture shows that the parts keep following the body and are not dressed just
    // once.
    for (const char* name : {"skin_coral", "skin_gold"}) {
        auto texture = dw::Resources::get<dw::Texture2D>(name);
        body.material().mainTexture = texture;  // as the menu's textures() does
        rt.step(1.0f / 32.0f);
        EXPECT_EQ(head.material().mainTexture, texture) << name;
        EXPECT_EQ(head.material().color, dw::Vec4{1.0f});
        EXPECT_EQ(fin.material().mainTexture, texture) << name;
        EXPECT_EQ(fin.material().color, (dw::Vec4{0.5f, 0.5f, 0.5f, 1.0f}));
    }
}
