// Whole-game runs of the promotion panel against a local feed: the main menu fetches the feed,
// caches its image under the image's plain name and shows it; hostile entries cost a log line
// and write nothing; a tap opens the store link once and for all. The hub's events of a launch
// are in the report.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "DeepwakeRun.h"
#include "engine/platform/ImageCodec.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Headless frames are short: enough of them for the feed and its images to arrive.
constexpr long kFrames = 20000;

class FeedServer {
public:
    FeedServer() {
        dw::RgbaImage picture{16, 8, std::vector<std::uint8_t>(16 * 8 * 4, 180)};
        dw::ImageEncodeResult png = dw::ImageCodec::encodePng(picture);
        image_.assign(png.bytes.begin(), png.bytes.end());
        server_.Get("/promo/alpha.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(image_, "image/png");
        });
        server_.Get(R"(/(\w+)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
            auto it = feeds_.find(req.matches[1]);
            if (it == feeds_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~FeedServer() {
        server_.stop();
        thread_.join();
    }
    /// Serves "/NAME.json"; call before the run starts.
    void feed(const std::string& name, const std::string& json) { feeds_[name] = json; }
    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::string image_;
    std::map<std::string, std::string> feeds_;
};

TEST(PromoFeed, TheMainMenuCachesTheFeedsImageUnderItsPlainNameAndShowsIt) {
    FeedServer server;
    server.feed("feed",
                R"({"promotions": [{"store": "market://details?id=com.example.alpha", "image": ")" +
                    server.url("/promo/alpha.png") + R"("}]})");
    DeepwakeRun run;
    Report shown = run.play({}, kFrames, {"--promo-feed", server.url("/feed.json")});
    EXPECT_EQ(shown.setting("ImageName_0", -1), -1) << "a string setting, not a number";
    EXPECT_EQ(shown.json()["settings"].value("ImageName_0", ""), "alpha.png");
    EXPECT_TRUE(fs::is_regular_file(run.dataDir() / "alpha.png"));
    EXPECT_TRUE(shown.active("/Canvas/PromoImage"));
    EXPECT_TRUE(shown.logContains("Not Clicked"));

    const Json& events = shown.json()["events"];
    EXPECT_EQ(events["OnGameStarted"], 1);
    EXPECT_EQ(events["OnMainMenuStart"], 1);
    EXPECT_EQ(events["OnGameExited"], 1);
    EXPECT_EQ(events["OnLevelStarted"], 0);

    // Tapped in the next session: the store link opens, and the promotion is not shown again.
    Report tapped = run.play({{kFrames - 10, click("PromoImage")}}, kFrames,
                             {"--promo-feed", server.url("/feed.json")});
    EXPECT_TRUE(tapped.logContains("Link opened: market://details?id=com.example.alpha"));
    EXPECT_EQ(tapped.setting("Imageclick_0"), 1);
    EXPECT_FALSE(tapped.active("/Canvas/PromoImage"));
    Report after = run.play({}, kFrames, {"--promo-feed", server.url("/feed.json")});
    EXPECT_FALSE(after.active("/Canvas/PromoImage"));
    EXPECT_TRUE(after.logContains("Clicked"));
}

TEST(PromoFeed, HostileEntriesAreLoggedAndNothingLeavesTheDataFolder) {
    FeedServer server;
    server.feed("hostile", R"({"promotions": [
        {"store": "market://details?id=a", "image": ")" +
                               server.url("/promo/..%2F..%2Fescape.png") + R"("},
        {"store": "market://details?id=b", "image": ")" +
                               server.url("/promo/settings.db") + R"("},
        {"store": "market://details?id=c", "image": ")" +
                               server.url("/promo/missing.png") + R"("},
        {"store": "market://details?id=d", "image": "file:///etc/hostname"}]})");
    DeepwakeRun run;
    Report r = run.play({}, kFrames, {"--promo-feed", server.url("/hostile.json")});
    EXPECT_TRUE(r.logContains("Promotion image 0 not cached"));
    EXPECT_TRUE(r.logContains("Promotion image 1 not cached: the game keeps the name"));
    EXPECT_TRUE(r.logContains("Promotion image 2 not downloaded: HTTP 404"));
    EXPECT_TRUE(r.logContains("Promotion image 3 not downloaded"));
    EXPECT_FALSE(r.active("/Canvas/PromoImage"));
    for (const auto& e : fs::recursive_directory_iterator(run.dataDir().parent_path())) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find("escape"), std::string::npos) << e.path();
    }
    // The stored settings are untouched by the image named after them.
    Report again = run.play({}, 3, {"--promo-feed", ""});
    EXPECT_EQ(again.json()["settings"].value("storeLink1", ""), "market://details?id=b");
}

TEST(PromoFeed, AFeedThatCannotBeReadIsOneLogLine) {
    FeedServer server;
    server.feed("broken", R"({"promotions": [{"store": 1}]})");
    DeepwakeRun run;
    for (const std::string& path : {std::string("/broken.json"), std::string("/absent.json")}) {
        SCOPED_TRACE(path);
        Report r = run.play({}, kFrames, {"--promo-feed", server.url(path)});
        EXPECT_TRUE(r.logContains("Promotion feed not loaded"));
        EXPECT_FALSE(r.json()["settings"].contains("storeLink0"));
        EXPECT_EQ(r.sceneName(), "mainmenu");
    }
}

}  // namespace
}  // namespace e2e
