/*
 * Draws the registered canvases through two renderer overlays set up in the constructor. The first
 * calls render(), which refreshes the layout, applies button looks, and fills one draw list with
 * the ordinary canvases at the front and the over-GUI canvases at the back. It paints the front
 * part, and the second overlay calls renderOverGui() to paint the rest. Both share drawList_ and
 * overGuiFirst_, so render() has to run first in a frame, or the second overlay paints records of
 * an earlier one.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/GuiFonts.h"
#include "engine/gui/GuiPainter.h"
#include "engine/gui/GuiPass.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace dw {
namespace {

// A canvas under another canvas's object is part of that one, not a screen of its own.
bool isNested(const Canvas& canvas) {
    // The walk starts at the parent so that a canvas does not find itself. A disabled outer canvas
    // does not count, so a canvas beneath it is then laid out as a root.
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent()) {
        if (const Canvas* outer = t->object().getComponent<Canvas>();
            outer && outer->isActiveAndEnabled())
            return true;
    }
    return false;
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {
    runtime.service<GuiContext>();
    overlay_ = runtime.service<Renderer>().addOverlay(overlay::kRetainedUi,
                                                      [this](FrameContext&) { render(); });
    overGuiOverlay_ = runtime.service<Renderer>().addOverlay(
        overlay::kUiOverGui, [this](FrameContext&) { renderOverGui(); });
}

UiSystem::~UiSystem() {
    // The renderer may already be gone at this point, hence the null check. While it lives, both
    // overlays must go, because their callbacks hold `this`.
    if (Renderer* renderer = runtime_.findService<Renderer>()) {
        renderer->removeOverlay(overlay_);
        renderer->removeOverlay(overGuiOverlay_);
    }
}

void UiSystem::addCanvas(Canvas& canvas) {
    // Adding a canvas twice changes nothing; a second entry would lay it out and draw it twice.
    for (const Ref<Canvas>& c : canvases_) {
        if (c.get() == &canvas) return;
    }
    canvases_.emplace_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    // References that have gone empty are swept out along the way.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

Vec2 UiSystem::screenSize() const {
    const Screen& screen = runtime_.service<Screen>();
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

const UiLayout& UiSystem::refreshLayout() {
    drawOrder_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (c && c->isActiveAndEnabled() && !isNested(*c)) drawOrder_.push_back(c);
    }
    // Lower sortOrder comes first. std::sort does not keep equal elements in place, so the serial
    // settles ties and the order stays the same from frame to frame.
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder
                                            : a->serial() < b->serial();
    });
    layout_.build(drawOrder_, screenSize());
    return layout_;
}

void UiSystem::render() {
    refreshLayout();
    const auto& elements = layout_.elements();
    // Looks first: a button's target graphic may be drawn before the button's own object.
    for (const UiElement& e : elements) {
        if (Button* b = e.object->getComponent<Button>(); b && b->isActiveAndEnabled())
            b->applyTransition();
    }
    drawList_.clear();
    for (const UiElement& e : elements) {
        if (e.graphic && !e.canvas->overGuiPass) e.graphic->addDrawCommands(drawList_, e);
    }
    // With 12 ordinary records and 3 over-GUI ones this is 12: render() paints [0, 12) and
    // renderOverGui() paints [12, 15).
    overGuiFirst_ = drawList_.commands.size();
    for (const UiElement& e : elements) {
        if (e.graphic && e.canvas->overGuiPass) e.graphic->addDrawCommands(drawList_, e);
    }
    paint(0, overGuiFirst_);
}

void UiSystem::renderOverGui() {
    paint(overGuiFirst_, drawList_.commands.size());
}

void UiSystem::paint(std::size_t first, std::size_t end) {
    GuiPainter painter(runtime_.service<GuiContext>().overlay(), GuiFonts::shared());
    // The GUI pass is optional; without it texts are painted but no area is kept clear.
    GuiPass* pass = runtime_.findService<GuiPass>();
    for (std::size_t i = first; i < end && i < drawList_.commands.size(); ++i) {
        const UiDrawCommand& c = drawList_.commands[i];
        switch (c.type) {
            case UiDrawType::Quad:
                painter.image(c.rect, c.texture, c.uv, c.color);
                break;
            case UiDrawType::Fan: {
                auto fan = drawList_.fan(c);
                painter.fan(c.texture, fan.data(), fan.size());
                break;
            }
            case UiDrawType::Text:
                painter.text(c.rect, c.text, c.fontSize, c.color, c.alignment, c.wrap, c.outline);
                // What floats in the GUI pass (damage numbers) keeps off the UI's texts.
                if (pass && c.color.w > 0.0f)
                    pass->keepClear(
                        painter.textBounds(c.rect, c.text, c.fontSize, c.alignment, c.wrap));
                break;
        }
    }
}

}  // namespace dw
