// Whole-game runs of the ads on the stand-in networks: the interstitials of play and of the next
// mission, the main menu's video for score, the pause window's banner, offline runs, network
// profiles of the tests' own, and the same ads under the same seed.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DeepwakeRun.h"

namespace e2e {
namespace {

// The shipped networks fill every load: AdMob after 1 s (frame 61 at 1/60 s), Audience Network
// after 1.5 s, Stage Ads after 2 s, counted from the sequencer's start in frame 1.
constexpr long kAdsLoaded = 150;
// In frames: a run steps 1/60 s a frame, so script times can be written in seconds.
constexpr long kSecond = 60;

// The reference points into the report, so the Report must be held in a named variable for as long
// as it is used. A missing key throws instead of reading as empty.
const Json& ads(const Report& r) {
    return r.json().at("ads");
}
const Json& screen(const Report& r) {
    return r.json().at("ad_networks");
}
/// The networks an attempt tried, as "AdMob+" (showed) or "AdMob-" (had nothing).
std::string tried(const Json& attempt) {
    // The order is that in which the networks were asked: "AdMob- Audience Network+" means AdMob
    // had nothing and Audience Network showed. The names contain spaces themselves, so compare the
    // whole string rather than splitting it.
    std::string out;
    // Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict on "" + string.
    for (const Json& t : attempt.at("tried")) {
        if (!out.empty()) out += ' ';
        out += t.at("network").get<std::string>();
        out += t.at("shown").get<bool>() ? '+' : '-';
    }
    return out;
}

/// A network profile file of the test's own, next to the run's data folder.
std::string profileFile(const DeepwakeRun& run, const std::string& json) {
    auto path = run.dataDir().parent_path() / "networks.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game is launched to read it. A second call for the same run overwrites the
    // first file.
    std::ofstream(path) << json;
    return path.string();
}

TEST(AdsFlow, PlayShowsTheInterstitialOfEntryZeroOverTheMissionWhichWaitsForIt) {
    DeepwakeRun run;
    const long play = kAdsLoaded;
    Report shown = run.play({{play, click("PlayButton")}}, play + kSecond);
    const Json& attempts = ads(shown).at("attempts");
    // Stops the test on a wrong count, because indexing a const Json array past its end is
    // undefined.
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].at("entry"), 0);
    EXPECT_EQ(attempts[0].at("kind"), "interstitial");
    EXPECT_EQ(tried(attempts[0]), "AdMob+");
    EXPECT_EQ(shown.sceneName(), "mission");  // loaded under the card
    EXPECT_TRUE(shown.active("/AdScreen/AdInterstitial"));
    EXPECT_EQ(shown.text("/AdScreen/AdInterstitial/Panel/Network"), "AdMob");
    EXPECT_EQ(shown.text("/AdScreen/AdInterstitial/Panel/Badge/Label"), "TEST AD");
    EXPECT_FALSE(shown.active("/AdScreen/AdInterstitial/Panel/AdCloseButton"));  // for 2 s
    // Frame 210, one second into the card. The launch below ends 180 frames later but closes its
    // card in frame 330, so just the last 60 frames, one second, may be added to this time; a
    // clock running under the card would add three.
    const double heldAt = shown.json().at("game_time").get<double>();

    // Replays the same opening from the start and goes further. The close comes 180 frames after
    // play, past the 120 for which the button stays hidden.
    Report closed =
        run.play({{play, click("PlayButton")}, {play + 3 * kSecond, click("AdCloseButton")}},
                 play + 4 * kSecond);
    EXPECT_FALSE(closed.active("/AdScreen/AdInterstitial"));
    EXPECT_EQ(closed.timeScale(), 1.0);
    // Game time stood still while the card showed and runs again after it.
    EXPECT_NEAR(closed.json().at("game_time").get<double>(), heldAt + kSecond / 60.0, 0.05);
    EXPECT_TRUE(closed.logContains("HandleInterstitialClosed event received"));
    EXPECT_EQ(closed.json().at("events").at("OnAdShown"), 1);
    EXPECT_TRUE(screen(closed).at("cards").at(0).at("closed").get<bool>());
}

TEST(AdsFlow, TheSuccessWindowsNextMissionButtonAttemptsEntryOne) {
    DeepwakeRun run;
    // Play in frame 3 comes before the first network loads in frame 61, so no card holds the
    // mission up. The diamonds of frames 10 and 25 meet the goal, the success window opens about
    // 180 frames later, near 205, and the click in frame 240 finds it open.
    Report next = run.play({{3, click("PlayButton")},
                            {10, teleport("Player", "Diamond0")},
                            {25, teleport("Player", "Diamond1")},
                            {240, click("NextMissionButton")}},
                           250);
    EXPECT_EQ(next.setting("Level"), 2);
    const Json& attempts = ads(next).at("attempts");
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[0].at("entry"), 0);  // play, before any network had loaded
    EXPECT_EQ(tried(attempts[0]), "AdMob- Audience Network- Stage Ads-");
    EXPECT_EQ(attempts[1].at("entry"), 1);
    // AdMob has had time to load by frame 240 too, yet it is not in the list: this entry asks
    // Audience Network first, where entry 0 began with AdMob.
    EXPECT_EQ(tried(attempts[1]), "Audience Network+");
    EXPECT_EQ(next.text("/AdScreen/AdInterstitial/Panel/Network"), "Audience Network");
    // The success window's smart banner asked for the stored "ID_2", which nothing wrote.
    ASSERT_EQ(ads(next).at("banners").size(), 1u);
    EXPECT_EQ(ads(next).at("banners")[0].at("style"), 1);
    EXPECT_EQ(ads(next).at("banners")[0].at("id"), "");
    EXPECT_TRUE(ads(next).at("banners")[0].at("destroyed").get<bool>());
}

// Three launches on separate data folders: watch pressed before a video has loaded, a video
// watched to its end, and one closed early.
TEST(AdsFlow, WatchShowsAVideoThatAddsThreeHundredAndTheMainMenuIsBack) {
    // Character 1 costs 3000: with no score, buy opens the video offer.
    const std::vector<ScriptEvent> offer = {{3, click("CharacterButton1")},
                                            {5, click("BuyButton")}};
    DeepwakeRun early;
    std::vector<ScriptEvent> tooSoon = offer;
    tooSoon.push_back({10, click("WatchButton")});  // no video has loaded: not clickable yet
    Report waiting = early.play(tooSoon, 12);
    EXPECT_TRUE(waiting.active("/Canvas/WatchVideo"));
    EXPECT_TRUE(waiting.logContains("not interactable"));

    DeepwakeRun run;
    std::vector<ScriptEvent> watched = offer;
    watched.push_back({kAdsLoaded, click("WatchButton")});
    // Six seconds in, the video has run to its end, which is what earns the score. The skipping
    // run below closes after three and earns nothing.
    watched.push_back({kAdsLoaded + 6 * kSecond, click("AdCloseButton")});
    Report r = run.play(watched, kAdsLoaded + 6 * kSecond + 5);
    EXPECT_EQ(r.setting("Totalscore"), 300);
    EXPECT_TRUE(r.active("/Canvas/Mainmenu"));
    EXPECT_FALSE(r.active("/Canvas/WatchVideo"));
    EXPECT_FALSE(r.active("/AdScreen/AdRewardedVideo"));
    const Json& attempts = ads(r).at("attempts");
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].at("entry"), 3);
    EXPECT_EQ(attempts[0].at("kind"), "rewarded");
    EXPECT_EQ(tried(attempts[0]), "AdMob+");
    EXPECT_TRUE(screen(r).at("cards").at(0).at("watched_to_end").get<bool>());
    EXPECT_EQ(ads(r).at("AdmobRewardLoaded"), "Loaded");  // the next video, loaded meanwhile
    const Json& events = r.json().at("events");
    EXPECT_EQ(events.at("OnRewardedAdShown"), 1);
    EXPECT_EQ(events.at("OnRewardedAdCompletelyWatched"), 1);
    // A rewarded video raises its own events; OnAdShown counted the interstitial in the first test
    // and must stay at zero here.
    EXPECT_EQ(events.at("OnAdShown"), 0);
    EXPECT_GE(events.at("OnRewardedAdAvailable").get<int>(), 1);

    DeepwakeRun skipping;
    std::vector<ScriptEvent> skipped = offer;
    skipped.push_back({kAdsLoaded, click("WatchButton")});
    skipped.push_back({kAdsLoaded + 3 * kSecond, click("AdCloseButton")});
    // The run goes on to frame 510, 180 frames after the close in frame 330, so a reward paid late
    // would still be caught.
    Report s = skipping.play(skipped, kAdsLoaded + 6 * kSecond);
    // The second argument is the value to read if the score was never stored, which is as good as
    // zero here.
    EXPECT_EQ(s.setting("Totalscore", 0), 0);
    EXPECT_TRUE(s.active("/Canvas/Mainmenu"));
}

TEST(AdsFlow, ThePauseWindowBringsUpTheBannerWhileItIsOpen) {
    DeepwakeRun run;
    // Play is pressed before any interstitial has loaded, so no card covers the mission when pause
    // is clicked in frame 20.
    const std::vector<ScriptEvent> pause = {{3, click("PlayButton")}, {20, click("PauseButton")}};
    // Two seconds after the pause, to give the banner time to load and show.
    Report open = run.play(pause, 20 + 2 * kSecond);
    ASSERT_EQ(ads(open).at("banners").size(), 1u);
    // The pause window asks for style 0; the success window's smart banner is style 1.
    EXPECT_EQ(ads(open).at("banners")[0].at("style"), 0);
    const Json& strip = screen(open).at("banners").at(0);
    EXPECT_EQ(strip.at("network"), "AdMob");
    EXPECT_TRUE(strip.at("shown").get<bool>());
    EXPECT_EQ(strip.at("rect").at("x"), 30);
    EXPECT_EQ(strip.at("rect").at("y"), 250);
    EXPECT_EQ(strip.at("rect").at("width"), 250);
    EXPECT_EQ(strip.at("rect").at("height"), 50);
    EXPECT_TRUE(open.active("/AdScreen/AdBanner"));

    std::vector<ScriptEvent> resumed = pause;
    resumed.push_back({20 + 2 * kSecond, click("ResumeButton")});
    Report closed = run.play(resumed, 20 + 2 * kSecond + 5);
    EXPECT_FALSE(closed.active("/AdScreen/AdBanner"));
    // A destroyed banner keeps its record in the list, so index 0 still finds it.
    EXPECT_TRUE(screen(closed).at("banners").at(0).at("destroyed").get<bool>());
}

TEST(AdsFlow, OfflineEveryLoadFailsAndNothingShows) {
    DeepwakeRun run;
    // By frame 150 the shipped networks would all have filled, so the empty attempt comes from the
    // offline switch and not from pressing play too early.
    Report r = run.play({{kAdsLoaded, click("PlayButton")}}, kAdsLoaded + 10, {"--offline"});
    EXPECT_EQ(tried(ads(r).at("attempts").at(0)), "AdMob- Audience Network- Stage Ads-");
    EXPECT_TRUE(screen(r).at("cards").empty());
    EXPECT_TRUE(r.logContains(
        "HandleInterstitialFailedToLoad event received with message: No network connection"));
    EXPECT_GT(screen(r).at("networks").at("AdMob").at("failed").get<int>(), 0);
    EXPECT_EQ(screen(r).at("networks").at("AdMob").at("filled"), 0);
    // An attempt that shows nothing must not keep the player from the mission.
    EXPECT_EQ(r.sceneName(), "mission");
}

TEST(AdsFlow, TheTestsOwnNetworksFileDecidesWhatFills) {
    DeepwakeRun run;
    // The literal needs its json delimiter: the text contains a closing bracket followed by a
    // quote, after "(3", which would end a plain raw string there. The file names AdMob alone, and
    // the other networks keep their shipped profiles, so Audience Network still fills.
    std::string file = profileFile(
        run, R"json({"networks": {"AdMob": {"fill": 0, "failure": "No fill (3)"}}})json");
    Report r =
        run.play({{kAdsLoaded, click("PlayButton")}}, kAdsLoaded + 10, {"--ad-networks", file});
    EXPECT_EQ(tried(ads(r).at("attempts").at(0)), "AdMob- Audience Network+");
    EXPECT_TRUE(
        r.logContains("HandleInterstitialFailedToLoad event received with message: No fill (3)"));
}

TEST(AdsFlow, ANetworksFileThatIsNotOneIsRefusedBeforeTheFirstFrame) {
    DeepwakeRun run;
    for (const std::string& args : {std::string("missing"), std::string("bad")}) {
        // The first case names a file that is never written; the second writes one whose fill of 2
        // lies outside the range 0 to 1.
        std::string file = args == "missing"
                               ? (run.dataDir().parent_path() / "none.json").string()
                               : profileFile(run, R"({"networks": {"AdMob": {"fill": 2}}})");
        testing::TestPartResultArray failures;
        {
            // A launch that is refused makes play report a test failure. It is collected here
            // instead of failing this test, and the inner block ends the interception so that the
            // checks below count again.
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            run.play({}, 5, {"--ad-networks", file});
        }
        EXPECT_EQ(run.exitCode(), 2) << args;
        ASSERT_EQ(failures.size(), 1) << args;
        const std::string message = failures.GetTestPartResult(0).message();
        EXPECT_NE(
            message.find(args == "missing" ? "none.json: cannot be read"
                                           : "networks/AdMob/fill: expected a number from 0 to 1"),
            std::string::npos)
            << message;
    }
}

TEST(AdsFlow, TheSameSeedFillsAndFailsTheSameAds) {
    DeepwakeRun first, second, other;
    // At a fill of 0.5 each load can go either way. The shipped networks fill every load, which
    // would leave the seed nothing to decide.
    const std::string halfFull = R"({"networks": {
        "AdMob": {"fill": 0.5, "load_seconds": 0.2}, "Audience Network": {"fill": 0.5, "load_seconds": 0.3},
        "Stage Ads": {"fill": 0.5, "load_seconds": 0.4}}})";
    std::vector<ScriptEvent> script;
    // Ten rounds, starting in frames 30 to 1650. Each close comes 130 frames after the resume,
    // past the 120 for which the button is hidden, and the last, in frame 1800, falls before the
    // run ends at 1900.
    for (long f = 30; f < 1800; f += 180) {  // each resume asks for an interstitial
        script.push_back({f, click("PauseButton")});
        script.push_back({f + 20, click("ResumeButton")});
        script.push_back({f + 150, click("AdCloseButton")});
    }
    auto runWith = [&](DeepwakeRun& run, const char* seed) {
        std::vector<std::string> args = {"--scene", "mission",       "--seed",
                                         seed,      "--ad-networks", profileFile(run, halfFull)};
        // The pair holds copies of both Json parts, so they outlive this local report.
        Report r = run.play(script, 1900, args);
        return std::make_pair(ads(r), screen(r));
    };
    auto a = runWith(first, "5");
    EXPECT_GE(a.first.at("attempts").size(), 10u);
    // Compares everything reported under both keys, attempts, cards and banners included, and not
    // just which loads filled. Each run has its own data folder, so nothing stored by the first
    // can influence the second.
    EXPECT_EQ(runWith(second, "5"), a);
    EXPECT_NE(runWith(other, "6"), a);
}

}  // namespace
}  // namespace e2e
