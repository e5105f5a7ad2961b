/*
 * Drives the inspector through whole runtime frames: a key goes into the input service, a step
 * lets the inspector react, and its state or the ImGui draw data is read afterwards. Builds
 * without DW_INSPECTOR get a single test that passes at once.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/GuiPass.h"
#include "engine/input/Input.h"

#if DW_INSPECTOR
#include "engine/gui/Inspector.h"
#endif

namespace dw {
namespace {

#if DW_INSPECTOR

struct Gauge : Component {};

// Press and release each get a frame of their own, so the next call is a new press and not a key
// still held.
void pressF12(Runtime& rt) {
    rt.service<Input>().setKey(KeyCode::F12, true);
    rt.step(1.0f / 60.0f);
    rt.service<Input>().setKey(KeyCode::F12, false);
    rt.step(1.0f / 60.0f);
}

TEST(Inspector, F12ShowsAndHidesTheWindow) {
    Log::setEcho(false);
    Runtime rt;
    rt.service<Input>();
    rt.service<GuiPass>();
    SceneObject& root = rt.createObject("Player");
    rt.createObject("Model", &root.transform()).addComponent<Gauge>();
    Inspector& inspector = rt.service<Inspector>();
    rt.step(1.0f / 60.0f);
    EXPECT_FALSE(inspector.visible());
    // Kept as a number, since later frames produce new draw data; it is the baseline for the
    // visible window.
    int listsHidden = rt.service<GuiContext>().drawData()->CmdListsCount;

    pressF12(rt);
    EXPECT_TRUE(inspector.visible());
    inspector.select(&root);
    rt.step(1.0f / 60.0f);
    // The window draws a list of its own over the game's overlay.
    EXPECT_GT(rt.service<GuiContext>().drawData()->CmdListsCount, listsHidden);

    pressF12(rt);
    EXPECT_FALSE(inspector.visible());
}

TEST(Inspector, ASelectedObjectThatIsDestroyedIsForgotten) {
    Log::setEcho(false);
    Runtime rt;
    rt.service<GuiPass>();
    Inspector& inspector = rt.service<Inspector>();
    inspector.setVisible(true);
    SceneObject& o = rt.createObject("Shark");
    inspector.select(&o);
    rt.step(1.0f / 60.0f);
    rt.destroy(o);
    // Lets the frame carry out the removal before the selection is read; the step after it draws
    // with nothing selected.
    rt.step(1.0f / 60.0f);
    EXPECT_EQ(inspector.selected(), nullptr);
    rt.step(1.0f / 60.0f);
}

#else

TEST(Inspector, LeftOutOfThisBuild) {
    SUCCEED();
}

#endif

}  // namespace
}  // namespace dw
