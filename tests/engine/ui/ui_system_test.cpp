/*
 * Checks what the UI system draws, at two levels: the list of draw commands it builds from the
 * canvases, and the ImGui draw data painted from that list. Each test builds a small scene, steps
 * it so that layout and painting run, and then reads the results, so a change to a component shows
 * up in them only after another step. Further tests cover how the UI shares the frame with the GUI
 * pass, both in painting order and in keeping floating labels clear of texts, and how the texts on
 * show are listed by path.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/gui/GuiContext.h"
#include "engine/gui/GuiFonts.h"
#include "engine/gui/GuiPass.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiTexts.h"
#include "tests/engine/ui/UiTestScene.h"

namespace dw {
namespace {

using test::UiTestScene;

// Keeps the order of the commands, which is the painting order, so a comparison with the result
// checks order as well as presence.
std::vector<std::string> drawnNames(const UiDrawList& list) {
    std::vector<std::string> out;
    for (const UiDrawCommand& c : list.commands) out.push_back(c.object->name());
    return out;
}

TEST(UiDrawing, DrawsInCanvasOrderThenParentsBeforeChildrenThenSiblings) {
    UiTestScene scene;
    SceneObject& x = scene.image("X", {0, 0, 100, 100});
    scene.image("XChild", {10, 10, 10, 10}, &x);
    scene.image("Y", {200, 0, 100, 100});
    // Sort order -1 puts this canvas below the default one although it is created last, so Z has
    // to come first. XChild comes before Y because a subtree is finished before the next sibling
    // starts.
    Canvas& under = scene.addCanvas("Under", -1);
    scene.image("Z", {0, 0, 50, 50}, &under.object());
    scene.step();
    EXPECT_EQ(drawnNames(scene.ui().drawList()),
              (std::vector<std::string>{"Z", "X", "XChild", "Y"}));
}

TEST(UiDrawing, LeavesOutWhatIsHiddenOrEmpty) {
    UiTestScene scene;
    scene.image("Shown", {0, 0, 10, 10});
    scene.image("Hidden", {0, 0, 10, 10}).setActive(false);
    scene.image("Off", {0, 0, 10, 10}).getComponent<Image>()->setEnabled(false);
    // Three different reasons to be left out: an inactive object, a disabled component, and here a
    // Text that was never given any text.
    scene.element("Blank", {0, 0, 10, 10}).addComponent<Text>();
    scene.step();
    EXPECT_EQ(drawnNames(scene.ui().drawList()), (std::vector<std::string>{"Shown"}));
}

TEST(UiDrawing, TextsScaleWithTheirCanvas) {
    UiTestScene scene;
    scene.setScreen(1920, 1080);
    auto& text = scene.element("Score", {10, 10, 200, 40}).addComponent<Text>();
    text.text = "Score 300";
    text.fontSize = 20;
    text.alignment = TextAlignment::MiddleRight;
    scene.step();
    const UiDrawCommand& c = scene.ui().drawList().commands.at(0);
    EXPECT_EQ(c.type, UiDrawType::Text);
    EXPECT_EQ(c.text, "Score 300");
    // The 1920 by 1080 screen gives a scale of 1.5, so font size 20 becomes 30 and the rect {10,
    // 10, 200, 40} becomes {15, 15, 300, 60}. Commands hold screen units, not canvas units.
    EXPECT_FLOAT_EQ(c.fontSize, 30.0f);
    EXPECT_EQ(c.rect, (Rect{15, 15, 300, 60}));
    EXPECT_EQ(c.alignment, TextAlignment::MiddleRight);
}

TEST(UiDrawing, AnOutlinedTextIsPaintedWithItsRimAndTheRimFadesWithIt) {
    UiTestScene scene;
    auto& text = scene.element("Label", {10, 10, 200, 40}).addComponent<Text>();
    text.text = "BITE";
    text.fontSize = 24;
    scene.step();
    // The count is copied out as a number because the next step builds new draw data.
    const int plainVertices = scene.runtime.service<GuiContext>().drawData()->TotalVtxCount;
    EXPECT_EQ(scene.ui().drawList().commands.at(0).outline.w, 0.0f);

    text.outline = {0.0f, 0.0f, 0.0f, 0.8f};
    text.color = {1.0f, 1.0f, 1.0f, 0.5f};
    scene.step();
    // The rim's alpha is multiplied by the text's: 0.8 * 0.5 = 0.4. A text that fades out
    // therefore takes its rim with it.
    EXPECT_FLOAT_EQ(scene.ui().drawList().commands.at(0).outline.w, 0.4f);
    EXPECT_GT(scene.runtime.service<GuiContext>().drawData()->TotalVtxCount, plainVertices)
        << "the rim's glyphs are painted under the text's";
}

TEST(UiDrawing, PaintsIntoTheImGuiFrameWithTexturesAsIds) {
    UiTestScene scene;
    auto texture = std::make_shared<Texture2D>("panel", 8, 8);
    scene.image("Panel", {100, 100, 300, 200}).getComponent<Image>()->texture = texture;
    auto& text = scene.element("Title", {100, 100, 300, 50}).addComponent<Text>();
    text.text = "Deepwake";
    scene.step();

    const ImDrawData* data = scene.runtime.service<GuiContext>().drawData();
    ASSERT_NE(data, nullptr);
    // A plain image is one quad of four vertices, so more than four means that the text added
    // glyphs too.
    EXPECT_GT(data->TotalVtxCount, 4);
    std::set<const void*> ids;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        for (const ImDrawCmd& cmd : data->CmdLists[n]->CmdBuffer) {
            // Commands without elements draw nothing, so their texture ids are not counted.
            if (cmd.ElemCount > 0) ids.insert(cmd.TextureId);
        }
    }
    EXPECT_TRUE(ids.count(texture.get()));
    EXPECT_TRUE(ids.count(GuiFonts::shared().texture().get()));  // the text's glyphs
    // Exactly two ids: neither the image nor the text brings in a third texture.
    EXPECT_EQ(ids.size(), 2u);
}

// What must cover the whole game (a full-screen ad) is painted after the GUI pass too.
struct GuiPicture : Component {
    std::shared_ptr<Texture2D> texture;
    void onGui(Gui& gui) override { gui.drawTexture({0, 0, 50, 50}, texture); }
};

TEST(UiDrawing, ACanvasOverTheGuiPassIsPaintedAfterIt) {
    UiTestScene scene;
    auto under = std::make_shared<Texture2D>("under", 8, 8);
    auto gui = std::make_shared<Texture2D>("gui", 8, 8);
    auto over = std::make_shared<Texture2D>("over", 8, 8);
    Canvas& top = scene.addCanvas("Top", 100);
    // The flag, and not just the high sort order, is what this test is about: the canvas moves
    // from below the GUI pass to above it.
    top.overGuiPass = true;
    scene.image("Card", {0, 0, 200, 200}, &top.object()).getComponent<Image>()->texture = over;
    scene.image("Panel", {0, 0, 100, 100}).getComponent<Image>()->texture = under;
    scene.runtime.createObject("Bars").addComponent<GuiPicture>().texture = gui;
    scene.runtime.service<GuiPass>();
    scene.step();

    std::vector<const void*> order;
    const ImDrawData* data = scene.runtime.service<GuiContext>().drawData();
    ASSERT_NE(data, nullptr);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        for (const ImDrawCmd& cmd : data->CmdLists[n]->CmdBuffer) {
            // Neighbouring commands with the same texture collapse into one entry. A texture that
            // came back later would be listed twice and fail the comparison, so the result shows
            // the real layering.
            if (cmd.ElemCount > 0 && (order.empty() || order.back() != cmd.TextureId))
                order.push_back(cmd.TextureId);
        }
    }
    EXPECT_EQ(order, (std::vector<const void*>{under.get(), gui.get(), over.get()}));
}

TEST(UiDrawing, FloatingGuiNumbersKeepOffTheTextsShown) {
    UiTestScene scene;
    GuiPass& pass = scene.runtime.service<GuiPass>();
    auto& clock = scene.element("Clock", {540, 14, 200, 64}).addComponent<Text>();
    clock.text = "02:22";
    clock.fontSize = 40;
    clock.alignment = TextAlignment::MiddleCenter;
    struct Number : Component {
        void onGui(Gui& gui) override {
            gui.beginFloating();
            gui.label({580, 30, 120, 32}, "17", style);
            gui.endFloating();
        }
        // The lambda is called on the spot, so the style is built once with the component and not
        // in every onGui call.
        GuiStyle style = [] {
            GuiStyle s;
            s.fontSize = 24;
            s.alignment = TextAlignment::MiddleCenter;
            return s;
        }();
    };
    scene.runtime.createObject("Popup").addComponent<Number>();
    scene.step();
    ASSERT_EQ(pass.lastFrame().size(), 1u);
    // The clock's middle is at 14 + 32 = 46, so its digits of size 40 run from 26 to 66. The label
    // is 32 high with text of size 24, which leaves 4 above its digits; its rect must therefore
    // start at 62 or lower down the screen, not at the 30 it asked for.
    EXPECT_GE(pass.lastFrame()[0].rect.y + 4.0f, 26.0f + 40.0f) << "below the clock's digits";

    clock.object().setActive(false);  // a hidden text is in nobody's way
    scene.step();
    EXPECT_EQ(pass.lastFrame()[0].rect.y, 30.0f);
}

TEST(UiTexts, ListsTheTextsShownByPath) {
    UiTestScene scene;
    SceneObject& window = scene.element("Success", {0, 0, 100, 100});
    scene.element("Title", {0, 0, 10, 10}, &window).addComponent<Text>().text = "Mission complete";
    scene.element("Score", {0, 0, 10, 10}).addComponent<Text>().text = "300";
    auto& off = scene.element("Off", {0, 0, 10, 10}).addComponent<Text>();
    off.text = "not shown";
    off.setEnabled(false);
    using Entry = std::pair<std::string, std::string>;
    // The order follows the hierarchy, so the window's title comes before the score. Off is
    // missing because its component is disabled.
    EXPECT_EQ(activeUiTexts(scene.runtime),
              (std::vector<Entry>{{"/Canvas/Success/Title", "Mission complete"},
                                  {"/Canvas/Score", "300"}}));
    // Hiding the window also hides the title inside it, although the title's own object and
    // component are unchanged.
    window.setActive(false);
    EXPECT_EQ(activeUiTexts(scene.runtime), (std::vector<Entry>{{"/Canvas/Score", "300"}}));
}

}  // namespace
}  // namespace dw
