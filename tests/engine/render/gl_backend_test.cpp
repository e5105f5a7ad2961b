// The GL back end in a real window (skipped without a display; the xvfb-run entry runs it):
// winding and culling, the under-water look, viewport rectangles, and Dear ImGui draw data with
// scissors, one-texel shapes and alpha-only textures.

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureGenerator.h"

namespace dw {
namespace {

class GlBackend : public ::testing::Test {
protected:
    Runtime runtime;
    std::unique_ptr<App> app;
    FramePixels frame;

    void SetUp() override {
        if (!App::displayAvailable())
            GTEST_SKIP() << "no display (the xvfb-run entry of this test runs it)";
        Log::setEcho(false);
        AppConfig config;
        config.width = 320;
        config.height = 240;
        config.vsync = false;
        config.audio = false;
        config.frameDt = 1.0f / 60.0f;
        app = std::make_unique<App>(config);
        if (int code = app->open(runtime)) GTEST_SKIP() << app->error() << " (" << code << ")";
        // Read the frame back once everything (cameras and overlays) is drawn.
        runtime.service<Renderer>().addOverlay(
            1 << 20, [this](FrameContext& ctx) { ctx.backend.readPixels(frame); });
    }
    Rgba8 pixel(int x, int y) const {
        const std::uint8_t* p =
            &frame.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                         static_cast<std::size_t>(x)) *
                        4];
        return {p[0], p[1], p[2], p[3]};
    }
    Camera& addCamera(Vec4 background) {
        SceneObject& o = runtime.createObject("Camera");
        o.transform().setPosition({0, 0, -3});
        Camera& c = o.addComponent<Camera>();
        c.backgroundColor = background;
        return c;
    }
    MeshRenderer& addQuad(Vec4 colour, Shading shading = Shading::Unlit) {
        SceneObject& o = runtime.createObject("Quad");
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.sharedMesh = Primitives::quad();
        r.material().color = colour;
        r.material().shading = shading;
        r.material().ignoreFog = true;
        return r;
    }
};

bool near(Rgba8 a, Rgba8 b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST_F(GlBackend, FrontFacesShowAndBackFacesAreCulled) {
    addCamera({0, 0, 1, 1});
    MeshRenderer& quad = addQuad({1, 0, 0, 1});
    app->runFrame(runtime);
    ASSERT_EQ(frame.width, 320);
    EXPECT_TRUE(near(pixel(160, 120), {255, 0, 0, 255})) << "a quad facing the camera is drawn";
    EXPECT_TRUE(near(pixel(5, 5), {0, 0, 255, 255})) << "the background is the camera's colour";

    quad.transform().setEulerAngles({0, 180, 0});
    app->runFrame(runtime);
    EXPECT_TRUE(near(pixel(160, 120), {0, 0, 255, 255})) << "its back is culled";

    quad.material().cull = CullMode::Off;
    app->runFrame(runtime);
    EXPECT_TRUE(near(pixel(160, 120), {255, 0, 0, 255})) << "unless culling is off";
}

TEST_F(GlBackend, UnderWaterEverythingTakesTheSeasTintAndFog) {
    RenderSettings& settings = runtime.service<RenderSettings>();
    settings.underwaterFog.color = {0.0f, 0.4f, 0.5f, 1.0f};
    settings.underwaterFog.tint = {0.5f, 1.0f, 1.0f, 1.0f};
    settings.underwaterFog.density = 0.0001f;  // near: the tint alone
    Camera& cam = addCamera({1, 0, 0, 1});
    cam.underwater = true;
    MeshRenderer& quad = addQuad({1, 1, 1, 1});  // a material that ignores the fog above water
    quad.transform().setPosition({0.6f, 0, 0});
    app->runFrame(runtime);
    EXPECT_TRUE(near(pixel(5, 5), {0, 102, 128, 255})) << "it clears to the sea, not the sky";
    EXPECT_TRUE(near(pixel(200, 120), {128, 255, 255, 255})) << "white takes the tint";

    settings.underwaterFog.density = 50.0f;  // a wall of sea
    app->runFrame(runtime);
    EXPECT_TRUE(near(pixel(200, 120), {0, 102, 128, 255})) << "fogged though it ignores fog above";

    cam.underwater = false;
    app->runFrame(runtime);
    EXPECT_TRUE(near(pixel(200, 120), {255, 255, 255, 255})) << "surfaced: no fog, no tint";
    EXPECT_TRUE(near(pixel(5, 5), {255, 0, 0, 255}));
}

TEST_F(GlBackend, AViewportRectangleDrawsIntoItsCornerOnly) {
    addCamera({0, 0, 0, 1});
    Camera& corner = addCamera({0, 1, 0, 1});
    corner.rect = {0.75f, 0.0f, 0.25f, 0.25f};  // top-right
    corner.depth = 1;
    app->runFrame(runtime);
    EXPECT_TRUE(near(pixel(310, 10), {0, 255, 0, 255})) << "top-right corner";
    EXPECT_TRUE(near(pixel(310, 230), {0, 0, 0, 255})) << "bottom-right stays the main camera's";
    EXPECT_TRUE(near(pixel(10, 10), {0, 0, 0, 255}));
}

// Dear ImGui quads in one command on one texture, clipped to x < 70, as an overlay draws them.
struct ImGuiQuads {
    ImDrawList list{nullptr};  // filled by hand: no drawing helper needs the shared data
    ImDrawList* lists[1] = {&list};
    ImDrawData data;

    explicit ImGuiQuads(const Texture2D& texture) {
        ImDrawCmd cmd;
        cmd.ClipRect = ImVec4(0, 0, 70, 240);
        cmd.TextureId = static_cast<ImTextureID>(const_cast<Texture2D*>(&texture));
        list.CmdBuffer.push_back(cmd);
        data.Valid = true;
        data.CmdLists = lists;
        data.CmdListsCount = 1;
        data.DisplayPos = ImVec2(0, 0);
        data.DisplaySize = ImVec2(320, 240);
        data.FramebufferScale = ImVec2(1, 1);
    }
    /// A quad from `from` to `to` (pixels), its texture coordinates from `uvFrom` to `uvTo`,
    /// drawn after the ones before.
    void add(ImVec2 from, ImVec2 to, ImVec2 uvFrom, ImVec2 uvTo, ImU32 colour) {
        const auto base = static_cast<ImDrawIdx>(list.VtxBuffer.Size);
        list.VtxBuffer.push_back(ImDrawVert{from, uvFrom, colour});
        list.VtxBuffer.push_back(ImDrawVert{{to.x, from.y}, {uvTo.x, uvFrom.y}, colour});
        list.VtxBuffer.push_back(ImDrawVert{to, uvTo, colour});
        list.VtxBuffer.push_back(ImDrawVert{{from.x, to.y}, {uvFrom.x, uvTo.y}, colour});
        for (int i : {0, 1, 2, 0, 2, 3}) list.IdxBuffer.push_back(static_cast<ImDrawIdx>(base + i));
        list.CmdBuffer.back().ElemCount += 6;
        data.TotalVtxCount += 4;
        data.TotalIdxCount += 6;
    }
    ~ImGuiQuads() {
        list.CmdBuffer.clear();
        list.VtxBuffer.clear();
        list.IdxBuffer.clear();
    }
};

TEST_F(GlBackend, ImGuiDrawDataIsDrawnWithItsScissors) {
    addCamera({0, 0, 0, 1});
    auto white = TextureGenerator::solid("white", {255, 255, 255, 255});
    ImGuiQuads quad(*white);
    quad.add({20, 20}, {120, 120}, {0.5f, 0.5f}, {0.5f, 0.5f}, IM_COL32(255, 255, 0, 255));
    runtime.service<Renderer>().addOverlay(
        0, [&quad](FrameContext& ctx) { ctx.backend.drawImGui(quad.data); });
    for (int frame = 0; frame < 2; ++frame) {  // the second draws one-texel shapes apart
        app->runFrame(runtime);
        EXPECT_TRUE(near(pixel(40, 30), {255, 255, 0, 255}))
            << "inside the quad and the clip rect (top-left origin)";
        EXPECT_TRUE(near(pixel(100, 30), {0, 0, 0, 255})) << "clipped by the scissor";
        EXPECT_TRUE(near(pixel(40, 200), {0, 0, 0, 255})) << "below the quad";
        EXPECT_GE(runtime.service<Renderer>().stats().drawCalls, 1);
    }
}

// ImGui draws its shapes with one texel of the atlas and its letters with many, in one command:
// the shapes read that texel without sampling, yet everything keeps its order.
TEST_F(GlBackend, OneTexelShapesAndSampledLettersOfACommandKeepTheirOrder) {
    addCamera({0, 0, 0, 1});
    const Rgba8 red{200, 30, 30, 255}, blue{30, 30, 200, 255};
    auto atlas = TextureGenerator::checker(64, 8, red, blue);  // cells of 8 texels
    // A shape on one texel of the second cell (blue), then a "letter" sampled inside the first
    // cell (red) over part of it.
    ImGuiQuads quad(*atlas);
    quad.add({20, 20}, {120, 120}, {0.19f, 0.06f}, {0.19f, 0.06f}, IM_COL32(255, 255, 255, 255));
    quad.add({20, 20}, {60, 60}, {0.03f, 0.03f}, {0.09f, 0.09f}, IM_COL32(255, 255, 255, 255));
    runtime.service<Renderer>().addOverlay(
        0, [&quad](FrameContext& ctx) { ctx.backend.drawImGui(quad.data); });
    for (int frame = 0; frame < 2; ++frame) {  // the second draws one-texel shapes apart
        app->runFrame(runtime);
        EXPECT_TRUE(near(pixel(40, 40), red)) << "the letter, drawn second, over the shape";
        EXPECT_TRUE(near(pixel(50, 100), blue)) << "the shape alone, in its texel's colour";
    }
}

// A font atlas kept as its alpha alone reads as white with that alpha, sampled or read as one
// texel: its colour channels (black here) count for nothing, its alpha blends half over black.
TEST_F(GlBackend, AnAlphaOnlyTextureReadsAsWhiteWithItsAlpha) {
    addCamera({0, 0, 0, 1});
    auto glyphs = TextureGenerator::solid("half", {0, 0, 0, 128});
    glyphs->alphaOnly = true;
    ImGuiQuads quad(*glyphs);
    const ImU32 yellow = IM_COL32(255, 255, 0, 255);
    quad.add({20, 20}, {60, 60}, {0.2f, 0.2f}, {0.8f, 0.8f}, yellow);   // sampled
    quad.add({20, 80}, {60, 120}, {0.5f, 0.5f}, {0.5f, 0.5f}, yellow);  // one texel
    runtime.service<Renderer>().addOverlay(
        0, [&quad](FrameContext& ctx) { ctx.backend.drawImGui(quad.data); });
    for (int frame = 0; frame < 2; ++frame) {  // the second draws one-texel shapes apart
        app->runFrame(runtime);
        EXPECT_TRUE(near(pixel(40, 40), {128, 128, 0, 255}));
        EXPECT_TRUE(near(pixel(40, 100), {128, 128, 0, 255}));
    }
}

}  // namespace
}  // namespace dw
