// The score display follows the stored score every frame.

#include "game/menu/ScoreDisplay.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"

// Runs one ScoreDisplay and its Text in a bare runtime and reads the text after each step, so a
// score stored between two steps must appear behind the prefix on the next.
TEST(ScoreDisplay, ShowsTheStoredScoreAsItChanges) {
    dw::Runtime rt;
    auto& text = rt.createObject("Value").addComponent<dw::Text>();
    auto& display = rt.createObject("Score").addComponent<ScoreDisplay>();
    display.text = text;
    display.prefix = "Score ";
    rt.step(1.0f / 32.0f);
    EXPECT_EQ(text.text, "Score 0") << "a fresh game has no score";
    rt.service<dw::Settings>().setInt("Totalscore", 3600);
    rt.step(1.0f / 32.0f);
    EXPECT_EQ(text.text, "Score 3600");
}
