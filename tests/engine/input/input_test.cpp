/*
 * Feeds keys, named axes, named buttons and mouse movement into an input object and checks what
 * the game reads from it. Setters gather events and update() settles them into one frame's state,
 * so down and up readings last from one update to the next. Several sources can drive the same
 * name, and hold() hides them all until it is matched by release(). The last test shows a runtime
 * step doing the update itself.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace dw {
namespace {

TEST(Input, PressedHeldReleasedAcrossFrames) {
    Input in;
    in.setKey(KeyCode::Space, true);
    in.update();
    EXPECT_TRUE(in.getKeyDown(KeyCode::Space));
    // Keys can be asked for by number as well as by name; 32 is Space.
    EXPECT_TRUE(in.getKey(32));
    EXPECT_TRUE(in.getButtonDown("Jump"));
    // An update with no new event ends the down reading while the key stays held.
    in.update();
    EXPECT_FALSE(in.getKeyDown(KeyCode::Space));
    EXPECT_TRUE(in.getButton("Jump"));
    in.setKey(KeyCode::Space, false);
    in.update();
    EXPECT_TRUE(in.getKeyUp(KeyCode::Space));
    EXPECT_TRUE(in.getButtonUp("Jump"));
    EXPECT_FALSE(in.getButton("Jump"));
}

TEST(Input, ATapBetweenTwoFramesStillCounts) {
    Input in;
    in.setKey(KeyCode::M, true);
    // Pressed and let go before the update: the press must still be reported for one frame, though
    // the key is no longer held by then.
    in.setKey(KeyCode::M, false);
    in.update();
    EXPECT_TRUE(in.getKeyDown(109));
    EXPECT_FALSE(in.getKey(109));
    in.update();
    EXPECT_FALSE(in.getKeyDown(109));
}

TEST(Input, KeyboardFeedsTheStandardAxes) {
    struct Case {
        KeyCode key;
        const char* axis;
        float value;
    } cases[] = {{KeyCode::D, "Horizontal", 1},
                 {KeyCode::A, "Horizontal", -1},
                 {KeyCode::RightArrow, "Horizontal", 1},
                 {KeyCode::LeftArrow, "Horizontal", -1},
                 {KeyCode::W, "Vertical", 1},
                 {KeyCode::S, "Vertical", -1},
                 {KeyCode::UpArrow, "Vertical", 1},
                 {KeyCode::DownArrow, "Vertical", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        // A new input for each case, as keys left down would add to the same axis.
        Input in;
        in.setKey(c.key, true);
        in.update();
        EXPECT_FLOAT_EQ(in.getAxis(c.axis), c.value);
        EXPECT_TRUE(in.getButtonDown(c.axis));  // the double-tap dodge reads axes as buttons
    }
    Input both;
    both.setKey(KeyCode::A, true);
    both.setKey(KeyCode::D, true);
    both.update();
    // Opposite keys cancel, 1 - 1 = 0, whichever went down last.
    EXPECT_FLOAT_EQ(both.getAxis("Horizontal"), 0.0f);
}

TEST(Input, SourcesCombine) {
    Input in;
    in.setAxis("Horizontal", InputSource::Touch, 0.4f);
    in.setAxis("Horizontal", InputSource::Gamepad, -0.7f);
    in.update();
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -0.7f);    // largest magnitude wins
    in.setAxis("Horizontal", InputSource::Touch, 3.0f);  // clamped
    // The NaN must not win or spread: touch's 3 is cut to 1 and that is the result.
    in.setAxis("Horizontal", InputSource::Gamepad, std::nanf(""));
    in.update();
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 1.0f);

    in.setButton("Fire1", InputSource::Touch, true);
    in.setButton("Fire1", InputSource::Script, true);
    in.update();
    // One of two holders lets go, so the button stays down and no release is reported.
    in.setButton("Fire1", InputSource::Touch, false);
    in.update();
    EXPECT_TRUE(in.getButton("Fire1"));  // still held by the script
    EXPECT_FALSE(in.getButtonUp("Fire1"));
}

TEST(Input, MouseAxesAreDeltasOfTheFrame) {
    Input in;
    // Movement is scaled by 0.1, so 10 across reads 1 and -20 down reads 2 with the sign turned;
    // one scroll notch reads 0.1.
    in.addMouseDelta({10, -20});
    in.addScroll(1);
    in.update();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), 2.0f);  // screen y grows down; the axis grows up
    EXPECT_FLOAT_EQ(in.getAxis("Mouse ScrollWheel"), 0.1f);
    // Nothing moved since the last update, so the axis falls back to zero by itself, unlike a key
    // or a stick.
    in.update();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f);
}

TEST(Input, BadKeysAndUnknownNames) {
    Input in;
    // Numbers that are no key are dropped, so they don't count in anyKey() either.
    in.setKey(0, true);
    in.setKey(9999, true);
    in.setKey(-3, true);
    in.update();
    EXPECT_FALSE(in.anyKey());
    EXPECT_FALSE(in.getKey(9999));
    EXPECT_FALSE(in.getButton("NoSuchButton"));
    EXPECT_FLOAT_EQ(in.getAxis("NoSuchAxis"), 0.0f);
}

TEST(Input, ReleaseAllLeavesNothingStuck) {
    Input in;
    in.setKey(KeyCode::LeftShift, true);
    in.setButton("Fire2", InputSource::Touch, true);
    in.update();
    // Works like letting go by hand: the next update still reports the release, so code waiting
    // for a key up is not left hanging.
    in.releaseAll();
    in.update();
    EXPECT_FALSE(in.getKey(304));
    EXPECT_TRUE(in.getKeyUp(304));
    EXPECT_FALSE(in.getButton("Fire2"));
}

TEST(Input, AHeldInputReadsNothingUntilTheLastHoldGoes) {
    Input in;
    in.setKey(KeyCode::Escape, true);
    in.setAxis("Horizontal", InputSource::Touch, 0.7f);
    in.hold();
    // Holds are counted, so two parts of the game can each hold input without knowing of the
    // other.
    in.hold();
    in.update();
    EXPECT_FALSE(in.getKeyDown(KeyCode::Escape));
    EXPECT_FALSE(in.getKey(KeyCode::Escape));
    EXPECT_FALSE(in.anyKey());
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.0f);
    in.setKey(KeyCode::Space, true);
    in.update();
    EXPECT_FALSE(in.getButton("Jump"));
    EXPECT_FALSE(in.getButtonDown("Jump"));
    in.release();
    EXPECT_TRUE(in.held());
    in.release();
    // If this took the count below zero, the next hold() would only bring it back to zero and hide
    // nothing.
    in.release();  // one too many is ignored
    in.update();
    // Still held by their sources: read again, but what went down under the hold is not news.
    EXPECT_TRUE(in.getKey(KeyCode::Escape));
    EXPECT_FALSE(in.getKeyDown(KeyCode::Escape));
    EXPECT_TRUE(in.getButton("Jump"));
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.7f);
}

TEST(Input, TheRuntimeSettlesInputAtTheStartOfEachFrame) {
    Runtime rt;
    Input& in = rt.service<Input>();
    struct Reader : Component {
        bool sawDown = false;
        void update() override {
            // Keeps a press once seen, because the reading itself is gone a frame later.
            sawDown |= object().runtime().service<Input>().getKeyDown(KeyCode::P);
        }
    };
    Reader& r = rt.createObject("R").addComponent<Reader>();
    rt.step(0.016f);
    in.setKey(KeyCode::P, true);
    // The step updates input before components run, so the reader sees the press in this same
    // frame.
    rt.step(0.016f);
    EXPECT_TRUE(r.sawDown);
    // Still set after the step (112 is P), because nothing clears it until the next one.
    EXPECT_TRUE(in.getKeyDown(112));
    rt.step(0.016f);
    EXPECT_FALSE(in.getKeyDown(112));
}

}  // namespace
}  // namespace dw
