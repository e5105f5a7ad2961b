/*
 * Runs the game's ads from one component that lives across scenes. awake claims the shared
 * instance, start builds the adapters and begins the first loads, and from then on ready() lets
 * requests through. A show request looks up its entry, asks the listed networks one at a time and
 * stops at the first that shows, recording each try in AdsReport and raising an event on success.
 * Completed videos come back from the adapters through onRewardedVideoAdCompleted, separately from
 * the show that began them.
 */
#include "game/ads/AdsSequence.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/ads/AdNetworkProfile.h"
#include "engine/platform/ads/AdSdks.h"
#include "engine/platform/ads/Connectivity.h"
#include "engine/settings/Settings.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/AdmobInit.h"
#include "game/ads/AdmobrewardedInit.h"
#include "game/ads/AdsReport.h"
#include "game/ads/ApplovinInit.h"
#include "game/ads/ChartboostInit.h"
#include "game/ads/FacebookInit.h"
#include "game/ads/StageInit.h"
#include "game/ads/Vungle_Ads.h"
#include "game/ads/adAvailable.h"
#include "game/common/EventManagerSingleton.h"
#include "game/common/PromotionPanel.h"
#include "game/common/SettingKeys.h"
#include "game/common/StaticsReset.h"

DW_RECORD(AdNetworkIDs) {
    r.field("admobAppId", &AdNetworkIDs::admobAppId)
        .field("admobInterstitialId", &AdNetworkIDs::admobInterstitialId)
        .field("admobRewardedId", &AdNetworkIDs::admobRewardedId)
        .field("admobBannerId", &AdNetworkIDs::admobBannerId)
        .field("stageGameId", &AdNetworkIDs::stageGameId)
        .field("facebookInterstitialId", &AdNetworkIDs::facebookInterstitialId)
        .field("applovinSdkKey", &AdNetworkIDs::applovinSdkKey)
        .field("chartboostAppId", &AdNetworkIDs::chartboostAppId)
        .field("chartboostAppSignature", &AdNetworkIDs::chartboostAppSignature)
        .field("vungleAppId", &AdNetworkIDs::vungleAppId);
}

// The registered names are plain strings, so renaming a member in C++ does not rename its field or
// message; whatever refers to it by name depends on the string.
DW_COMPONENT(AdsSequence) {
    c.field("Test_Ads", &AdsSequence::Test_Ads)
        .field("scenesArray", &AdsSequence::scenesArray)
        .field("run", &AdsSequence::run)
        .field("runRewarded", &AdsSequence::runRewarded)
        .field("AdIdList", &AdsSequence::AdIdList)
        .field("admobInterstitialId", &AdsSequence::admobInterstitialId)
        .field("admobRewardedId", &AdsSequence::admobRewardedId)
        .field("stageGameId", &AdsSequence::stageGameId)
        .field("facebookPlacementId", &AdsSequence::facebookPlacementId)
        .message("ShowInterstitialAds", &AdsSequence::ShowInterstitialAds)
        .message("ShowRewardedAds", &AdsSequence::ShowRewardedAds)
        .message("ShowBannerAds", &AdsSequence::ShowBannerAds)
        .message("DestroyBannerAds", &AdsSequence::DestroyBannerAds)
        .message("NativeDestroy", &AdsSequence::NativeDestroy)
        .message("LoadRewarded", &AdsSequence::LoadRewarded)
        .message("ShowNativeAds", &AdsSequence::ShowNativeAds)
        .message("charboost", &AdsSequence::charboost)
        .message("onRewardedVideoAdCompleted", &AdsSequence::onRewardedVideoAdCompleted);
}

dw::Ref<AdsSequence> AdsSequence::instance;
dw::Event<> AdsSequence::onRewardedVideoAdCompletedEvent;
bool AdsSequence::Internet_Available = false;

namespace {

// Hooks the shared ads state into the common statics reset, under the name "ads".
const StaticsResetRegistrar kResetAds("ads", &AdsSequence::resetStatics);

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the
// adapters, and unique_ptr needs their complete types to delete them.
AdsSequence::AdsSequence() = default;

AdsSequence::~AdsSequence() = default;

// Status strings and report records live outside the sequencer but belong to the same run, so they
// are reset together with it.
void AdsSequence::resetStatics() {
    instance.reset();
    onRewardedVideoAdCompletedEvent.reset();
    Internet_Available = false;
    adAvailable::resetStatus();
    AdsReport::clear();
}

bool AdsSequence::testMode() {
    // With no live sequencer the answer is false, so adapters then use the real ids.
    AdsSequence* live = instance.get();
    return live && live->Test_Ads;
}

// --- [SECTION] Lifecycle -----------------------------------------------------------------------

void AdsSequence::awake() {
    if (instance && instance.get() != this) {
        // The first sequencer stays in charge; this copy of a later scene goes.
        runtime().destroy(object());
        return;
    }
    // This has to happen before start: the loads begun there ask testMode, which reads Test_Ads
    // through instance.
    instance.reset(this);
    runtime().keepAcrossLoads(object());
}

void AdsSequence::start() {
    // A copy that lost in awake builds no adapters and starts no loads, even if start still
    // reaches it before it is removed.
    if (instance.get() != this) return;
    dw::Runtime& rt = runtime();
    dw::AdSdks& sdks = rt.service<dw::AdSdks>();
    dw::MainThreadQueuePtr queue = rt.sharedMainThreadQueue();
    Internet_Available = rt.service<dw::Connectivity>().internetReachable();

    // All adapters are built before any of them loads. Those that receive SDK events also get the
    // main-thread queue; the three AdMob adapters share one SDK object.
    admobBanner = std::make_unique<AdmobBanner>(sdks.admob());
    admob = std::make_unique<AdmobInit>(sdks.admob(), queue);
    stage = std::make_unique<StageInit>(sdks.stageAds(), queue);
    applovin = std::make_unique<ApplovinInit>(sdks.applovin());
    fb = std::make_unique<FacebookInit>(sdks.audienceNetwork(), queue);
    admobrewarded = std::make_unique<AdmobrewardedInit>(sdks.admob(), queue);
    CBinit = std::make_unique<ChartboostInit>();
    vungle_init = std::make_unique<Vungle_Ads>();

    // AppLovin, Chartboost and Vungle are never initialised.
    admob->RequestInterstitial(admobInterstitialId);
    admobrewarded->initialize(admobRewardedId);
    stage->initialize(stageGameId);
    fb->Init_Fb(facebookPlacementId);
}

void AdsSequence::update() {
    if (instance.get() != this) return;
    Internet_Available = runtime().service<dw::Connectivity>().internetReachable();
}

void AdsSequence::onDestroy() {
    // The test matters for copies: when a later scene's duplicate is destroyed, the live sequencer
    // must stay registered.
    if (instance.get() == this) instance.reset();
}

bool AdsSequence::ready() const {
    // admob stands for all the adapters, since start makes them together. Before start it is null,
    // so the public calls that test ready() return without touching an adapter.
    return instance.get() == this && admob != nullptr;
}

// --- [SECTION] Interstitials and rewarded videos -----------------------------------------------

void AdsSequence::ShowInterstitialAds(int entry) {
    // The attempt is recorded before any check, so the report also lists calls that came too early
    // or named no valid entry; their list of tries stays empty.
    AdsReport::attempt(entry, AdsReport::Kind::Interstitial);
    // Cleared first, so an early return does not leave the result of the previous attempt behind.
    run = false;
    if (!ready()) return;
    // A place that does not exist ends the attempt: nothing is shown, nothing is retried.
    if (entry < 0 || entry >= static_cast<int>(scenesArray.size())) return;
    // For example, with VUNGLEINTERSTITIAL, STAGEADS, FACEBOOKINTERSTITIAL in the list and a Stage
    // Ads ad ready, Vungle is skipped, Stage Ads shows, and Facebook is not asked. The report then
    // holds one try.
    for (MyInterstitialAdsMediation network :
         scenesArray[static_cast<std::size_t>(entry)].interstialScene.interstitialAndVideoDetails) {
        run = false;
        // These two must be skipped here: in showInterstitial they would reach the default case
        // and be served as AdMob. Skipping also keeps them out of the report.
        if (network == MyInterstitialAdsMediation::CHARTBOOST ||
            network == MyInterstitialAdsMediation::VUNGLEINTERSTITIAL)
            continue;
        run = showInterstitial(network);
        if (run) break;
    }
    // Raised once per attempt, after the loop, and only if a network showed something.
    if (run) EventManagerSingleton::OnAdShown.invoke();
}

bool AdsSequence::showInterstitial(MyInterstitialAdsMediation network) {
    bool shown = false;
    // AdMob is the starting value because the default case sets only the result, not the name.
    const char* name = dw::adnetwork::kAdmob;
    switch (network) {
        case MyInterstitialAdsMediation::FACEBOOKINTERSTITIAL:
            name = dw::adnetwork::kAudienceNetwork;
            shown = fb->ShowInterstitial();
            break;
        case MyInterstitialAdsMediation::STAGEADS:
            name = dw::adnetwork::kStageAds;
            shown = stage->Show();
            break;
        case MyInterstitialAdsMediation::APPLOVININTERSTITIAL:
            name = dw::adnetwork::kApplovin;
            shown = applovin->ShowInterstitial();
            break;
        default:  // AdMob, and any value not listed (EMPTY included)
            shown = admob->ShowAdmob();
            break;
    }
    // Failures are recorded too, so the report shows the order in which networks were asked and
    // which of them had nothing.
    AdsReport::tried(name, shown);
    return shown;
}

void AdsSequence::ShowRewardedAds(int entry) {
    // The flow matches ShowInterstitialAds, with its own flag, list and event.
    AdsReport::attempt(entry, AdsReport::Kind::Rewarded);
    runRewarded = false;
    if (!ready()) return;
    if (entry < 0 || entry >= static_cast<int>(scenesArray.size())) return;
    for (MyRewardedVideoAdsMediation network :
         scenesArray[static_cast<std::size_t>(entry)].rewardedScene.RewardedVideoDetails) {
        runRewarded = false;
        // Only the two supported networks pass. showRewarded treats whatever is not Stage Ads as
        // AdMob, so a value let through by mistake would play an AdMob video. A new network needs
        // a change in both places.
        if (network != MyRewardedVideoAdsMediation::STAGEADSREWARDEDVIDEO &&
            network != MyRewardedVideoAdsMediation::ADMOBREWARDEDVIDEO)
            continue;
        runRewarded = showRewarded(network);
        if (runRewarded) break;
    }
    // This tells listeners that a video started, not that a reward is due; that comes with
    // onRewardedVideoAdCompleted.
    if (runRewarded) EventManagerSingleton::OnRewardedAdShown.invoke();
}

bool AdsSequence::showRewarded(MyRewardedVideoAdsMediation network) {
    bool shown = false;
    if (network == MyRewardedVideoAdsMediation::STAGEADSREWARDEDVIDEO) {
        shown = stage->ShowRewardedAd(kRewardedPlacement);
        AdsReport::tried(dw::adnetwork::kStageAds, shown);
    } else {
        // A false result has already started a new load inside the adapter, so a later attempt may
        // find a video.
        shown = admobrewarded->ShowAdmob();
        AdsReport::tried(dw::adnetwork::kAdmob, shown);
    }
    return shown;
}

// --- [SECTION] Banners and the promotion -------------------------------------------------------

void AdsSequence::ShowBannerAds(int style) {
    // Other styles stop here, before the report: ShowBannerAds(2) leaves no banner record.
    if (!ready() || (style != 0 && style != 1)) return;
    // A publisher keeps the banner's ad unit under "ID_2"; unset, it reads empty and the
    // network fills nothing.
    std::string id = runtime().service<dw::Settings>().getString(settingkeys::kId2);
    AdsReport::bannerRequested(style, id);
    if (style == 0)
        admobBanner->RequestBanner(id);
    else
        admobBanner->RequestBannerLoding(id);
}

void AdsSequence::DestroyBannerAds() {
    // Before start there is no banner adapter to call, and the report stays unmarked.
    if (!ready()) return;
    admobBanner->DestroyBanner();
    AdsReport::bannersDestroyed();
}

void AdsSequence::NativeDestroy() {
    // The panel is handled first and on its own, so it goes away even when no sequencer is ready
    // to destroy banners.
    if (PromotionPanel* panel = PromotionPanel::live()) panel->destroyPopUp();
    // Goes through instance and not this object, so the call reaches the sequencer that owns the
    // banners even when made on a copy.
    if (AdsSequence* live = instance.get()) live->DestroyBannerAds();
}

// --- [SECTION] Rewarded reloads and completion -------------------------------------------------

void AdsSequence::LoadRewarded() {
    if (!ready()) return;
    // The two sources are checked separately, so one failed network is reloaded without disturbing
    // the other. Any status other than "Failed" is left alone.
    if (adAvailable::StageRewardLoaded == adAvailable::kFailed) stage->Loadreward();
    // "called" holds further AdMob reloads back until a load result replaces it.
    if (adAvailable::AdmobRewardLoaded == adAvailable::kFailed) admobrewarded->Loadreward();
}

bool AdsSequence::IsRewardedVideoAvailable(int) const {
    return false;
}

void AdsSequence::ShowNativeAds(int) {}

void AdsSequence::charboost() {}

void AdsSequence::onRewardedVideoAdCompleted() {
    // Subscribers of the sequencer's own event run before those of the game-wide one, so code on
    // the second can rely on the first having been raised.
    onRewardedVideoAdCompletedEvent.invoke();
    EventManagerSingleton::OnRewardedAdCompletelyWatched.invoke();
}
