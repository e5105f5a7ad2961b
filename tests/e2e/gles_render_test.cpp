// The phones' render path on the desktop: `deepwake --gles` in a window (under xvfb-run) asks
// for an OpenGL ES 3 context and draws the sandbox as desktop OpenGL does, pixel for pixel but
// for rounding.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "DeepwakeRun.h"
#include "engine/platform/ImageCodec.h"

namespace e2e {
namespace {

constexpr long kFrame = 30;

struct Shot {
    Report report;
    dw::RgbaImage image;
};

// Frame kFrame of the sandbox in a window, on a fresh data folder.
Shot shootSandbox(std::vector<std::string> extraArgs) {
    DeepwakeRun run;
    run.setWindowed(true);
    const std::filesystem::path png = run.dataDir().parent_path() / "frame.png";
    extraArgs.insert(extraArgs.end(),
                     {"--scene", "sandbox", "--frame-dt", "0.0166667", "--screenshot", png.string(),
                      "--screenshot-frame", std::to_string(kFrame)});
    Shot shot;
    shot.report = run.play({}, kFrame, std::move(extraArgs));
    dw::ImageDecodeResult decoded = dw::ImageCodec::loadPngFile(png);
    EXPECT_TRUE(decoded.ok()) << decoded.error;
    shot.image = std::move(decoded.image);
    return shot;
}

std::size_t colours(const dw::RgbaImage& image) {
    std::set<std::uint32_t> seen;
    const auto& px = image.pixels;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4 * 97)
        seen.insert(px[i] | (px[i + 1] << 8) | (px[i + 2] << 16));
    return seen.size();
}

TEST(GlesRun, TheSandboxOnOpenGlEsLooksAsOnDesktopOpenGl) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the xvfb-run entry runs this)";
    Shot desktop = shootSandbox({});
    Shot es = shootSandbox({"--gles"});
    if (HasFailure()) return;

    EXPECT_TRUE(es.report.logContains("Rendering with OpenGL ES 3"));
    EXPECT_FALSE(desktop.report.logContains("Rendering with OpenGL ES"));
    ASSERT_EQ(es.image.width, 1280u);
    ASSERT_EQ(es.image.height, 720u);
    ASSERT_EQ(es.image.pixels.size(), desktop.image.pixels.size());
    EXPECT_GT(colours(es.image), 50u) << "the frame is (nearly) a single colour";

    // The same rasteriser draws both here; highp floats in ES against desktop floats move a
    // channel by a step or two at most.
    constexpr int kRounding = 8;
    const auto& a = es.image.pixels;
    const auto& b = desktop.image.pixels;
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(a[i + c] - b[i + c]) > kRounding) {
                ++differing;
                break;
            }
        }
    }
    const std::size_t pixels = a.size() / 4;
    EXPECT_LT(differing, pixels / 200) << differing << " of " << pixels << " pixels differ";
}

}  // namespace
}  // namespace e2e
