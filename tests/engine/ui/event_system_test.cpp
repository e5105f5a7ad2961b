/*
 * Sends fingers over a small UI scene and checks which element hears of them, as decided by
 * stacking, visibility and interactability, and what a click sets off. Hooks and clicks are
 * delivered in the pointer phase of a frame, so a test queues finger input, steps the scene and
 * then looks at what its recording components and click counters caught. The last group drives the
 * same routing by object name, and also checks the reason given when nothing can be delivered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/ui/PointerEvent.h"
#include "tests/engine/ui/UiTestScene.h"

namespace dw {
namespace {

using test::UiTestScene;

// A hold-to-act element: flips its flag on every down and every up, as the game's hold
// buttons do.
struct HoldFlag : Component {
    // Toggled rather than set, so one missed hook leaves it inverted: after a lost up it stays
    // true, and the next down would clear it.
    bool press = false;
    int downs = 0;
    int ups = 0;
    // A copy of the latest event, down or up, for tests to inspect once the hook has returned.
    PointerEvent last;
    void onPointerDown(const PointerEvent& e) override {
        press = !press;
        ++downs;
        last = e;
    }
    void onPointerUp(const PointerEvent& e) override {
        press = !press;
        ++ups;
        last = e;
    }
};

// Reads the flag in its update, to see when in the frame the hooks ran.
struct FlagWatcher : Component {
    // Must be set before the first update, which dereferences it.
    HoldFlag* flag = nullptr;
    bool seen = false;
    void update() override { seen = flag->press; }
};

// The listener captures this, so a counter has to stay at the same address for as long as its
// button can be clicked.
struct ClickCounter {
    int clicks = 0;
    void attach(Button& b) {
        b.onClick.addListener([this] { ++clicks; });
    }
};

class EventRouting : public testing::Test {
protected:
    UiTestScene scene;
};

TEST_F(EventRouting, TheLaterSiblingIsOnTop) {
    // The two rects share x 150 to 300 and y 120 to 200; (110, 110) lies left of and above the
    // second one.
    Button& below = scene.button("Below", {100, 100, 200, 100});
    Button& above = scene.button("Above", {150, 120, 200, 100});
    ClickCounter b, a;
    b.attach(below);
    a.attach(above);
    scene.tap({200, 150});  // inside both
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.clicks, 0);
    scene.tap({110, 110});  // only the lower one
    EXPECT_EQ(b.clicks, 1);
}

TEST_F(EventRouting, ChildrenAreOverTheirParentsAndLeadToTheirReceiver) {
    Button& panel = scene.button("Panel", {100, 100, 400, 300});
    Button& inner = scene.button("Inner", {50, 50, 100, 100}, &panel.object());
    // An icon on the inner button: it catches the finger, the inner button gets the click.
    scene.image("Icon", {10, 10, 20, 20}, &inner.object());
    ClickCounter p, i;
    p.attach(panel);
    i.attach(inner);
    // The inner button starts at 100 + 50 = 150 and the icon at 150 + 10 = 160, 20 wide, so 165
    // falls on the icon.
    scene.tap({165, 165});
    EXPECT_EQ(i.clicks, 1);
    EXPECT_EQ(p.clicks, 0);
    // Still inside the panel, but past the inner button, which ends at 250 both ways.
    scene.tap({400, 350});
    EXPECT_EQ(p.clicks, 1);
}

TEST_F(EventRouting, AHigherCanvasIsOnTopWhateverTheOrderOfMaking) {
    Button& low = scene.button("Low", {0, 0, 300, 300});
    Canvas& top = scene.addCanvas("Popup", 5);
    Button& high = scene.button("High", {0, 0, 300, 300}, &top.object());
    // 10 beats the popup's 5 although the popup was made later; back at 0, the same tap goes to
    // the popup.
    scene.canvas.sortOrder = 10;  // now the first canvas is the upper one
    ClickCounter l, h;
    l.attach(low);
    h.attach(high);
    scene.tap({50, 50});
    EXPECT_EQ(l.clicks, 1);
    EXPECT_EQ(h.clicks, 0);
    scene.canvas.sortOrder = 0;
    scene.tap({50, 50});
    EXPECT_EQ(h.clicks, 1);
}

TEST_F(EventRouting, GraphicsThatAreNoRaycastTargetLetFingersThrough) {
    Button& button = scene.button("Button", {100, 100, 200, 100});
    SceneObject& overlay = scene.image("Glare", {0, 0, 1280, 720});
    overlay.getComponent<Image>()->raycastTarget = false;
    ClickCounter c;
    c.attach(button);
    scene.tap({150, 150});
    EXPECT_EQ(c.clicks, 1);

    overlay.getComponent<Image>()->raycastTarget = true;
    scene.tap({150, 150});
    EXPECT_EQ(c.clicks, 1);  // now covered
}

TEST_F(EventRouting, HiddenElementsGetNothing) {
    SceneObject& panel = scene.element("Panel", {0, 0, 600, 400});
    SceneObject& eat = scene.image("Eat", {100, 100, 100, 100}, &panel);
    auto& flag = eat.addComponent<HoldFlag>();
    Button& b = scene.button("Button", {300, 100, 100, 100}, &panel);
    ClickCounter c;
    c.attach(b);

    // Hides first the element itself, then the parent of the button: an inactive ancestor is
    // enough to take a child out of the routing.
    eat.setActive(false);
    scene.tap({150, 150});
    panel.setActive(false);
    scene.tap({350, 150});
    EXPECT_EQ(flag.downs + flag.ups, 0);
    EXPECT_EQ(c.clicks, 0);

    // Disabling the graphic hides the element from fingers too.
    panel.setActive(true);
    eat.setActive(true);
    eat.getComponent<Image>()->setEnabled(false);
    scene.tap({150, 150});
    EXPECT_EQ(flag.downs, 0);
}

TEST_F(EventRouting, AnElementHiddenWhileHeldMissesItsUp) {
    SceneObject& eat = scene.image("Eat", {100, 100, 100, 100});
    auto& flag = eat.addComponent<HoldFlag>();
    scene.events().fingerDown(3, {150, 150});
    scene.step();
    EXPECT_TRUE(flag.press);
    // The target goes while its finger is still down. Showing it again after the up must not bring
    // a late delivery, hence the extra step before the checks.
    eat.setActive(false);
    scene.events().fingerUp(3, {150, 150});
    scene.step();
    eat.setActive(true);
    scene.step();
    // The release was never delivered, so the flag stays set.
    EXPECT_EQ(flag.ups, 0);
    EXPECT_TRUE(flag.press);
}

TEST_F(EventRouting, NonInteractableButtonsGetNothingAndStillCover) {
    Button& under = scene.button("Under", {100, 100, 200, 200});
    Button& over = scene.button("Over", {100, 100, 200, 200});
    // Sits on the button's own object, to show that interactable gates the other pointer hooks
    // there as well as onClick.
    auto& overFlag = over.object().addComponent<HoldFlag>();
    ClickCounter u, o;
    u.attach(under);
    o.attach(over);
    over.interactable = false;
    scene.tap({150, 150});
    EXPECT_EQ(o.clicks, 0);
    EXPECT_EQ(overFlag.downs + overFlag.ups, 0);
    EXPECT_EQ(u.clicks, 0);  // covered by the inert button

    over.interactable = true;
    scene.tap({150, 150});
    EXPECT_EQ(o.clicks, 1);
    EXPECT_EQ(overFlag.downs, 1);
    EXPECT_EQ(overFlag.ups, 1);
}

TEST_F(EventRouting, ADisabledButtonDoesNotReact) {
    Button& b = scene.button("Play", {100, 100, 200, 100});
    ClickCounter c;
    c.attach(b);
    b.setEnabled(false);
    scene.tap({150, 150});
    EXPECT_EQ(c.clicks, 0);
    b.setEnabled(true);
    scene.tap({150, 150});
    EXPECT_EQ(c.clicks, 1);
}

TEST_F(EventRouting, AClickTapsWithItsCanvasSoundAndNothingElseDoes) {
    // 44100 samples at 44100 a second last one second, so the voices of earlier taps are still
    // sounding and the counts below add up.
    auto tap = std::make_shared<AudioClip>("tap", 1, 44100, std::vector<float>(44100, 0.5f));
    AudioSystem& audio = scene.runtime.service<AudioSystem>();
    Button& play = scene.button("Play", {100, 100, 200, 100});
    SceneObject& panel = scene.element("Panel", {400, 100, 300, 300});
    scene.button("Inner", {0, 0, 100, 100}, &panel);
    HoldFlag& hold = scene.image("Hold", {800, 100, 100, 100}).addComponent<HoldFlag>();

    scene.tap({150, 150});
    EXPECT_EQ(audio.activeVoices(), 0) << "a canvas without a sound is silent";

    scene.canvas.buttonSound = tap;
    scene.tap({150, 150});
    EXPECT_EQ(audio.activeVoices(), 1);
    scene.tap({450, 150});
    EXPECT_EQ(audio.activeVoices(), 2) << "a button deeper in the canvas taps too";
    scene.tap({850, 150});
    EXPECT_EQ(hold.downs, 1);
    scene.events().fingerDown(7, {150, 150});
    scene.step();
    EXPECT_EQ(audio.activeVoices(), 2) << "only a click taps: not a hook, not a finger down";
    // Turned inert between the down and the up. The down came while the button still reacted, yet
    // the up makes neither a click nor a sound.
    play.interactable = false;
    scene.events().fingerUp(7, {150, 150});
    scene.step();
    EXPECT_EQ(audio.activeVoices(), 2) << "an inert button is silent";
}

TEST_F(EventRouting, AClickNeedsTheUpOnTheSameElement) {
    Button& a = scene.button("A", {0, 0, 100, 100});
    Button& b = scene.button("B", {200, 0, 100, 100});
    auto& aFlag = a.object().addComponent<HoldFlag>();
    ClickCounter ca, cb;
    ca.attach(a);
    cb.attach(b);
    scene.events().fingerDown(1, {50, 50});
    scene.step();
    EXPECT_TRUE(a.isPressed());
    // The move and the up arrive in the same frame. The up lands on B, which never took the down,
    // so neither button is clicked.
    scene.events().fingerMove(1, {250, 50});
    scene.events().fingerUp(1, {250, 50});
    scene.step();
    EXPECT_EQ(ca.clicks, 0);
    EXPECT_EQ(cb.clicks, 0);
    EXPECT_EQ(aFlag.ups, 1);  // the element that took the down hears of the up
    // pressedObject goes on naming the element that took the down, while position tells where the
    // up happened.
    EXPECT_EQ(aFlag.last.pressedObject, &a.object());
    EXPECT_EQ(aFlag.last.position, (Vec2{250, 50}));
    EXPECT_FALSE(a.isPressed());
}

TEST_F(EventRouting, HooksRunInThePointerPhaseBeforeUpdates) {
    SceneObject& eat = scene.image("Eat", {100, 100, 100, 100});
    auto& flag = eat.addComponent<HoldFlag>();
    auto& watcher = scene.runtime.createObject("Watcher").addComponent<FlagWatcher>();
    watcher.flag = &flag;
    scene.step();  // the watcher starts
    // If the hooks ran after the updates, seen would still be false after this one step and turn
    // true a frame later.
    scene.events().fingerDown(1, {150, 150});
    scene.step();
    EXPECT_TRUE(watcher.seen);  // the same frame's update saw the press
    EXPECT_EQ(flag.last.pointerId, 1);
    EXPECT_EQ(flag.last.pressPosition, (Vec2{150, 150}));
}

TEST_F(EventRouting, ATapWithinOneFrameFlipsTwice) {
    SceneObject& eat = scene.image("Eat", {100, 100, 100, 100});
    auto& flag = eat.addComponent<HoldFlag>();
    // Both hooks run within the one frame, so the flag is back at false when the frame is over:
    // code that only polls it can miss a quick tap, while the counters do not.
    scene.tap({150, 150});
    EXPECT_EQ(flag.downs, 1);
    EXPECT_EQ(flag.ups, 1);
    EXPECT_FALSE(flag.press);
}

TEST_F(EventRouting, EveryFingerIsRoutedOnItsOwn) {
    SceneObject& left = scene.image("Left", {0, 0, 100, 100});
    SceneObject& right = scene.image("Right", {1000, 0, 100, 100});
    auto& l = left.addComponent<HoldFlag>();
    auto& r = right.addComponent<HoldFlag>();
    // The mouse is a finger with an id of its own. Each id keeps its own pressed element, so
    // lifting 7 leaves the left one held.
    scene.events().fingerDown(kMousePointerId, {50, 50});
    scene.events().fingerDown(7, {1050, 50});
    scene.step();
    EXPECT_TRUE(l.press);
    EXPECT_TRUE(r.press);
    EXPECT_EQ(scene.events().fingerCount(), 2);
    scene.events().fingerUp(7, {1050, 50});
    scene.step();
    EXPECT_TRUE(l.press);
    EXPECT_FALSE(r.press);
    // Ends the mouse press that is still open; the step then delivers its up, as it does for a
    // single fingerUp.
    scene.events().releaseAllFingers();
    scene.step();
    EXPECT_FALSE(l.press);
    EXPECT_EQ(scene.events().fingerCount(), 0);
}

TEST_F(EventRouting, ObjectAtNamesWhatAFingerWouldReach) {
    Button& b = scene.button("B", {0, 0, 100, 100});
    SceneObject& text = scene.element("Label", {10, 10, 80, 20}, &b.object());
    text.addComponent<Text>().text = "Play";
    // The point is on the label, which spans x 10 to 90 and y 10 to 30. The label has no receiver,
    // so the answer is the button it leads to and not the label itself.
    EXPECT_EQ(scene.events().objectAt({50, 20}), &b.object());
    EXPECT_EQ(scene.events().objectAt({500, 500}), nullptr);
    // nullptr here means that nobody would react, not that the spot is bare: an inert button still
    // covers what is under it.
    b.interactable = false;
    EXPECT_EQ(scene.events().objectAt({50, 20}), nullptr);
}

// --- Automation ------------------------------------------------------------------------------

class UiAutomation : public testing::Test {
protected:
    // Members are initialised in declaration order, so scene is ready when play is made from it,
    // and clicks exists by the time the body attaches it.
    UiAutomation() : play(scene.button("Play", {100, 100, 200, 80})) { clicks.attach(play); }
    UiTestScene scene;
    Button& play;
    ClickCounter clicks;
};

TEST_F(UiAutomation, AClickGoesThroughTheRoutingAtTheCentre) {
    UiActionResult r = scene.events().clickObject("Play");
    EXPECT_TRUE(r.delivered) << r.reason;
    EXPECT_EQ(clicks.clicks, 0);  // delivered in the frame, like a finger
    scene.step();
    EXPECT_EQ(clicks.clicks, 1);
}

TEST_F(UiAutomation, SaysWhyNothingHappened) {
    SceneObject& hidden = scene.image("Hidden", {500, 100, 50, 50});
    // Gives the object a receiver, so that being hidden is all that stands in the way of a click.
    hidden.addComponent<HoldFlag>();
    hidden.setActive(false);
    Button& off = scene.button("Off", {600, 100, 50, 50});
    off.interactable = false;
    Button& buried = scene.button("Buried", {700, 100, 50, 50});
    // Spans x 690 to 790 and y 90 to 190, which takes in Buried's centre at (725, 125) and stops
    // short of Picture at 800. It has no receiver of its own and blocks all the same.
    scene.image("Cover", {690, 90, 100, 100});
    scene.image("Picture", {800, 100, 50, 50});  // an image that takes no events
    scene.runtime.createObject("World");         // not on a canvas

    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"Nobody", "missing"},
        {"Hidden", "hidden"},
        {"Off", "not interactable"},
        {"Buried", "covered by /Canvas/Cover"},
        {"Picture", "takes no pointer events"},
        {"World", "not a UI element"},
    };
    // The reasons are compared as exact text, so rewording one breaks this test. A covering
    // element is named by its path, not just its name.
    for (const Case& c : cases) {
        UiActionResult r = scene.events().clickObject(c.name);
        EXPECT_FALSE(r.delivered) << c.name;
        EXPECT_EQ(r.reason, c.reason) << c.name;
    }
    (void)buried;
    // Runs a frame so that a finger left behind by a refused click would show up in the count.
    scene.step();
    EXPECT_EQ(scene.events().fingerCount(), 0);
}

TEST_F(UiAutomation, DownAndUpInDifferentFramesHoldInBetween) {
    auto& flag = play.object().addComponent<HoldFlag>();
    EXPECT_TRUE(scene.events().pointerDownObject("Play"));
    scene.step();
    EXPECT_TRUE(flag.press);
    EXPECT_TRUE(play.isPressed());
    // Time alone must not end a press: without an up, the flag holds over any number of these
    // frames.
    scene.step(5);
    EXPECT_TRUE(flag.press);
    EXPECT_TRUE(scene.events().pointerUpObject("Play"));
    scene.step();
    EXPECT_FALSE(flag.press);
    EXPECT_EQ(clicks.clicks, 1);  // down and up on the same element

    // The first up already lifted the finger, so there is no press left to end and the call is
    // refused.
    UiActionResult again = scene.events().pointerUpObject("Play");
    EXPECT_FALSE(again.delivered);
    EXPECT_EQ(again.reason, "not pressed");
}

TEST_F(UiAutomation, AnUpAfterTheObjectWasHiddenLiftsTheFingerButDeliversNothing) {
    auto& flag = play.object().addComponent<HoldFlag>();
    // Pressed through the object here and released by name below: both calls must lead to the same
    // press.
    scene.events().pointerDownObject(play.object());
    scene.step();
    play.object().setActive(false);
    // The refusal concerns the hook only. The finger still has to be lifted, or it would go on
    // counting as down after its target is gone.
    UiActionResult r = scene.events().pointerUpObject("Play");
    EXPECT_EQ(r.reason, "hidden");
    scene.step();
    EXPECT_EQ(flag.ups, 0);
    EXPECT_EQ(scene.events().fingerCount(), 0);
}

TEST_F(UiAutomation, PicksTheFirstActiveObjectOfTheName) {
    SceneObject& first = scene.button("Twin", {0, 300, 50, 50}).object();
    Button& second = scene.button("Twin", {100, 300, 50, 50});
    ClickCounter c;
    c.attach(second);
    // Lookup prefers an active object but does not ignore inactive ones: a hidden object with a
    // unique name is reported as "hidden", not "missing". Here the active twin has to win although
    // it was made second.
    first.setActive(false);
    EXPECT_EQ(scene.events().findUiObject("Twin"), &second.object());
    scene.events().clickObject("Twin");
    scene.step();
    EXPECT_EQ(c.clicks, 1);
}

}  // namespace
}  // namespace dw
