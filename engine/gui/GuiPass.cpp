/*
 * Runs the GUI hooks once per frame, shifts floating groups off what is already in place, then
 * paints the recorded commands in order. The renderer calls it through an overlay registered at
 * construction. Rects to keep clear must be reported before the pass runs, as they are used once
 * and then dropped. Placement edits the recorded commands themselves, so the drawing and later
 * readers of the command list both see the moved positions.
 */
#include "engine/gui/GuiPass.h"

#include "engine/core/Runtime.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/GuiFonts.h"
#include "engine/gui/GuiPainter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#if DW_INSPECTOR
#include "engine/gui/Inspector.h"
#endif

namespace dw {

GuiPass::GuiPass(Runtime& runtime) : runtime_(runtime) {
    runtime.service<GuiContext>();
#if DW_INSPECTOR
    runtime.service<Inspector>();
#endif
    // The callback holds a pointer to this object, so the destructor has to remove the overlay.
    overlay_ =
        runtime.service<Renderer>().addOverlay(overlay::kGuiPass, [this](FrameContext&) { run(); });
}

GuiPass::~GuiPass() {
    // Uses findService because the renderer may no longer exist at this point.
    if (Renderer* renderer = runtime_.findService<Renderer>()) renderer->removeOverlay(overlay_);
}

void GuiPass::run() {
    const Screen& screen = runtime_.service<Screen>();
    gui_.beginFrame(screen.width(), screen.height());
    runtime_.callOnGui(gui_);
    GuiPainter painter(runtime_.service<GuiContext>().overlay(), GuiFonts::shared());
    placeFloating(painter);
    // Cleared once placement has read them; a rect reported after this counts for the next pass.
    keepClear_.clear();
    for (const GuiCommand& c : gui_.commands()) painter.command(c);
}

void GuiPass::keepClear(const Rect& rect) {
    if (rect.isFinite() && rect.width > 0.0f && rect.height > 0.0f) keepClear_.push_back(rect);
}

// A label counts only the lines it draws, as its rect can be far larger than its text. A
// zero-sized result means nothing is covered, and placeFloating ignores it.
Rect GuiPass::coverage(const GuiPainter& painter, const GuiCommand& c) const {
    switch (c.type) {
        case GuiCommandType::Label:
            return painter.textBounds(c.rect, c.text, c.style.pixelSize(), c.style.alignment,
                                      c.style.wordWrap);
        case GuiCommandType::Texture:
            return c.texture ? c.rect : Rect{c.rect.x, c.rect.y, 0.0f, 0.0f};
        case GuiCommandType::Box:
            return c.rect;
    }
    return {};
}

void GuiPass::placeFloating(const GuiPainter& painter) {
    std::vector<GuiCommand>& commands = gui_.mutableCommands();
    const float screenW = static_cast<float>(gui_.screenWidth());
    const float screenH = static_cast<float>(gui_.screenHeight());
    // At 1920 by 1080 this is 691,200 square pixels. Without the limit a full-screen fade would
    // block every position.
    const float backdrop = screenW * screenH / 3.0f;
    taken_.clear();
    for (const Rect& r : keepClear_) {
        if (r.area() <= backdrop) taken_.push_back(r);
    }
    bool anyFloating = false;
    // Fixed commands are gathered before any group is moved, so a group also avoids those recorded
    // after it.
    for (const GuiCommand& c : commands) {
        if (c.floatGroup > 0) {
            anyFloating = true;
            continue;
        }
        Rect r = coverage(painter, c);
        if (r.width > 0.0f && r.height > 0.0f && r.area() <= backdrop) taken_.push_back(r);
    }
    if (!anyFloating) return;

    // Groups in the order they were made: an earlier one keeps its place, later ones keep off it.
    for (std::size_t first = 0; first < commands.size();) {
        // A group is an unbroken run of commands with the same number; the same number after a gap
        // is placed separately.
        const int group = commands[first].floatGroup;
        std::size_t last = first + 1;
        while (last < commands.size() && commands[last].floatGroup == group) ++last;
        if (group == 0) {
            first = last;
            continue;
        }
        bool any = false;
        Rect area;
        for (std::size_t i = first; i < last; ++i) {
            Rect r = coverage(painter, commands[i]);
            // Members that cover nothing do not stretch the area, yet they still move with the
            // group below.
            if (r.width <= 0.0f || r.height <= 0.0f) continue;
            area = any ? area.united(r) : r;
            any = true;
        }
        if (any) {
            auto freeAt = [&](float dy) {
                Rect moved{area.x, area.y + dy, area.width, area.height};
                if (moved.y < 0.0f || moved.yMax() > screenH) return false;
                for (const Rect& t : taken_) {
                    if (t.overlaps(moved)) return false;
                }
                return true;
            };
            // Nearest first, down before up; where nothing is free it stays where it was asked.
            float shift = 0.0f;
            // Tries 0, 6, -6, 12, -12 and so on. An area from 100 to 120 against a taken one at
            // the same x from 90 to 110 still overlaps at 6 and -6, and settles at 12.
            for (float d = 0.0f; d <= screenH; d += kFloatStep) {
                if (freeAt(d)) {
                    shift = d;
                    break;
                }
                if (d > 0.0f && freeAt(-d)) {
                    shift = -d;
                    break;
                }
            }
            for (std::size_t i = first; i < last; ++i) commands[i].rect.y += shift;
            // Recorded even when no free place was found, so later groups keep off this one too.
            taken_.push_back({area.x, area.y + shift, area.width, area.height});
        }
        first = last;
    }
}

}  // namespace dw
