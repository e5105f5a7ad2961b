// The promotion feed: reading the document, refusing a bad one whole, fetching it when the main
// menu starts and showing a promotion once the panel's images are in.

#include "game/menu/PromoFeed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "PromoServer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Image.h"
#include "game/menu/PromoFeedOverride.h"
#include "game/menu/Promo_Image.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// A feed of `n` promotions whose images are `image`.
std::string feedOf(std::size_t n, const std::string& image) {
    // Store ids are numbered from 0, so two promotions get game0 and game1. The image link goes in
    // unescaped and must hold no quotes or backslashes.
    std::string out = R"({"promotions": [)";
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ",";
        out += R"({"store": "market://details?id=game)" + std::to_string(i) + R"(", "image": ")" +
               image + R"("})";
    }
    return out + "]}";
}

// The unknown "version" and "title" are skipped, and the second entry names its image before its
// store: keys are found by name, not by place. Both lists keep the order of the document, so one
// index joins a store to its image.
TEST(PromoFeedParse, ReadsThePromotionsAndIgnoresWhatItDoesNotKnow) {
    std::string error;
    auto feed = PromoFeed::parse(R"({"version": 3, "promotions": [
        {"store": "market://details?id=a", "image": "https://x.example/a.png", "title": "A"},
        {"image": "https://x.example/b.png", "store": "https://x.example/b"}]})",
                                 error);
    ASSERT_TRUE(feed) << error;
    EXPECT_EQ(feed->storeIds,
              (std::vector<std::string>{"market://details?id=a", "https://x.example/b"}));
    EXPECT_EQ(feed->imgLinks,
              (std::vector<std::string>{"https://x.example/a.png", "https://x.example/b.png"}));

    // An empty list is a valid feed with nothing to show, which differs from a refused one.
    feed = PromoFeed::parse(R"({"promotions": []})", error);
    ASSERT_TRUE(feed) << error;
    EXPECT_TRUE(feed->storeIds.empty());
}

TEST(PromoFeedParse, RefusesABadFeedWholeWithTheReason) {
    // The prefix adds 18 characters to kMaxLinkBytes, so the link is over the limit by that much.
    const std::string longLink = "https://x.example/" + std::string(PromoFeed::kMaxLinkBytes, 'a');
    struct Case {
        std::string text;
        const char* reason;
    };
    // Each text breaks one rule, and the reason is the part of the message that names it. The
    // entries are counted from 0 in these messages.
    const Case cases[] = {
        {"", "line 1"},
        {R"({"promotions": [)", "line 1"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"promos": []})", "no \"promotions\" list"},
        {R"({"promotions": {"store": "a"}})", "no \"promotions\" list"},
        {R"({"promotions": ["market://x"]})", "promotion 0 is not an object"},
        {R"({"promotions": [{"store": 7, "image": "https://x.example/a.png"}]})",
         "promotion 0 has no \"store\" text"},
        {R"({"promotions": [{"store": "market://x"}]})", "promotion 0 has no \"image\" text"},
        {R"({"promotions": [{"store": "market://x", "image": ""}]})", "is empty or longer"},
        {R"({"promotions": [{"store": "market://x", "image": ")" + longLink + R"("}]})",
         "is empty or longer"},
        {feedOf(Promo_Image::kMaxPromotions + 1, "https://x.example/a.png"), "51 promotions"},
        {feedOf(10000, "https://x.example/a.png"), "10000 promotions, at most 50"},
        {std::string(200, '[') + std::string(200, ']'), "nest"},
    };
    // The trace is cut to 80 characters because the feed of 10000 promotions would flood the
    // output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        std::string error;
        EXPECT_FALSE(PromoFeed::parse(c.text, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Gives each test its own data folder, a local server with one good feed, and a runtime. The
// destructor shuts the runtime down in its body, while the server and the folder, destroyed later
// as members, still exist.
class Feed : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    Feed() {
        dw::Log::setEcho(false);
        rt.installService(std::make_unique<dw::DataFolder>(scratch / "data"));
        rt.service<dw::Settings>();
        server.put("/promo/alpha.png", promotest::pngOf(200, 40, 40));
        server.put("/feed.json", feedOf(1, server.url("/promo/alpha.png")));
    }
    ~Feed() override { rt.shutdown(); }

    /// The main menu's promotion objects; the feed starts with the next frame.
    PromoFeed& build(const std::string& feedLink) {
        // The scope holds the new objects back until it ends, so the feed wakes with its link,
        // panel and timeout already set.
        dw::BuildScope scope(rt);
        picture = &rt.createObject("PromoImage").addComponent<dw::Image>();
        dw::SceneObject& promo = rt.createObject("Promo");
        panel = &promo.addComponent<Promo_Image>();
        panel->promoImage = *picture;
        PromoFeed& feed = promo.addComponent<PromoFeed>();
        feed.feedLink = feedLink;
        feed.panel = *panel;
        feed.feedTimeoutSeconds = 1.0f;
        return feed;
    }
    /// Steps frames until the feed's routine and the panel's downloads are over.
    void settle(PromoFeed& feed) {
        // Downloads take real time, not frame time, so the loop sleeps a little between frames. It
        // steps at least once, since the routine has not started before the first frame, and the
        // deadline turns a hang into a failed check.
        const auto deadline = Clock::now() + 10s;
        do {
            rt.step(kDt);
            std::this_thread::sleep_for(1ms);
        } while ((feed.isRoutineRunning("feed") || panel->downloading()) &&
                 Clock::now() < deadline);
        EXPECT_FALSE(feed.isRoutineRunning("feed"));
    }
    dw::Settings& settings() { return rt.service<dw::Settings>(); }

    // The reference below points into this folder object, so the folder must be declared first.
    const dw::test::TempFolder scratchFolder{"promo"};
    const fs::path& scratch = scratchFolder.path();
    promotest::PromoServer server;
    dw::Runtime rt;
    Promo_Image* panel = nullptr;
    dw::Image* picture = nullptr;
};

TEST_F(Feed, TheFeedIsFetchedAtStartAndAPromotionShownOnceItsImageIsIn) {
    PromoFeed& feed = build(server.url("/feed.json"));
    settle(feed);
    EXPECT_EQ(panel->store_Ids, std::vector<std::string>{"market://details?id=game0"});
    // The image is stored under the last part of its link, and the setting holds that same file
    // name.
    EXPECT_EQ(settings().getString("ImageName_0"), "alpha.png");
    EXPECT_TRUE(picture->object().activeSelf());
    EXPECT_TRUE(fs::exists(scratch / "data" / "alpha.png"));
}

TEST_F(Feed, WithShowWhenReadyOffTheMomentIsLeftToWhoeverShowsThePanel) {
    PromoFeed& feed = build(server.url("/feed.json"));
    // This still counts after build(), because the feed does not start until settle() steps the
    // first frame.
    feed.showWhenReady = false;
    settle(feed);
    EXPECT_EQ(settings().getString("ImageName_0"), "alpha.png");
    EXPECT_FALSE(picture->object().activeSelf());
    panel->showPopUp();
    EXPECT_TRUE(picture->object().activeSelf());
}

TEST_F(Feed, TheCommandLinesFeedReplacesTheScenesAndAnEmptyOneTurnsItOff) {
    server.put("/other.json", R"({"promotions": []})");
    // The installed override wins over the link set on the feed itself.
    rt.installService(std::make_unique<PromoFeedOverride>(server.url("/other.json")));
    PromoFeed& feed = build(server.url("/feed.json"));
    EXPECT_EQ(feed.link(), server.url("/other.json"));
    settle(feed);
    // The replacement feed lists no promotions, so no image is asked for either, and the scene's
    // own feed is not touched.
    EXPECT_EQ(server.asked(), std::vector<std::string>{"/other.json"});

    rt.findService<PromoFeedOverride>()->link.clear();
    PromoFeed& off = build(server.url("/feed.json"));
    settle(off);
    // The count is still the one request from before, so the second feed sent none.
    EXPECT_EQ(server.asked().size(), 1u);
}

TEST_F(Feed, ABadFeedIsRefusedWithOneLineAndChangesNothing) {
    server.put("/many.json", feedOf(10000, server.url("/promo/alpha.png")));
    server.put("/broken.json", R"({"promotions": [{"store": "market://x", "image": 3}]})");
    server.put("/too-big.json", std::string(2 * 1024 * 1024, ' ') + "{}");
    // The last two paths are built into the server. The drip answers with one byte a second, so it
    // is the feed's timeout of 1 second that ends it, well inside the 3 seconds allowed below.
    for (const char* path : {"/many.json", "/broken.json", "/too-big.json", "/status/404/feed.json",
                             "/drip/feed.json"}) {
        SCOPED_TRACE(path);
        // Clearing the log for each path lets the check below count this feed's lines alone.
        dw::Log::clear();
        const auto began = Clock::now();
        // Each pass builds a new panel and picture, and the members then point to those. Settings
        // and data folder are shared by all passes, so a trace left by one bad feed would also
        // fail the passes after it.
        PromoFeed& feed = build(server.url(path));
        settle(feed);
        EXPECT_LT(Clock::now() - began, 3s);
        ASSERT_EQ(dw::Log::lines().size(), 1u);
        EXPECT_TRUE(dw::Log::contains("Promotion feed not loaded"));
        EXPECT_TRUE(settings().all().empty());
        EXPECT_FALSE(picture->object().activeSelf());
        // Not even the folder may appear, so a refused feed must not write anything to disk.
        EXPECT_FALSE(fs::exists(scratch / "data"));
    }
}

}  // namespace
