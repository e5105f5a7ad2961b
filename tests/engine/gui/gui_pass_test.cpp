#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gui/GuiPass.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

namespace dw {
namespace {

// A status panel in the manner of the game's bars: a frame, a bar over it, a text on top.
struct Panel : Component {
    std::shared_ptr<Texture2D> frame;
    std::shared_ptr<Texture2D> bar;
    GuiStyle style;
    float health = 85.0f;
    int passes = 0;
    void onGui(Gui& gui) override {
        ++passes;
        gui.drawTexture({20, 20, 310, 115}, frame);
        gui.drawTexture({152, 48, 1.6f * health, 19}, bar);
        gui.label({152, 48, 160, 19}, std::to_string(static_cast<int>(health)) + "/100", style);
        gui.box({static_cast<float>(gui.screenWidth() / 2 - 50),
                 static_cast<float>(gui.screenHeight() - 40), 100, 30},
                "Paused");
    }
};

class GuiPassTest : public testing::Test {
protected:
    GuiPassTest() {
        Log::setEcho(false);
        pass = &rt.service<GuiPass>();
    }
    Runtime rt;
    GuiPass* pass = nullptr;
};

TEST_F(GuiPassTest, RecordsRectanglesAndTextsInOrder) {
    auto& panel = rt.createObject("Bars").addComponent<Panel>();
    panel.frame = std::make_shared<Texture2D>("frame", 4, 4);
    panel.bar = std::make_shared<Texture2D>("bar", 4, 4);
    panel.style.fontSize = 18;
    panel.style.alignment = TextAlignment::MiddleCenter;
    rt.service<Screen>().setSize(1024, 600);
    rt.step(1.0f / 60.0f);

    const auto& c = pass->lastFrame();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].type, GuiCommandType::Texture);
    EXPECT_EQ(c[0].rect, (Rect{20, 20, 310, 115}));
    EXPECT_EQ(c[0].texture, panel.frame);
    EXPECT_EQ(c[1].type, GuiCommandType::Texture);
    EXPECT_FLOAT_EQ(c[1].rect.width, 136.0f);
    EXPECT_EQ(c[1].texture, panel.bar);
    EXPECT_EQ(c[2].type, GuiCommandType::Label);
    EXPECT_EQ(c[2].text, "85/100");
    EXPECT_EQ(c[2].style.fontSize, 18);
    EXPECT_EQ(c[2].style.alignment, TextAlignment::MiddleCenter);
    // The screen's size, in pixels from the top-left.
    EXPECT_EQ(c[3].type, GuiCommandType::Box);
    EXPECT_EQ(c[3].rect, (Rect{462, 560, 100, 30}));
    EXPECT_EQ(c[3].text, "Paused");
}

TEST_F(GuiPassTest, EachFrameStartsAfresh) {
    auto& panel = rt.createObject("Bars").addComponent<Panel>();
    rt.step(1.0f / 60.0f);
    panel.health = 50.0f;
    rt.step(1.0f / 60.0f);
    ASSERT_EQ(pass->lastFrame().size(), 4u);
    EXPECT_EQ(pass->lastFrame()[2].text, "50/100");
    EXPECT_EQ(panel.passes, 2);
}

TEST_F(GuiPassTest, OnlyActiveEnabledComponentsDraw) {
    auto& panel = rt.createObject("Bars").addComponent<Panel>();
    panel.setEnabled(false);
    rt.step(1.0f / 60.0f);
    EXPECT_TRUE(pass->lastFrame().empty());
    panel.setEnabled(true);
    panel.object().setActive(false);
    rt.step(1.0f / 60.0f);
    EXPECT_TRUE(pass->lastFrame().empty());
    EXPECT_EQ(panel.passes, 0);
}

TEST_F(GuiPassTest, TexturesLeftUnsetAreRecordedButDrawNothing) {
    rt.createObject("Bars").addComponent<Panel>();  // no textures set
    rt.step(1.0f / 60.0f);
    ASSERT_EQ(pass->lastFrame().size(), 4u);
    EXPECT_EQ(pass->lastFrame()[0].texture, nullptr);
    EXPECT_EQ(pass->lastFrame()[0].rect, (Rect{20, 20, 310, 115}));
}

}  // namespace
}  // namespace dw
