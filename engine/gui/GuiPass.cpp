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
    overlay_ =
        runtime.service<Renderer>().addOverlay(overlay::kGuiPass, [this](FrameContext&) { run(); });
}

GuiPass::~GuiPass() {
    if (Renderer* renderer = runtime_.findService<Renderer>()) renderer->removeOverlay(overlay_);
}

void GuiPass::run() {
    const Screen& screen = runtime_.service<Screen>();
    gui_.beginFrame(screen.width(), screen.height());
    runtime_.callOnGui(gui_);
    GuiPainter painter(runtime_.service<GuiContext>().overlay(), GuiFonts::shared());
    for (const GuiCommand& c : gui_.commands()) painter.command(c);
}

}  // namespace dw
