// The character cards of the main menu show lock, price and the browsed one without a tap.

#include "game/menu/CharacterCard.h"

#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture2D.h"
#include "engine/settings/Settings.h"
#include "game/menu/CharacterSkins.h"
#include "game/menu/guimenu.h"

namespace {

// Builds one menu and four cards wired to it, with nothing bought yet. Card, lock, highlight,
// price and texture of a character all share one index, so a test can address any of them by
// position.
class Cards : public testing::Test {
protected:
    Cards() {
        menu = &rt.createObject("Menu").addComponent<guimenu>();
        // The order of the names fixes which texture belongs to which card, and the texture's name
        // is also the key a purchase is stored under.
        for (std::string_view name : CharacterSkins::names())
            menu->Playertexture.push_back(dw::Resources::get<dw::Texture2D>(name));
        menu->playerprices = {"Free", "3000", "5000", "7000"};
        for (int p = 0; p < 4; ++p) {
            dw::SceneObject& button = rt.createObject("CharacterButton" + std::to_string(p));
            auto& card = button.addComponent<CharacterCard>();
            card.menu = *menu;
            card.position = p;
            locks[p] = &rt.createObject("Lock", &button.transform());
            highlights[p] = &rt.createObject("Highlight", &button.transform());
            card.lock = *locks[p];
            card.highlight = *highlights[p];
        }
        // The cards set their locks and highlights in a frame, so the tests need this one before
        // they look.
        rt.step(kDt);
    }
    static constexpr float kDt = 1.0f / 32.0f;

    dw::Runtime rt;
    guimenu* menu = nullptr;
    dw::SceneObject* locks[4] = {};
    dw::SceneObject* highlights[4] = {};
};

TEST_F(Cards, LockedCharactersShowTheirLockBeforeAnyTapAndTheFreeOneNever) {
    EXPECT_FALSE(locks[0]->activeSelf());
    for (int p = 1; p < 4; ++p) EXPECT_TRUE(locks[p]->activeSelf()) << p;

    // Bought (as the menu's Buy stores it): the lock goes in the next frame.
    rt.service<dw::Settings>().setInt(menu->Playertexture[2]->toString(), 1);
    // The card has to notice the new setting by itself, as nothing tells it about the purchase.
    rt.step(kDt);
    EXPECT_FALSE(locks[2]->activeSelf());
    // The neighbours stay locked: the purchase counts for position 2 alone.
    EXPECT_TRUE(locks[1]->activeSelf());
    EXPECT_TRUE(locks[3]->activeSelf());
}

TEST_F(Cards, OnlyTheBrowsedCardIsHighlighted) {
    auto lit = [this] {
        int n = -1, count = 0;
        for (int p = 0; p < 4; ++p) {
            if (highlights[p]->activeSelf()) {
                n = p;
                ++count;
            }
        }
        return count == 1 ? n : -count;
    };
    EXPECT_EQ(lit(), 0) << "the free character is browsed at start";
    // Position 3 has not been bought; browsing it must move the highlight all the same.
    menu->textures(3);
    rt.step(kDt);
    EXPECT_EQ(lit(), 3) << "a locked character browsed is highlighted too";
    menu->textures(1);
    rt.step(kDt);
    EXPECT_EQ(lit(), 1);
}

}  // namespace
