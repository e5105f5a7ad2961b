/*
 * Covers the click event and the button built on it: listeners and their ids, calls stored with
 * the scene, and the button's look in each state. Taps go through the event system and run one
 * frame, while click() and invoke() act at once. Looks are read from the first command of the UI
 * draw list, and scene calls reach their target by message name, which is why the test component
 * registers its methods.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Messages.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/ui/UiTestScene.h"

namespace dw {
namespace {

using test::UiTestScene;

// Binds itself to its button while enabled, as the ad buttons do: one listener added on
// enable, every listener removed on disable.
struct ClickBinder : Component {
    int calls = 0;
    void onEnable() override {
        // The listener captures this, so it must be gone before the component is. onDisable clears
        // the whole event, including listeners that others have added.
        getComponent<Button>()->onClick.addListener([this] { ++calls; });
    }
    void onDisable() override { getComponent<Button>()->onClick.removeAllListeners(); }
};

TEST(ClickEvent, ListenersComeAndGoByTheirIds) {
    ClickEvent e;
    std::string order;
    int a = e.addListener([&] { order += "a"; });
    int b = e.addListener([&] { order += "b"; });
    EXPECT_NE(a, b);
    e.invoke();
    EXPECT_EQ(order, "ab");
    EXPECT_TRUE(e.removeListener(a));
    // An id works once; removing it again reports false and changes nothing.
    EXPECT_FALSE(e.removeListener(a));
    e.invoke();
    // The second round adds only "b", since "a" was removed between the two calls.
    EXPECT_EQ(order, "abb");
    e.removeAllListeners();
    EXPECT_EQ(e.listenerCount(), 0);
    e.invoke();
    EXPECT_EQ(order, "abb");
    // An empty function is refused and gets id 0, so nothing is there to be called later.
    EXPECT_EQ(e.addListener(nullptr), 0);
    EXPECT_EQ(e.listenerCount(), 0);
}

TEST(ClickEvent, AListenerThatChangesTheListsActsFromTheNextClick) {
    ClickEvent e;
    int second = 0;
    e.addListener([&] {
        // The listener removes itself while it is running. The round under way must cope with
        // that, and the listener added next must wait for the following click.
        e.removeAllListeners();
        e.addListener([&] { ++second; });
    });
    e.invoke();
    EXPECT_EQ(second, 0);
    e.invoke();
    EXPECT_EQ(second, 1);
}

class ButtonBehaviour : public testing::Test {
protected:
    // The button lives in the scene, so scene has to be declared, and thus built, before this
    // reference. The rect spans 100 to 300 by 100 to 200, and taps at (150, 150) hit it.
    ButtonBehaviour() : button(scene.button("Rewarded", {100, 100, 200, 100})) {}
    UiTestScene scene;
    Button& button;
};

TEST_F(ButtonBehaviour, DisabledAndEnabledAgainItHoldsTheListenersItsOwnerSet) {
    auto& binder = button.object().addComponent<ClickBinder>();
    EXPECT_EQ(button.onClick.listenerCount(), 1);
    for (int i = 0; i < 3; ++i) {
        button.object().setActive(false);
        EXPECT_EQ(button.onClick.listenerCount(), 0);
        button.object().setActive(true);
    }
    // One listener, not four: each disable took away what the enable before it had added.
    EXPECT_EQ(button.onClick.listenerCount(), 1);
    scene.tap({150, 150});
    EXPECT_EQ(binder.calls, 1);

    // Switching the button itself off and on leaves its listeners alone.
    int own = 0;
    button.onClick.addListener([&] { ++own; });
    // Only the Button component is switched off. The binder on the same object stays enabled, so
    // its onDisable does not run and both listeners remain.
    button.setEnabled(false);
    button.setEnabled(true);
    EXPECT_EQ(button.onClick.listenerCount(), 2);
    scene.tap({150, 150});
    EXPECT_EQ(binder.calls, 2);
    EXPECT_EQ(own, 1);
}

TEST_F(ButtonBehaviour, ClickInCodeHonoursInteractable) {
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    button.click();
    button.interactable = false;
    button.click();
    button.interactable = true;
    button.object().setActive(false);
    button.click();
    // Only the first call counts. The second meets a button that is not interactable, the third
    // one whose object is inactive.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonBehaviour, ItsLookFollowsItsState) {
    auto& image = *button.object().getComponent<Image>();
    image.color = {0.5f, 1.0f, 1.0f, 1.0f};
    // The button's image is the only thing on this canvas, so command 0 is the button.
    auto drawn = [&] { return scene.ui().drawList().commands.at(0).color; };
    scene.step();
    EXPECT_EQ(drawn(), image.color);

    scene.events().fingerDown(1, {150, 150});
    scene.step();
    EXPECT_EQ(drawn(), image.color * button.pressedColor);
    EXPECT_EQ(image.color, (Vec4{0.5f, 1.0f, 1.0f, 1.0f}));  // the owner's colour is kept
    scene.events().fingerUp(1, {150, 150});
    scene.step();
    EXPECT_EQ(drawn(), image.color);

    button.interactable = false;
    scene.step();
    EXPECT_EQ(drawn(), image.color * button.disabledColor);
    button.setEnabled(false);
    scene.step();
    // A disabled Button no longer tints its image, even though interactable is still false.
    EXPECT_EQ(drawn(), image.color);
}

TEST_F(ButtonBehaviour, SpriteSwapShowsThePressedAndDisabledSprites) {
    auto texture = std::make_shared<Texture2D>("buttons", 64, 64);
    // The three sprites are different parts of one texture, so the uv rect alone tells which one
    // was drawn.
    auto normal = std::make_shared<Sprite>("up", texture, Vec4{0, 0, 32, 32});
    button.pressedSprite = std::make_shared<Sprite>("down", texture, Vec4{32, 0, 32, 32});
    button.disabledSprite = std::make_shared<Sprite>("off", texture, Vec4{0, 32, 32, 32});
    button.transition = Button::Transition::SpriteSwap;
    button.object().getComponent<Image>()->sprite = normal;
    auto uv = [&] { return scene.ui().drawList().commands.at(0).uv; };
    scene.step();
    EXPECT_EQ(uv(), normal->uvRect());
    scene.events().fingerDown(1, {150, 150});
    scene.step();
    EXPECT_EQ(uv(), button.pressedSprite->uvRect());
    scene.events().fingerUp(1, {150, 150});
    // Set before the next frame, so the look goes straight from pressed to disabled.
    button.interactable = false;
    scene.step();
    EXPECT_EQ(uv(), button.disabledSprite->uvRect());
}

struct Menu : Component {
    int played = 0;
    // Starts at -1 so that a call with any real index, 0 included, can be told from no call.
    int browsed = -1;
    void PlayGame() { ++played; }
    void textures(int i) { browsed = i; }
};
// Scene calls name their method as text. These constants tie the names to the methods during
// static initialisation, before any test runs.
const MessageRegistrar<Menu> kPlayGame("PlayGame", &Menu::PlayGame);
const MessageRegistrar<Menu> kTextures("textures", &Menu::textures);

TEST_F(ButtonBehaviour, SceneCallsRunBeforeListenersAndOutliveRemoveAll) {
    auto& menu = scene.runtime.createObject("Menu").addComponent<Menu>();
    // The 2 is the argument handed to textures(int); the call below leaves it empty because
    // PlayGame takes none.
    button.onClick.sceneCalls.push_back({Ref<SceneObject>(&menu.object()), "textures", 2, {}});
    button.onClick.sceneCalls.push_back({Ref<SceneObject>(&menu.object()), "PlayGame", {}, {}});
    int listened = 0;
    button.onClick.addListener([&] {
        // Holds only if the scene calls have already run in this same click.
        EXPECT_EQ(menu.played, 1);
        ++listened;
    });
    scene.tap({150, 150});
    EXPECT_EQ(menu.browsed, 2);
    EXPECT_EQ(listened, 1);
    button.onClick.removeAllListeners();
    // The scene calls still run and take played to 2. The listener, which expects 1, would fail
    // here if it had survived.
    scene.tap({150, 150});
    EXPECT_EQ(menu.played, 2);
}

TEST_F(ButtonBehaviour, ACallByTagReachesTheObjectTaggedSoAtTheClick) {
    // The object is made after the button, as a creature spawned when the scene starts.
    ClickCall call;
    call.targetTag = "Player";
    call.message = "PlayGame";
    button.onClick.sceneCalls.push_back(call);
    scene.tap({150, 150});
    // With nobody carrying the tag the click does nothing but log, and the button goes on working.
    EXPECT_TRUE(Log::contains("no object tagged \"Player\""));

    SceneObject& first = scene.runtime.createObject("First");
    auto& menu = first.addComponent<Menu>();
    first.setTag("Player");
    scene.tap({150, 150});
    EXPECT_EQ(menu.played, 1);

    // The first active one, at each click.
    first.setActive(false);
    SceneObject& second = scene.runtime.createObject("Second");
    auto& other = second.addComponent<Menu>();
    second.setTag("Player");
    scene.tap({150, 150});
    // The first object keeps its tag but is inactive, so its count stays at 1 and the click goes
    // to the second.
    EXPECT_EQ(menu.played, 1);
    EXPECT_EQ(other.played, 1);
}

}  // namespace
}  // namespace dw
