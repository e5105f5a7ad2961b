// A screenshot of a touch screen in a real window (under xvfb-run when there is no display):
// the stick, the buttons, a gauge filled to 0.7 and a text are drawn where their rects say.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/App.h"
#include "engine/platform/ImageCodec.h"
#include "tests/engine/touch/TouchTestScene.h"

namespace dw {
namespace {

using test::TouchTestScene;

struct Rgb {
    int r, g, b;
};

class Screenshot {
public:
    explicit Screenshot(RgbaImage image) : image_(std::move(image)) {}
    [[nodiscard]] Rgb at(Vec2 p) const {
        std::size_t i =
            (static_cast<std::size_t>(p.y) * image_.width + static_cast<std::size_t>(p.x)) * 4;
        return {image_.pixels[i], image_.pixels[i + 1], image_.pixels[i + 2]};
    }
    /// Pixels in the rect brighter than `level` in every channel.
    [[nodiscard]] int brightIn(Rect r, int level) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                Rgb c = at({static_cast<float>(x), static_cast<float>(y)});
                if (c.r > level && c.g > level && c.b > level) ++n;
            }
        }
        return n;
    }
    [[nodiscard]] std::uint32_t width() const { return image_.width; }
    [[nodiscard]] std::uint32_t height() const { return image_.height; }

private:
    RgbaImage image_;
};

::testing::AssertionResult near(Rgb actual, Rgb expected) {
    constexpr int kSlack = 6;
    if (std::abs(actual.r - expected.r) <= kSlack && std::abs(actual.g - expected.g) <= kSlack &&
        std::abs(actual.b - expected.b) <= kSlack) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel " << actual.r << "," << actual.g << "," << actual.b << " expected "
           << expected.r << "," << expected.g << "," << expected.b;
}

void paint(SceneObject& o, Vec4 colour) {
    o.getComponent<Image>()->color = colour;
}

TEST(UiScreenshot, TheTouchScreenIsDrawnWhereItsRectsSay) {
    if (!App::displayAvailable())
        GTEST_SKIP() << "no display (the xvfb-run entry of this test runs it)";
    const auto path = std::filesystem::temp_directory_path() /
                      ("deepwake_ui_" + std::to_string(::getpid()) + ".png");

    TouchTestScene scene;
    AppConfig config;
    config.vsync = false;
    config.audio = false;
    config.frameDt = 1.0f / 60.0f;
    config.screenshotPath = path.string();
    config.screenshotFrame = 2;
    config.maxFrames = 2;
    App app(config);
    int opened = app.open(scene.runtime);
    if (opened == App::kNoDisplayExitCode) GTEST_SKIP() << app.error();
    ASSERT_EQ(opened, 0) << app.error();

    // A dark backdrop first (drawn under everything), then the screen's pieces in clear colours.
    Canvas& under = scene.addCanvas("Under", -1);
    SceneObject& backdrop = scene.image("Backdrop", {0, 0, 1280, 720}, &under.object());
    paint(backdrop, {0.1f, 0.1f, 0.1f, 1.0f});
    paint(scene.stick.object(), {1, 0, 0, 1});
    scene.knob.object().addComponent<Image>().color = {1, 1, 0, 1};
    paint(scene.jump.object(), {0, 1, 0, 1});
    paint(scene.fire1.object(), {0, 0, 1, 1});
    SceneObject& gauge = scene.image("Gauge", {500, 100, 200, 200});
    auto& gaugeImage = *gauge.getComponent<Image>();
    gaugeImage.color = {1, 0, 1, 1};
    gaugeImage.type = Image::Type::Filled;
    gaugeImage.fillAmount = 0.7f;
    auto& text = scene.element("Title", {340, 400, 600, 60}).addComponent<Text>();
    text.text = "Mission 2";
    text.fontSize = 40;
    text.color = {1, 1, 1, 1};
    text.alignment = TextAlignment::MiddleCenter;

    EXPECT_EQ(app.run(scene.runtime), 0);
    ASSERT_TRUE(app.screenshotWritten());
    ImageDecodeResult png = ImageCodec::loadPngFile(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(png.ok()) << png.error;
    Screenshot shot(std::move(png.image));
    ASSERT_EQ(shot.width(), 1280u);
    ASSERT_EQ(shot.height(), 720u);

    const Rgb backdropColour{26, 26, 26};
    EXPECT_TRUE(near(shot.at({20, 20}), backdropColour));
    // The stick (40, 420, 260, 260) with its knob (140, 520, 60, 60) in the middle.
    EXPECT_TRUE(near(shot.at({60, 440}), {255, 0, 0}));
    EXPECT_TRUE(near(shot.at({170, 550}), {255, 255, 0}));
    EXPECT_TRUE(near(shot.at({30, 550}), backdropColour));
    // The buttons over the pad (the pad itself is clear).
    EXPECT_TRUE(near(shot.at(TouchTestScene::kJump), {0, 255, 0}));
    EXPECT_TRUE(near(shot.at(TouchTestScene::kFire1), {0, 0, 255}));
    EXPECT_TRUE(near(shot.at({900, 300}), backdropColour));
    // The gauge (500, 100, 200, 200) at 0.7: filled clockwise from the top, past the bottom-left
    // corner; the top-left quarter and the left edge's upper half stay empty.
    EXPECT_TRUE(near(shot.at({650, 150}), {255, 0, 255}));
    EXPECT_TRUE(near(shot.at({650, 250}), {255, 0, 255}));
    EXPECT_TRUE(near(shot.at({550, 280}), {255, 0, 255}));
    EXPECT_TRUE(near(shot.at({550, 150}), backdropColour));
    EXPECT_TRUE(near(shot.at({505, 205}), backdropColour));
    // The text: white glyphs inside its rect, around its middle, and nothing white beside it.
    EXPECT_GT(shot.brightIn({540, 410, 200, 40}, 200), 200);
    EXPECT_EQ(shot.brightIn({340, 400, 150, 60}, 200), 0);
    EXPECT_EQ(shot.brightIn({790, 400, 150, 60}, 200), 0);
}

}  // namespace
}  // namespace dw
