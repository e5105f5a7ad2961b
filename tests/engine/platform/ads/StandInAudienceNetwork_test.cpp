// Audience Network's stand-in: an interstitial loads, shows once, and once disposed hears
// nothing more.

#include "engine/platform/ads/StandInAudienceNetwork.h"

#include <gtest/gtest.h>

#include "StandInRun.h"
#include "engine/ui/EventSystem.h"

namespace dw {
namespace {

// Records the listener's calls as short words. Errors get the prefix "fail: ", so the text after
// it is exactly what the network's profile gave as its reason.
class StandInAudienceNetworkTest : public StandInRun {
protected:
    AudienceInterstitialListener listener(Heard& heard) {
        AudienceInterstitialListener l;
        l.interstitialAdDidLoad = [&heard] { heard.add("load"); };
        l.interstitialAdDidFailWithError = [&heard](const std::string& e) {
            heard.add("fail: " + e);
        };
        l.interstitialAdWillLogImpression = [&heard] { heard.add("impression"); };
        l.interstitialAdDidClose = [&heard] { heard.add("close"); };
        return l;
    }
};

TEST_F(StandInAudienceNetworkTest, AnInterstitialShowsOnlyWhenLoadedAndOnlyOnce) {
    // A sure fill after 0.25 s, which is 8 frames. Before they have passed show() returns false
    // and opens nothing, so no "impression" is recorded for it.
    configure(everyNetwork(1.0f, 0.25f));
    Heard heard;
    auto ad = sdks().audienceNetwork().createInterstitial("placement");
    ad->registerOwner("AdsSequence");
    ad->setListener(listener(heard));
    ad->loadAd();
    EXPECT_FALSE(ad->show());
    advance(0.25f);
    EXPECT_TRUE(ad->show());
    EXPECT_FALSE(ad->show());  // shown once; also a second card waits for the first
    // Waits out the 2 s before the close button accepts a click; the frame after the click lets
    // the card close and the listener hear of it.
    advance(2.0f);
    ASSERT_TRUE(rt.service<EventSystem>().clickObject("AdCloseButton"));
    frames(1);
    EXPECT_EQ(heard.list(), (std::vector<std::string>{"load", "impression", "close"}));
}

TEST_F(StandInAudienceNetworkTest, AFailedLoadSaysWhyAndADisposedAdHearsNothing) {
    // A fill of 0 makes the load fail after its 0.25 s with the message given here.
    configure(everyNetwork(0.0f, 0.25f, "No fill"));
    Heard heard;
    auto ad = sdks().audienceNetwork().createInterstitial("placement");
    ad->setListener(listener(heard));
    ad->loadAd();
    advance(0.25f);
    // This second load is still under way when the ad is disposed. It would fail as well, so a
    // second "fail: No fill" in the list would mean that dispose() had not silenced it.
    ad->loadAd();
    ad->dispose();
    advance(1.0f);
    EXPECT_FALSE(ad->show());
    EXPECT_EQ(heard.list(), (std::vector<std::string>{"fail: No fill"}));
}

}  // namespace
}  // namespace dw
