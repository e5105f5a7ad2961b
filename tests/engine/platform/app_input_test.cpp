// SdlInputRouter without a display: SDL events are plain structs, so the mission scene's touch
// controls on a high-DPI screen (2560 x 1440 pixels, 1280 x 720 window points) can be driven by
// made-up fingers and mouse presses, and the debug inspector by an ImGui window of the test's.

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/gui/GuiContext.h"
#include "engine/platform/SdlInputRouter.h"
#include "engine/render/Renderer.h"
#include "tests/engine/touch/TouchTestScene.h"

namespace dw {
namespace {

using test::TouchTestScene;

constexpr float kPixelScale = 2.0f;
constexpr Vec2 kDrawable{2560.0f, 1440.0f};

SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, Vec2 canvasPoint, SDL_TouchID touch = 1) {
    // The canvas is scaled twice to the drawable pixels; fingers come as 0..1 of the window.
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = canvasPoint.x * kPixelScale / kDrawable.x;
    e.tfinger.y = canvasPoint.y * kPixelScale / kDrawable.y;
    return e;
}

// The canvas point is a window point here: the reference resolution is the window's size.
SDL_Event mouseButtonEvent(Uint32 type, Uint8 button, Vec2 canvasPoint, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(canvasPoint.x);
    e.button.y = static_cast<Sint32>(canvasPoint.y);
    return e;
}

SDL_Event motionEvent(Vec2 canvasPoint, Vec2 rel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(canvasPoint.x);
    e.motion.y = static_cast<Sint32>(canvasPoint.y);
    e.motion.xrel = static_cast<Sint32>(rel.x);
    e.motion.yrel = static_cast<Sint32>(rel.y);
    return e;
}

SDL_Event wheelEvent(float steps) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = steps;
    e.wheel.y = static_cast<Sint32>(steps);
    return e;
}

class RouterScene : public testing::Test {
protected:
    // Nothing of the UI at this point: left half, above the stick.
    static constexpr Vec2 kGame{300.0f, 100.0f};
    // A retained-UI button beside it.
    static constexpr Vec2 kButton{200.0f, 250.0f};

    RouterScene() {
        scene.setScreen(static_cast<int>(kDrawable.x), static_cast<int>(kDrawable.y));
        scene.runtime.service<Screen>().setPixelScale(kPixelScale);
        button.onClick.addListener([this] { ++clicks; });
        scene.input();  // as the App's: there from the first frame
        scene.step();
    }

    /// Hands the events to the router and runs one frame, as the App's input phase does.
    void frame(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) EXPECT_TRUE(router.handle(e));
        router.finishEvents();
        scene.step();
    }

    Input& input() { return scene.input(); }

    TouchTestScene scene;
    SdlInputRouter router{scene.runtime};
    // (TouchTestScene hides the plain button maker behind its touch-button one.)
    Button& button = scene.test::UiTestScene::button("Menu", {100, 200, 200, 100});
    int clicks = 0;
};

TEST(SdlInputRouterGeometry, FingersAndTheMouseBecomeDrawablePixels) {
    struct Case {
        float x, y;
        Vec2 pixels;
    };
    const Case fingers[] = {
        {0.0f, 0.0f, {0, 0}}, {1.0f, 1.0f, {2560, 1440}}, {0.25f, 0.5f, {640, 720}}};
    for (const Case& c : fingers)
        EXPECT_EQ(SdlInputRouter::fingerToPixels(c.x, c.y, kDrawable), c.pixels);
    EXPECT_EQ(SdlInputRouter::pointsToPixels(640.0f, 360.0f, 2.0f), (Vec2{1280.0f, 720.0f}));
    EXPECT_EQ(SdlInputRouter::pointsToPixels(640.0f, 360.0f, 1.0f), (Vec2{640.0f, 360.0f}));
}

TEST(SdlInputRouterGeometry, ThePressGoesToTheInspectorThenTheUiThenTheGame) {
    struct Case {
        int button;
        bool inspector, overUi;
        MouseOwner owner;
    };
    const Case cases[] = {
        {0, true, true, MouseOwner::Inspector}, {2, true, false, MouseOwner::Inspector},
        {0, false, true, MouseOwner::Ui},       {0, false, false, MouseOwner::Game},
        {1, false, true, MouseOwner::Game},  // only the left button is a finger on the UI
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlInputRouter::pressOwner(c.button, c.inspector, c.overUi), c.owner)
            << "button " << c.button << " inspector " << c.inspector << " over UI " << c.overUi;
    }
}

TEST_F(RouterScene, AFingerPressesTheOnScreenButtonUnderItInDrawablePixels) {
    frame({fingerEvent(SDL_FINGERDOWN, 7, TouchTestScene::kJump)});
    EXPECT_TRUE(input().getButtonDown("Jump"));
    EXPECT_EQ(scene.events().fingerCount(), 1);
    frame({fingerEvent(SDL_FINGERMOTION, 7, TouchTestScene::kJump + Vec2{5, 5})});
    EXPECT_TRUE(input().getButton("Jump"));
    frame({fingerEvent(SDL_FINGERUP, 7, TouchTestScene::kJump + Vec2{5, 5})});
    EXPECT_TRUE(input().getButtonUp("Jump"));

    frame({fingerEvent(SDL_FINGERDOWN, 8, kButton), fingerEvent(SDL_FINGERUP, 8, kButton)});
    EXPECT_EQ(clicks, 1);
}

TEST_F(RouterScene, AMouseClickOnTheUiDoesNotAlsoPressFire1) {
    // The on-screen "Fire1" button: held by the touch source alone, never through Mouse0.
    frame({mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, TouchTestScene::kFire1)});
    EXPECT_EQ(router.owner(0), MouseOwner::Ui);
    EXPECT_TRUE(input().getButtonDown("Fire1"));
    EXPECT_FALSE(input().getMouseButton(0));
    EXPECT_EQ(input().mousePosition(), TouchTestScene::kFire1 * kPixelScale);
    frame({mouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, TouchTestScene::kFire1)});
    EXPECT_TRUE(input().getButtonUp("Fire1"));
    EXPECT_FALSE(input().getMouseButtonUp(0));
    frame({});
    EXPECT_FALSE(input().getButton("Fire1"));

    // A menu button: clicked, and nothing fires.
    frame({mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, kButton)});
    EXPECT_FALSE(input().getButton("Fire1"));
    frame({mouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, kButton)});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(input().getButtonUp("Fire1"));

    // Dragged off the element before the up: still the UI's, so Mouse0 never comes up.
    frame({mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, TouchTestScene::kJump),
           motionEvent(kGame, {-800, -500})});
    EXPECT_TRUE(input().getButton("Jump"));
    frame({mouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, kGame)});
    EXPECT_TRUE(input().getButtonUp("Jump"));
    EXPECT_FALSE(input().getMouseButtonUp(0));
    EXPECT_FALSE(input().getButtonUp("Fire1"));
}

TEST_F(RouterScene, AMouseClickOnTheGameFiresAndComesUpWhereverItEnds) {
    frame({mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, kGame)});
    EXPECT_EQ(router.owner(0), MouseOwner::Game);
    EXPECT_TRUE(input().getButtonDown("Fire1"));
    EXPECT_TRUE(input().getMouseButtonDown(0));
    EXPECT_EQ(scene.events().fingerCount(), 0);
    // Up over a button: the game's press ends, the button hears nothing.
    frame({motionEvent(kButton, {-100, 150}),
           mouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, kButton)});
    EXPECT_TRUE(input().getButtonUp("Fire1"));
    EXPECT_TRUE(input().getMouseButtonUp(0));
    EXPECT_EQ(clicks, 0);

    // The right button is the game's even over the UI: "Fire2".
    frame({mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, kButton)});
    EXPECT_TRUE(input().getButton("Fire2"));
    frame({mouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, kButton)});
    EXPECT_FALSE(input().getButton("Fire2"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(RouterScene, EventsSdlMadeUpFromTouchesOrTheMouseAreSkipped) {
    frame({mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, kGame, SDL_TOUCH_MOUSEID),
           mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, kButton, SDL_TOUCH_MOUSEID),
           fingerEvent(SDL_FINGERDOWN, 1, TouchTestScene::kJump, SDL_MOUSE_TOUCHID)});
    EXPECT_FALSE(input().getButton("Fire1"));
    EXPECT_FALSE(input().getButton("Jump"));
    EXPECT_EQ(scene.events().fingerCount(), 0);
    EXPECT_EQ(router.owner(0), MouseOwner::None);
    frame({mouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, kButton, SDL_TOUCH_MOUSEID),
           fingerEvent(SDL_FINGERUP, 1, TouchTestScene::kJump, SDL_MOUSE_TOUCHID)});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(input().getMouseButtonUp(0));
}

TEST_F(RouterScene, ReleasingAllLiftsFingersKeysAndTheMouseOnce) {
    SDL_Event shift{};
    shift.type = SDL_KEYDOWN;
    shift.key.keysym.sym = SDLK_LSHIFT;
    frame({fingerEvent(SDL_FINGERDOWN, 3, TouchTestScene::kJump),
           mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, kGame), shift});
    ASSERT_TRUE(input().getButton("Jump"));
    ASSERT_TRUE(input().getButton("Fire1"));
    ASSERT_TRUE(input().getKey(KeyCode::LeftShift));

    router.releaseAll();
    frame({});
    EXPECT_TRUE(input().getButtonUp("Jump"));
    EXPECT_TRUE(input().getButtonUp("Fire1"));
    EXPECT_FALSE(input().getKey(KeyCode::LeftShift));
    EXPECT_EQ(scene.events().fingerCount(), 0);
    EXPECT_EQ(router.owner(0), MouseOwner::None);

    // The ups SDL reports on coming back change nothing.
    frame({fingerEvent(SDL_FINGERUP, 3, TouchTestScene::kJump),
           mouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, kGame)});
    EXPECT_FALSE(input().getButtonUp("Jump"));
    EXPECT_FALSE(input().getButtonUp("Fire1"));
    EXPECT_FALSE(input().getMouseButtonUp(0));
}

// An ImGui window over the menu button, drawn where the inspector draws.
struct ImGuiWindowOverlay {
    explicit ImGuiWindowOverlay(Runtime& runtime) : runtime(runtime) {
        id = runtime.service<Renderer>().addOverlay(1200, [&runtime](FrameContext&) {
            runtime.service<GuiContext>().makeCurrent();
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(700.0f, 700.0f));  // pixels: canvas 0..350
            ImGui::Begin("Test window");
            ImGui::Text("over the menu button");
            ImGui::End();
        });
    }
    ~ImGuiWindowOverlay() { runtime.service<Renderer>().removeOverlay(id); }
    Runtime& runtime;
    int id = 0;
};

TEST_F(RouterScene, TheInspectorKeepsTheMouseFromTheGameWhileItWantsIt) {
    ImGuiWindowOverlay window(scene.runtime);
    GuiContext& gui = scene.runtime.service<GuiContext>();
    // ImGui learns of the window in one frame and finds it under the mouse in the next.
    frame({motionEvent(kButton, {0, 0})});
    frame({});
    ASSERT_TRUE(gui.wantsMouse());

    frame({mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, kButton),
           motionEvent(kButton + Vec2{40, 0}, {40, 0}), wheelEvent(2.0f)});
    EXPECT_EQ(router.owner(0), MouseOwner::Inspector);
    EXPECT_FALSE(input().getButton("Fire1"));
    EXPECT_EQ(input().getAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input().getAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(scene.events().fingerCount(), 0);
    gui.makeCurrent();
    EXPECT_EQ(ImGui::GetIO().MousePos.x, (kButton.x + 40.0f) * kPixelScale)
        << "ImGui sees drawable pixels";
    frame({mouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, kButton)});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(input().getMouseButtonUp(0));

    // Away from its window the mouse is the game's again.
    frame({motionEvent({900, 100}, {500, 0})});
    frame({});
    ASSERT_FALSE(gui.wantsMouse());
    frame({mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {600, 100}),
           motionEvent({610, 100}, {10, 0}), wheelEvent(1.0f)});
    EXPECT_TRUE(input().getButton("Fire1"));
    EXPECT_GT(input().getAxis("Mouse X"), 0.0f);
    EXPECT_GT(input().getAxis("Mouse ScrollWheel"), 0.0f);
}

}  // namespace
}  // namespace dw
