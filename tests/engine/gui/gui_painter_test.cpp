/*
 * Checks what a GuiPainter draws by reading the vertices it adds to an ImGui draw list. The
 * fixture opens a frame, takes the overlay list and remembers how many vertices it already holds;
 * everything after that mark counts as painted. Tests draw text, commands or fans, then compare
 * bounds and counts with the expected layout, moving the mark forward when they need to measure a
 * later drawing alone. The last test measures the shared fonts without a frame.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gui/GuiCommand.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/GuiFonts.h"
#include "engine/gui/GuiPainter.h"
#include "engine/render/Texture2D.h"

namespace dw {
namespace {

struct Bounds {
    // Starts inside out so that the first vertex replaces both corners. If nothing was painted,
    // min stays above max and center() gives 0, which looks like an ordinary point.
    Vec2 min{FLT_MAX};
    Vec2 max{-FLT_MAX};
    [[nodiscard]] Vec2 center() const { return (min + max) * 0.5f; }
};

// Paints into a fresh ImGui frame and reads back the vertices it made.
class Painting : public testing::Test {
protected:
    Painting() : context(rt.service<GuiContext>()) {
        Log::setEcho(false);
        // The frame has to be open before the overlay list is taken, and it stays open until the
        // destructor.
        context.beginFrame();
        list = &context.overlay();
        start = list->VtxBuffer.Size;
    }
    // The destructor's body runs before the members are destroyed, so the runtime that provides
    // the context is still there when the frame ends.
    ~Painting() override { context.endFrame(); }

    GuiPainter painter() { return GuiPainter(*list, GuiFonts::shared()); }
    Bounds painted() const {
        Bounds b;
        for (int i = start; i < list->VtxBuffer.Size; ++i) {
            const ImDrawVert& v = list->VtxBuffer[i];
            b.min = glm::min(b.min, Vec2{v.pos.x, v.pos.y});
            b.max = glm::max(b.max, Vec2{v.pos.x, v.pos.y});
        }
        return b;
    }
    [[nodiscard]] int vertices() const { return list->VtxBuffer.Size - start; }

    Runtime rt;
    GuiContext& context;
    ImDrawList* list = nullptr;
    int start = 0;
};

TEST_F(Painting, AlignedTextsSitWhereTheirAlignmentSays) {
    constexpr Rect kRect{100, 100, 400, 100};
    struct Case {
        TextAlignment alignment;
        float expectedX;  // of the text block's centre
        float expectedY;
    };
    float width = GuiFonts::shared().measure("Mission 3", 20.0f).x;
    const Case cases[] = {
        {TextAlignment::UpperLeft, 100 + width / 2, 110},
        {TextAlignment::MiddleCenter, 300, 150},
        {TextAlignment::LowerRight, 500 - width / 2, 190},
    };
    for (const Case& c : cases) {
        start = list->VtxBuffer.Size;
        painter().text(kRect, "Mission 3", 20.0f, Vec4{1.0f}, c.alignment, false);
        Bounds b = painted();
        // Glyph boxes sit inside the line's advance and height: a few pixels of slack.
        EXPECT_NEAR(b.center().x, c.expectedX, 3.0f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(b.center().y, c.expectedY, 5.0f) << static_cast<int>(c.alignment);
    }
}

TEST_F(Painting, WrappedTextsBreakAtTheRectsWidth) {
    const char* text = "Eat two humans before the time runs out";
    painter().text({0, 0, 120, 200}, text, 16.0f, Vec4{1.0f}, TextAlignment::UpperLeft, true);
    Bounds wrapped = painted();
    EXPECT_LE(wrapped.max.x, 121.0f);
    // Three lines of 16 make 48; asking for more than 40 rules out two lines and leaves room for
    // glyphs that do not fill the last one.
    EXPECT_GT(wrapped.max.y, 16.0f * 2.5f);  // three lines at least
    // Moves the mark so that the wrapped text does not count in the bounds of the next one.
    start = list->VtxBuffer.Size;
    painter().text({0, 300, 120, 200}, text, 16.0f, Vec4{1.0f}, TextAlignment::UpperLeft, false);
    EXPECT_GT(painted().max.x, 200.0f);  // one line, running past the rect
}

TEST_F(Painting, TextBoundsAreWhereTheGlyphsArePaintedAndAnOutlineRimsThem) {
    const Rect rect{100, 100, 400, 80};
    GuiPainter p = painter();
    const Rect bounds = p.textBounds(rect, "1234", 28.0f, TextAlignment::MiddleCenter, false);
    p.text(rect, "1234", 28.0f, Vec4{1.0f}, TextAlignment::MiddleCenter, false);
    const Bounds ink = painted();
    const int plain = vertices();
    // The glyphs' boxes sit inside the line's box.
    EXPECT_GE(ink.min.x, bounds.x - 1.0f);
    EXPECT_LE(ink.max.x, bounds.xMax() + 1.0f);
    EXPECT_GE(ink.min.y, bounds.y - 1.0f);
    EXPECT_LE(ink.max.y, bounds.yMax() + 1.0f);
    // The middle of a rect that starts at 100 and is 400 wide.
    EXPECT_NEAR(bounds.center().x, 300.0f, 1.0f);
    EXPECT_NEAR(bounds.height, 28.0f, 0.01f);
    EXPECT_LT(bounds.width, 100.0f) << "the text's width, not the rect's";

    // The mark is not moved here, so the vertices of the plain text must be subtracted.
    const int before = vertices();
    p.text(rect, "1234", 28.0f, Vec4{1.0f}, TextAlignment::MiddleCenter, false, {0, 0, 0, 1});
    EXPECT_EQ(vertices() - before, 9 * plain) << "eight copies round the text, then the text";
    EXPECT_EQ(p.textBounds(rect, "", 28.0f, TextAlignment::MiddleCenter, false).width, 0.0f);
}

TEST_F(Painting, CommandsDrawWhatTheyHold) {
    GuiCommand box;
    box.type = GuiCommandType::Box;
    box.rect = {10, 10, 100, 40};
    // One filled rectangle makes four vertices, with corners at the rect's origin and at 10 + 100
    // and 10 + 40.
    painter().command(box);  // a box without text is its fill
    EXPECT_EQ(vertices(), 4);
    Bounds b = painted();
    EXPECT_EQ(b.min, (Vec2{10, 10}));
    EXPECT_EQ(b.max, (Vec2{110, 50}));

    GuiCommand unset;
    unset.type = GuiCommandType::Texture;
    unset.rect = {0, 0, 50, 50};
    start = list->VtxBuffer.Size;
    // A texture command with no texture set draws nothing.
    painter().command(unset);
    EXPECT_EQ(vertices(), 0);

    GuiCommand broken;
    broken.type = GuiCommandType::Texture;
    broken.texture = std::make_shared<Texture2D>("bar", 2, 2);
    // NaN makes ordered comparisons false, so a check for a width of zero or less would not catch
    // it on its own.
    broken.rect = {0, 0, NAN, 19};  // a bar whose width came out of a division by zero
    painter().command(broken);
    EXPECT_EQ(vertices(), 0);
}

TEST_F(Painting, FansBecomeTrianglesOnTheirTexture) {
    auto texture = std::make_shared<Texture2D>("gauge", 2, 2);
    Vertex2D fan[4] = {{{50, 50}}, {{50, 0}}, {{100, 0}}, {{100, 50}}};
    int indicesBefore = list->IdxBuffer.Size;
    // A fan of n points makes n - 2 triangles sharing the first point, so four points give two
    // triangles and six indices.
    painter().fan(texture.get(), fan, 4);
    EXPECT_EQ(vertices(), 4);
    EXPECT_EQ(list->IdxBuffer.Size - indicesBefore, 6);  // two triangles
    EXPECT_EQ(list->CmdBuffer.back().TextureId, GuiFonts::shared().texture().get());  // popped back
    bool found = false;
    // The fan must sit in a draw command of its own that carries its texture and exactly six
    // indices; the list's last command is already back on the font's texture.
    for (const ImDrawCmd& cmd : list->CmdBuffer)
        found = found || (cmd.TextureId == texture.get() && cmd.ElemCount == 6);
    EXPECT_TRUE(found);
}

TEST(GuiFonts, DejaVuSansIsLoadedAndMeasures) {
    const GuiFonts& fonts = GuiFonts::shared();
    EXPECT_TRUE(fonts.hasDejaVu());
    Vec2 small = fonts.measure("Score", 14.0f);
    Vec2 big = fonts.measure("Score", 28.0f);
    EXPECT_GT(small.x, 10.0f);
    // Doubling the size need only double the width to within a fifth of the small width: 40 at
    // size 14 would allow 72 to 88 at size 28. The height must equal the size asked for.
    EXPECT_NEAR(big.x, small.x * 2.0f, small.x * 0.2f);
    EXPECT_FLOAT_EQ(big.y, 28.0f);
    EXPECT_EQ(fonts.texture()->width() * fonts.texture()->height() > 0, true);
}

}  // namespace
}  // namespace dw
