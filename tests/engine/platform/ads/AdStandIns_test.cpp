// The stand-ins' loads: their time, fill and failures, offline, determinism under a seed, and
// the SDK thread their listeners hear them on.

#include "engine/platform/ads/AdStandIns.h"

#include <gtest/gtest.h>

#include "StandInRun.h"
#include "engine/platform/ads/Connectivity.h"

namespace dw {
namespace {

using AdStandInsTest = StandInRun;

TEST_F(AdStandInsTest, ALoadAnswersOnTheMainThreadOnceTheNetworksLoadTimeHasPassed) {
    // The profile fills with probability 1 after 0.5 s, which is 16 frames: 15 pass in silence and
    // the 16th brings the answer.
    configure(everyNetwork(1.0f, 0.5f));
    int answered = 0;
    host().startLoad(adnetwork::kAdmob, "unit", [&](bool filled, const std::string& error) {
        ++answered;
        EXPECT_TRUE(filled);
        EXPECT_EQ(error, "");
    });
    advance(0.5f - kDt);
    EXPECT_EQ(answered, 0);
    frames(1);
    EXPECT_EQ(answered, 1);
    // Well past the load time, to show that an answered load is dropped and not answered again.
    frames(40);
    EXPECT_EQ(answered, 1);
    // One entry although the profiles cover every network: counts are kept per network that was
    // asked for a load.
    ASSERT_EQ(host().counts().size(), 1u);
    EXPECT_EQ(host().counts()[0].loads, 1);
    EXPECT_EQ(host().counts()[0].filled, 1);
}

TEST_F(AdStandInsTest, UnfilledOfflineAndUnitlessLoadsFailWithTheirReasons) {
    // With a load time of 0 the answer comes in the next frame. The profile's own message must
    // appear only in the first case; being offline or having no unit replaces it.
    configure(everyNetwork(0.0f, 0.0f, "No fill (3)"));
    struct Case {
        const char* name;
        bool offline;
        const char* unit;
        const char* error;
    };
    const Case cases[] = {
        {"unfilled", false, "unit", "No fill (3)"},
        {"offline", true, "unit", "No network connection"},
        {"no ad unit", false, "", "Invalid ad unit id: none was given"},
    };
    for (const Case& c : cases) {
        // Set on each pass, so the case after the offline one is online again and fails for its
        // missing unit alone.
        rt.service<Connectivity>().setOffline(c.offline);
        std::string heard = "<none>";
        host().startLoad(adnetwork::kStageAds, c.unit, [&](bool filled, const std::string& error) {
            EXPECT_FALSE(filled) << c.name;
            heard = error;
        });
        frames(1);
        EXPECT_EQ(heard, c.error) << c.name;
    }
}

TEST_F(AdStandInsTest, TheSameSeedFillsTheSameLoads) {
    // Configuring anew restarts the random sequence from the seed; without that, the second run
    // with seed 7 would continue the first run's sequence. The callbacks write to a local string,
    // so the loads have to be answered before the lambda returns: a load time of 0 and one frame
    // see to that.
    auto outcomes = [&](std::uint64_t seed) {
        configure(everyNetwork(0.5f, 0.0f), seed);
        std::string out;
        for (int i = 0; i < 40; ++i)
            host().startLoad(adnetwork::kAdmob, "unit",
                             [&](bool filled, const std::string&) { out += filled ? '1' : '0'; });
        frames(1);
        return out;
    };
    std::string first = outcomes(7);
    // One character per load, so 40 means that each was answered once. With a fill of 0.5 both
    // outcomes must occur, or equal strings would prove little.
    EXPECT_EQ(first.size(), 40u);
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_EQ(outcomes(7), first);
    EXPECT_NE(outcomes(8), first);
}

TEST_F(AdStandInsTest, ACancelledLoadNeverAnswersEvenWhenDueInTheSameFrame) {
    configure(everyNetwork(1.0f, 0.0f));
    bool heardSecond = false;
    // Declared ahead of the first load because that load's callback reads it by reference. It gets
    // its value below, before a frame runs. Both loads are due in the same frame and the earlier
    // one answers first, so it cancels an answer that is already due.
    AdStandIns::LoadId second = 0;
    host().startLoad(adnetwork::kAdmob, "unit",
                     [&](bool, const std::string&) { host().cancelLoad(second); });
    second = host().startLoad(adnetwork::kAdmob, "unit",
                              [&](bool, const std::string&) { heardSecond = true; });
    AdStandIns::LoadId third = host().startLoad(adnetwork::kAdmob, "unit",
                                                [&](bool, const std::string&) { ADD_FAILURE(); });
    host().cancelLoad(third);
    frames(2);
    EXPECT_FALSE(heardSecond);
}

TEST_F(AdStandInsTest, CallsRunOnTheSdkThreadAndAHeadlessRunWaitsForThem) {
    Heard heard;
    // The index is captured by value, since the loop variable changes while calls run on another
    // thread. The record is captured by reference and outlives the calls because callBack waits
    // for them.
    for (int i = 0; i < 5; ++i) host().callBack([&heard, i] { heard.add(std::to_string(i)); });
    // Flushed: every call has run by the time callBack returns.
    EXPECT_EQ(heard.list(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_TRUE(heard.allOffThread(std::this_thread::get_id()));
}

}  // namespace
}  // namespace dw
