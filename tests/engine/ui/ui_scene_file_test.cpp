/*
 * Loads menu screens from JSON scene files written into a temporary folder and checks what the
 * engine makes of them. A test writes or reuses a file, opens a ContentLibrary on the folder, adds
 * the scene to a Runtime and loads it by index. The file has to exist before the library is
 * opened, and the scene has to be added before index 0 can be loaded. One test follows a click
 * through layout and event handling into a registered component; the others check which button
 * calls the loader refuses and what its error says.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FileScene.h"
#include "engine/ui/UiTexts.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TempFolder.h"

namespace dw {

// The operations a menu button is bound to in the scene file.
struct UiFileMenu : Component {
    // Starts at -1 so that a call arriving with argument 0 could still be told from no call at
    // all.
    int browsed = -1;
    int played = 0;
    void textures(int i) { browsed = i; }
    void PlayGame() { ++played; }
};

// The strings registered here are the ones a scene file's "message" entries must match. The
// handler for textures takes the int given as "arg"; PlayGame takes no argument, so its entry in
// the file has none.
DW_COMPONENT(UiFileMenu) {
    c.message("textures", &UiFileMenu::textures).message("PlayGame", &UiFileMenu::PlayGame);
}

namespace {

// Character2 has anchors and pivot all at [1, 1], so its offset of -20 is measured between its own
// far corner and the canvas's. The Label stretches over its parent: its anchors span 0 to 1 and
// its sizeDelta is zero.
constexpr const char* kMenuScene = R"({
  "objects": [
    {"name": "Menu", "components": [{"type": "UiFileMenu"}]},
    {"name": "Canvas",
     "components": [{"type": "Canvas", "fields": {"sortOrder": 2, "referenceResolution": [1280, 720],
                                                    "scaleMode": "Expand"}}],
     "children": [
       {"name": "Character2",
        "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                               "anchoredPosition": [-20, -20], "sizeDelta": [200, 80]}},
          {"type": "Image", "fields": {"color": [0.2, 0.4, 1.0], "raycastTarget": true}},
          {"type": "Button", "fields": {"interactable": true, "transition": "ColorTint",
                                        "onClick": [{"target": "/Menu", "message": "textures", "arg": 2},
                                                    {"target": "/Menu", "message": "PlayGame"}]}}
        ],
        "children": [
          {"name": "Label",
           "components": [
             {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
             {"type": "Text", "fields": {"text": "Tiger", "fontSize": 24, "color": [1, 1, 1],
                                         "alignment": "MiddleCenter"}}
           ]}
        ]},
       {"name": "Gauge",
        "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [0, 0], "sizeDelta": [64, 64]}},
          {"type": "Image", "fields": {"type": "Filled", "fillAmount": 0.7, "fillOrigin": "Top",
                                       "fillClockwise": true, "raycastTarget": false}}
        ]}
     ]}
  ]
})";

class UiSceneFile : public testing::Test {
protected:
    // Runs before each test body, so menu.json is on disk by the time a test opens the library.
    void SetUp() override {
        Log::setEcho(false);
        folder.write("scenes/menu.json", kMenuScene);
    }
    test::TempFolder folder{"ui"};
    // Initialised from folder, so it must stay declared after it: members are initialised in
    // declaration order.
    const std::filesystem::path& dir = folder.path();
    Runtime runtime;
};

TEST_F(UiSceneFile, BuildsAScreenWhoseButtonCallsItsBoundOperations) {
    auto library = ContentLibrary::open(dir);
    runtime.scenes().add(library->sceneFile("menu"));
    ASSERT_TRUE(runtime.loadSceneNow(0)) << runtime.lastSceneError();

    SceneObject* button = runtime.find("Character2");
    ASSERT_NE(button, nullptr);
    const UiElement* e = runtime.service<UiSystem>().refreshLayout().find(*button);
    ASSERT_NE(e, nullptr);
    // The far corner lands at 1280 - 20 = 1260 and 720 - 20 = 700; taking off the 200 by 80 size
    // puts the origin at (1060, 620).
    EXPECT_EQ(e->rect, (Rect{1280 - 20 - 200, 720 - 20 - 80, 200, 80}));
    auto* gauge = runtime.find("Gauge")->getComponent<Image>();
    EXPECT_EQ(gauge->type, Image::Type::Filled);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.7f);
    EXPECT_FALSE(gauge->raycastTarget);
    using Entry = std::pair<std::string, std::string>;
    EXPECT_EQ(activeUiTexts(runtime), (std::vector<Entry>{{"/Canvas/Character2/Label", "Tiger"}}));

    // The label covers the button's centre and leads to it.
    EXPECT_TRUE(runtime.service<EventSystem>().clickObject("Character2"));
    runtime.step(1.0f / 60.0f);
    auto* menu = runtime.find("Menu")->getComponent<UiFileMenu>();
    // One click runs both entries of onClick: the first carries its arg of 2 into browsed, the
    // second raises played once.
    EXPECT_EQ(menu->browsed, 2);
    EXPECT_EQ(menu->played, 1);
}

TEST_F(UiSceneFile, ABadCallIsRefusedWithItsPlace) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the library opens.
    std::ofstream(dir / "scenes" / "broken.json") << R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Play", "components": [{"type": "Image"},
            {"type": "Button", "fields": {"onClick": [{"target": "/Nowhere", "message": "PlayGame", "when": 1}]}}]}]}]})";
    auto library = ContentLibrary::open(dir);
    runtime.scenes().add(library->sceneFile("broken"));
    EXPECT_FALSE(runtime.loadSceneNow(0));
    const std::string& error = runtime.lastSceneError();
    // The message has to name the field, the offending key and the call's target, so that an
    // author can find the entry in a large file.
    EXPECT_NE(error.find("onClick"), std::string::npos) << error;
    EXPECT_NE(error.find("when"), std::string::npos) << error;
    EXPECT_NE(error.find("/Nowhere"), std::string::npos) << error;
}

TEST_F(UiSceneFile, ACallNamesItsTargetByPathOrByTagAndNotBoth) {
    const char* calls[] = {
        R"([{"targetTag": "Player", "message": "PlayGame"}])",
        R"([{"target": "/Canvas", "targetTag": "Player", "message": "PlayGame"}])",
        R"([{"message": "PlayGame"}])",
        R"([{"targetTag": "", "message": "PlayGame"}])",
    };
    // Runs parallel to calls, and the loop's bound of 4 must match both. A tag alone is accepted;
    // path and tag together, neither of them, and an empty tag are refused.
    const bool accepted[] = {true, false, false, false};
    for (int i = 0; i < 4; ++i) {
        std::ofstream(dir / "scenes" / "calls.json")
            << R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                 {"name": "Play", "components": [{"type": "Image"},
                   {"type": "Button", "fields": {"onClick": )"
            << calls[i] << "}}]}]}]}";
        // Each case gets a new Runtime, so index 0 is this case's scene and no error or object is
        // left from the one before. The same file is overwritten on every pass.
        Runtime rt;
        auto library = ContentLibrary::open(dir);
        rt.scenes().add(library->sceneFile("calls"));
        EXPECT_EQ(rt.loadSceneNow(0), accepted[i]) << calls[i] << ": " << rt.lastSceneError();
        if (!accepted[i]) continue;
        const auto& loaded = rt.find("Play")->getComponent<Button>()->onClick.sceneCalls;
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0].targetTag, "Player");
        // No object in the scene carries the tag, yet the load succeeds: the tag is kept as text
        // and the target pointer stays null.
        EXPECT_EQ(loaded[0].target.get(), nullptr);
    }
}

}  // namespace
}  // namespace dw
