// The character store: browsing positions 0 to 2, buying for score, the video offer, play, and
// ownership kept in the store's own keys.

#include "game/menu/inappurchase.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/menu/CharacterSkins.h"

namespace {

// Builds the character store in code and calls its button handlers directly, then checks the
// stored keys, the visible objects, the preview texture and the playing clip. open() sets the
// start position before loading, because build() copies it into the component. Ownership of
// position p lies under the key "car" followed by p - 1, so position 1 uses car0, and position 0
// is free and has no key. Browsing updates the preview and the buttons, and records a choice only
// for a character that can be played.
class Store : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 32.0f;

    Store() {
        dw::Log::setEcho(false);
        rt.scenes().add("mainmenu", [](dw::Runtime& r) { r.createObject("MenuRoot"); });
        rt.scenes().add("loading", [](dw::Runtime& r) { r.createObject("LoadingRoot"); });
        rt.scenes().add("mission", [](dw::Runtime& r) { r.createObject("MissionRoot"); });
        // Scenes are numbered in the order they are added, so the store is 3, the number open()
        // loads.
        rt.scenes().add("store", [this](dw::Runtime& r) { build(r); });
    }

    inappurchase& open(int startPosition = 0) {
        // This has to come before the load, which runs build() and reads it there.
        startAt = startPosition;
        EXPECT_TRUE(rt.loadSceneNow(3)) << rt.lastSceneError();
        frames(1);
        return *rt.findObjectOfType<inappurchase>();
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) rt.step(kDt);
    }
    dw::Settings& settings() { return rt.service<dw::Settings>(); }
    bool shown(const char* name) {
        dw::SceneObject* o = rt.findIncludingInactive(name);
        return o && o->activeInHierarchy();
    }
    std::string text(const char* name) {
        return rt.findIncludingInactive(name)->getComponent<dw::Text>()->text;
    }
    std::shared_ptr<dw::Texture2D> skin(int position) {
        return dw::Resources::get<dw::Texture2D>(CharacterSkins::names()[position]);
    }
    std::shared_ptr<dw::Texture2D> previewTexture() {
        return rt.findIncludingInactive("Model")
            ->getComponent<dw::MeshRenderer>()
            ->material()
            .mainTexture;
    }
    bool playing(const char* clip) {
        return rt.findIncludingInactive("Model")->getComponent<dw::Animation>()->isPlaying(clip);
    }
    /// The stored keys the store may write, as they stand.
    std::vector<int> written() {
        // The default of -1 tells a key that was not written from one that holds 0, so comparing
        // two such lists catches a stray write of zero too.
        return {settings().getInt("Totalscore", -1), settings().getInt("car0", -1),
                settings().getInt("car1", -1), settings().getInt("car2", -1),
                settings().getInt("setTexture", -1)};
    }

    dw::Runtime rt;
    int startAt = 0;

private:
    void build(dw::Runtime& r) {
        inappurchase& s = r.createObject("Store").addComponent<inappurchase>();
        s.textureNo = startAt;
        dw::SceneObject& model = r.createObject("Model");
        s.tiger = model.addComponent<dw::MeshRenderer>();
        dw::Animation& anim = model.addComponent<dw::Animation>();
        // The tests expect "move" at positions 0 and 2 and "idle_02" at position 1, so the model
        // needs both clips under these names.
        anim.addClip(std::make_shared<dw::AnimationClip>("move", 1.0f));
        anim.addClip(std::make_shared<dw::AnimationClip>("idle_02", 1.0f));
        s.tigerAnim = anim;
        // Three textures cover the positions that browsing can reach; position 3 has none here.
        for (int p = 0; p < 3; ++p) s.tigertexture.push_back(skin(p));

        // Buy and play sit in the browsing panel, so closing the offer restores them as they were.
        dw::SceneObject& browsing = r.createObject("Browsing");
        s.other = {browsing};
        s.buyy = r.createObject("BuyButton", &browsing.transform());
        s.play = r.createObject("PlayButton", &browsing.transform());
        s.scoretxt = r.createObject("ScoreText", &browsing.transform()).addComponent<dw::Text>();
        s.Tigerprice = r.createObject("Price", &browsing.transform()).addComponent<dw::Text>();
        dw::SceneObject& offer = r.createObject("WatchVideo");
        offer.setActive(false);
        s.watchVideo = offer;
    }
};

TEST_F(Store, StartsOnTheFreeCharacterReadyToPlay) {
    settings().setInt("Totalscore", 1234);
    inappurchase& s = open();
    EXPECT_EQ(s.textureNo, 0);
    EXPECT_TRUE(shown("PlayButton"));
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_FALSE(shown("Price"));
    EXPECT_EQ(previewTexture(), skin(0));
    EXPECT_TRUE(playing("move"));
    EXPECT_EQ(text("ScoreText"), "1234");
    EXPECT_EQ(settings().getInt("setTexture", -1), -1) << "start records no choice";
}

TEST_F(Store, BrowsingShowsEachPositionWithItsClipAndPrice) {
    inappurchase& s = open();
    s.textures();
    EXPECT_EQ(previewTexture(), skin(1));
    EXPECT_TRUE(playing("idle_02"));
    // Starting the clip of the new position has to end the previous one, or both would count as
    // playing.
    EXPECT_FALSE(playing("move"));
    EXPECT_TRUE(shown("BuyButton"));
    EXPECT_FALSE(shown("PlayButton"));
    EXPECT_EQ(text("Price"), "$:3000");
    s.textures();
    EXPECT_EQ(previewTexture(), skin(2));
    EXPECT_TRUE(playing("move"));
    EXPECT_EQ(text("Price"), "$:5000");
    s.Bcktextures();
    EXPECT_EQ(previewTexture(), skin(1));
    EXPECT_EQ(text("Price"), "$:3000");
}

TEST_F(Store, NextAtTheLastAndBackAtTheFirstChangeNothing) {
    inappurchase& s = open();
    // Going back from the first position returns without recording a choice, although arriving at
    // 0 by browsing does record one; hence the -1 below.
    s.Bcktextures();
    EXPECT_EQ(s.textureNo, 0);
    EXPECT_EQ(settings().getInt("setTexture", -1), -1);
    s.textures();
    s.textures();
    // The snapshot is taken at the last position, so the third call can be shown to write nothing.
    const auto before = written();
    s.textures();
    EXPECT_EQ(s.textureNo, 2);
    EXPECT_EQ(previewTexture(), skin(2));
    EXPECT_EQ(written(), before);
}

TEST_F(Store, ExactlyThePriceBuysAndThePlayButtonShows) {
    // The price itself is enough: 3000 - 3000 leaves 0. Position 1 is recorded as owned under car0
    // and becomes the choice at once.
    settings().setInt("Totalscore", 3000);
    inappurchase& s = open();
    s.textures();
    s.buy();
    EXPECT_EQ(settings().getInt("Totalscore"), 0);
    EXPECT_EQ(settings().getInt("car0"), 1);
    EXPECT_EQ(settings().getInt("setTexture"), 1);
    EXPECT_TRUE(shown("PlayButton"));
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_FALSE(shown("Price"));
    EXPECT_FALSE(shown("WatchVideo"));
    // The score text and purchasedcar0 are read after a frame, which gives the store's update the
    // chance to pick up what the purchase stored.
    frames(1);
    EXPECT_EQ(text("ScoreText"), "0");
    EXPECT_EQ(s.purchasedcar0, 1);
}

TEST_F(Store, TooLittleScoreOpensTheOfferAndWritesNothing) {
    // One point short of the 5000 for position 2.
    settings().setInt("Totalscore", 4999);
    inappurchase& s = open();
    s.textures();
    s.textures();
    const auto before = written();
    s.buy();
    EXPECT_EQ(written(), before);
    EXPECT_TRUE(shown("WatchVideo"));
    EXPECT_FALSE(shown("Browsing"));

    // Closing the offer brings the browsing panel back as it was: still locked, not playable.
    s.Nowatch();
    EXPECT_FALSE(shown("WatchVideo"));
    EXPECT_TRUE(shown("BuyButton"));
    EXPECT_FALSE(shown("PlayButton"));
    s.buy();
    // Unlike the main menu's offer, this one just closes: no score, ownership or choice is
    // written.
    s.watch();
    EXPECT_FALSE(shown("WatchVideo"));
    EXPECT_EQ(written(), before) << "the store's offer grants nothing";
}

TEST_F(Store, BuyingTheFreeCharacterOpensTheOffer) {
    // The score would cover any price used in these tests, so lack of score is not what opens the
    // offer: position 0 has nothing to sell.
    settings().setInt("Totalscore", 9000);
    inappurchase& s = open();
    s.buy();
    EXPECT_TRUE(shown("WatchVideo"));
    EXPECT_EQ(settings().getInt("Totalscore"), 9000);
}

TEST_F(Store, TheChoiceIsRecordedForOwnedCharactersAndTheFreeOneOnly) {
    // car1 belongs to position 2, which leaves position 1 locked between two playable ones, so
    // browsing passes through both kinds.
    settings().setInt("car1", 1);
    inappurchase& s = open();
    s.textures();  // 1, locked
    EXPECT_EQ(settings().getInt("setTexture", -1), -1);
    s.textures();  // 2, owned
    EXPECT_TRUE(shown("PlayButton"));
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_EQ(settings().getInt("setTexture"), 2);
    s.Bcktextures();  // 1, locked: the choice stays 2
    EXPECT_EQ(settings().getInt("setTexture"), 2);
    s.Bcktextures();  // 0
    EXPECT_EQ(settings().getInt("setTexture"), 0);
    EXPECT_TRUE(shown("PlayButton"));
}

TEST_F(Store, AnOwnershipValueOtherThanZeroOrOneLeavesTheButtonsAsTheyWere) {
    // 0 means locked and 1 owned; 7 matches neither, so the preview moves to position 1 while the
    // buttons keep the state of position 0 and no choice is recorded.
    settings().setInt("car0", 7);
    inappurchase& s = open();
    s.textures();
    EXPECT_EQ(previewTexture(), skin(1));
    EXPECT_TRUE(shown("PlayButton"));
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_EQ(settings().getInt("setTexture", -1), -1);
}

TEST_F(Store, OwnershipIsTheStoresOwnNotTheMainMenus) {
    settings().setInt("Totalscore", 3000);
    // The main menu's key is the texture's text and the store's is car0, so the character counts
    // as locked here and costs the full 3000.
    settings().setInt(skin(1)->toString(), 1);  // bought in the main menu
    inappurchase& s = open();
    s.textures();
    EXPECT_TRUE(shown("BuyButton"));
    EXPECT_EQ(text("Price"), "$:3000");
    s.buy();
    EXPECT_EQ(settings().getInt("Totalscore"), 0) << "the store sells it again";
}

TEST_F(Store, PositionThreeIsSoldOnlyWhenTheSceneStartsThere) {
    settings().setInt("Totalscore", 6000);
    // Browsing forward stops at 2, so starting there is the way to reach 3, and a further step
    // forward leaves the position alone. The price is 6000, which the score meets exactly, and the
    // ownership goes to car2.
    inappurchase& s = open(3);
    EXPECT_EQ(s.textureNo, 3);
    s.textures();
    EXPECT_EQ(s.textureNo, 3);
    s.buy();
    EXPECT_EQ(settings().getInt("Totalscore"), 0);
    EXPECT_EQ(settings().getInt("car2"), 1);
    EXPECT_EQ(settings().getInt("setTexture"), 3);
}

TEST_F(Store, PlayLoadsTheMissionScene) {
    inappurchase& s = open();
    s.playscene();
    // The scene changes on the next frame. The store goes straight to the mission, whereas the
    // main menu's play goes to the loading scene.
    frames(1);
    EXPECT_EQ(rt.currentSceneName(), "mission");
}

}  // namespace
