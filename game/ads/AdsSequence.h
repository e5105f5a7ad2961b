#pragma once
// AdsSequence: the ad sequencer, the one component through which the game shows ads. Callers
// name a place of the game by the position of its ad-scene entry in `scenesArray`; the entry
// lists the networks to try there, per kind of ad, and the sequencer asks their adapters in
// order until one shows an ad. It also shows and removes the banner, asks for rewarded videos
// that failed to load to be loaded again, and relays the end of a watched rewarded video to the
// subscribers of `onRewardedVideoAdCompletedEvent`.
//
// One sequencer per run: the first to wake becomes `instance` and survives scene loads; a copy
// in a later scene removes itself. Every caller tests `instance` first, so the game runs
// unchanged without ads. Requests made before the sequencer has started do nothing.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ads/AdNetworkIDs.h"
#include "game/ads/AdScene.h"

class AdmobBanner;
class AdmobInit;
class AdmobrewardedInit;
class ApplovinInit;
class ChartboostInit;
class FacebookInit;
class StageInit;
class Vungle_Ads;

class AdsSequence : public dw::Component {
public:
    /// The placement of the Stage Ads rewarded video.
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    /// The live sequencer, or none.
    static dw::Ref<AdsSequence> instance;
    /// Raised on the main thread when a rewarded video was watched to the end. Listeners come
    /// and go with addListener and removeListener.
    static dw::Event<> onRewardedVideoAdCompletedEvent;
    /// The internet can be reached (the platform's connectivity check, refreshed every frame);
    /// it gates the periodic rewarded reload.
    static bool Internet_Available;

    /// Test mode: AdMob, Audience Network and Stage Ads use their networks' test ids and modes.
    bool Test_Ads = false;
    /// The ad-scene entries, by position.
    std::vector<AdScene> scenesArray;
    /// The last interstitial attempt showed an ad.
    bool run = false;
    /// The last rewarded attempt showed a video.
    bool runRewarded = false;
    AdNetworkIDs AdIdList;

    /// The game's ids at start-up (a publisher's own, set in the scene; see docs/ads.md).
    std::string admobInterstitialId = "deepwake-admob-interstitial";
    std::string admobRewardedId = "deepwake-admob-rewarded";
    std::string stageGameId = "deepwake-stage-game";
    std::string facebookPlacementId = "deepwake-audience-interstitial";

    // The adapters, made when the live sequencer starts.
    std::unique_ptr<AdmobInit> admob;
    std::unique_ptr<AdmobrewardedInit> admobrewarded;
    std::unique_ptr<StageInit> stage;
    std::unique_ptr<ApplovinInit> applovin;
    std::unique_ptr<FacebookInit> fb;
    std::unique_ptr<AdmobBanner> admobBanner;
    std::unique_ptr<ChartboostInit> CBinit;
    std::unique_ptr<Vungle_Ads> vungle_init;

    AdsSequence();
    ~AdsSequence() override;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// Tries the entry's interstitial networks in order until one shows an ad.
    void ShowInterstitialAds(int entry);
    /// Tries the entry's rewarded networks in order until one shows a video. The reward comes
    /// later, through onRewardedVideoAdCompletedEvent.
    void ShowRewardedAds(int entry);
    /// 0: the 250 x 50 AdMob banner at (30, 250); 1: the smart banner at the top; other: none.
    /// The banner's ad unit is the stored "ID_2".
    void ShowBannerAds(int style);
    void DestroyBannerAds();
    /// Hides the cross-promotion panel and destroys the banners.
    void NativeDestroy();
    /// Asks the rewarded sources whose status is "Failed" to load again.
    void LoadRewarded();
    /// Always false.
    [[nodiscard]] bool IsRewardedVideoAvailable(int index) const;
    void ShowNativeAds(int);
    void charboost();
    /// Raises the rewarded-completion event.
    void onRewardedVideoAdCompleted();

    /// The live sequencer is in test mode.
    [[nodiscard]] static bool testMode();
    /// Back to no sequencer, no subscriber, offline and both statuses "Failed" (tests).
    static void resetStatics();

private:
    [[nodiscard]] bool ready() const;
    bool showInterstitial(MyInterstitialAdsMediation network);
    bool showRewarded(MyRewardedVideoAdsMediation network);
};
