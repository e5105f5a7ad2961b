/*
 * Steps a runtime frame by frame and reads back the list of draw commands the GUI pass recorded.
 * Components issue their commands in onGui, and a step gathers them into a list that lastFrame()
 * returns, so each test sets its state first, steps, then reads. The early tests check order,
 * renewal per frame and the enabled and active switches. The later ones check floating groups,
 * which the pass shifts up or down to keep them off other drawing and on the screen.
 */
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
    // Sets both the bar's width and the text: 85 gives 1.6 * 85 = 136 pixels and "85/100".
    float health = 85.0f;
    // Counts the onGui calls, so a test can tell a panel that was skipped from one that ran and
    // recorded nothing.
    int passes = 0;
    void onGui(Gui& gui) override {
        ++passes;
        gui.drawTexture({20, 20, 310, 115}, frame);
        gui.drawTexture({152, 48, 1.6f * health, 19}, bar);
        gui.label({152, 48, 160, 19}, std::to_string(static_cast<int>(health)) + "/100", style);
        // Centred across and 40 up from the bottom: on a 1024 by 600 screen x is 1024 / 2 - 50 =
        // 462 and y is 600 - 40 = 560.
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
    // Points into rt, which owns the service, so it is good for as long as the fixture lives.
    GuiPass* pass = nullptr;
};

TEST_F(GuiPassTest, RecordsRectanglesAndTextsInOrder) {
    auto& panel = rt.createObject("Bars").addComponent<Panel>();
    panel.frame = std::make_shared<Texture2D>("frame", 4, 4);
    panel.bar = std::make_shared<Texture2D>("bar", 4, 4);
    panel.style.fontSize = 18;
    panel.style.alignment = TextAlignment::MiddleCenter;
    // Must come before the step, because the panel reads the screen's size while it draws.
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
    // The second list must hold the new value and still four commands; a list that was added to
    // would hold eight.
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
    // Enabled again, but on an inactive object: either switch alone is enough to keep onGui from
    // being called.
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

// A damage number in the manner of the game's pop-ups: a label floated over a point.
struct Number : Component {
    Rect at;
    void onGui(Gui& gui) override {
        GuiStyle style;
        style.fontSize = 24;
        style.alignment = TextAlignment::MiddleCenter;
        gui.beginFloating();
        gui.label(at, "42", style);
        gui.endFloating();
    }
};

TEST_F(GuiPassTest, FloatingNumbersKeepOffTheHudAndOffEachOther) {
    auto frame = std::make_shared<Texture2D>("frame", 4, 4);
    auto& panel = rt.createObject("Bars").addComponent<Panel>();  // frame at 20..135 down
    panel.frame = frame;
    auto& a = rt.createObject("A").addComponent<Number>();
    auto& b = rt.createObject("B").addComponent<Number>();
    // Both numbers ask for the same place, so they must be kept apart from each other as well as
    // from the frame.
    a.at = b.at = {100, 90, 120, 32};  // over the panel's frame
    rt.step(1.0f / 60.0f);
    const auto& c = pass->lastFrame();
    ASSERT_EQ(c.size(), 6u);
    // The panel's four commands come first, so the numbers are at 4 and 5, in the order their
    // objects were created.
    const Rect& first = c[4].rect;
    const Rect& second = c[5].rect;
    EXPECT_GT(first.y, 90.0f) << "moved down, the nearer way off the frame";
    EXPECT_GE(first.y + (32.0f - 24.0f) / 2.0f, 135.0f) << "its line clears the frame's bottom";
    EXPECT_LT(first.y, 135.0f) << "no further than needed";
    EXPECT_GE(second.y, first.y + 24.0f) << "the second below the first";
    EXPECT_EQ(first.x, 100.0f) << "only up or down";

    // A number where nothing is stays put; one over a text the UI kept clear moves.
    a.at = {600, 300, 120, 32};
    b.at = {600, 500, 120, 32};
    // Covers 505 to 529 down and 640 to 680 across, right where the second number's centred text
    // would be (504 to 528 down, around x = 660).
    pass->keepClear({640, 505, 40, 24});
    rt.step(1.0f / 60.0f);
    EXPECT_EQ(pass->lastFrame()[4].rect.y, 300.0f);
    EXPECT_NE(pass->lastFrame()[5].rect.y, 500.0f);
    // What was kept clear lasts one pass.
    rt.step(1.0f / 60.0f);
    EXPECT_EQ(pass->lastFrame()[5].rect.y, 500.0f);
}

TEST_F(GuiPassTest, FloatingGroupsMoveAsOneAndStayOnTheScreen) {
    struct Bar : Component {
        void onGui(Gui& gui) override {
            gui.beginFloating();
            gui.drawTexture({500, -20, 140, 12}, texture);  // its top off the screen
            gui.label({500, -36, 140, 16}, "Shark");
            gui.endFloating();
        }
        std::shared_ptr<Texture2D> texture = std::make_shared<Texture2D>("bar", 4, 4);
    };
    rt.createObject("Bar").addComponent<Bar>();
    rt.step(1.0f / 60.0f);
    const auto& c = pass->lastFrame();
    ASSERT_EQ(c.size(), 2u);
    // The label was asked for at -36 and the bar at -20. A shift shared by the whole group keeps
    // those 16 pixels, while moving each part by its own need would close or widen the gap.
    EXPECT_EQ(c[0].rect.y - c[1].rect.y, 16.0f) << "the label stays on its bar";
    EXPECT_GE(c[1].rect.y, -4.0f) << "the label's line on the screen";
    EXPECT_GE(c[0].rect.y, 0.0f);
}

}  // namespace
}  // namespace dw
