#pragma once
// One ad-scene entry: a place of the game that shows ads (the main menu's play button, the
// success window, ...) and, per kind of ad, the networks to try there in order. Callers name
// the place by the entry's position in the sequencer's `scenesArray`. Entries are scene data;
// the numbers of the enumerations are what the scene stores.

#include <vector>

/// Interstitial networks, tried in list order.
enum class MyInterstitialAdsMediation : int {
    EMPTY = -1,  // tried as AdMob, like any value not listed here
    FACEBOOKINTERSTITIAL = 0,
    STAGEADS = 1,
    ADMOBINTERSTITIAL = 2,
    APPLOVININTERSTITIAL = 3,
    CHARTBOOST = 4,          // skipped
    VUNGLEINTERSTITIAL = 5,  // skipped
};

/// Rewarded-video networks, tried in list order.
enum class MyRewardedVideoAdsMediation : int {
    EMPTY = -1,  // skipped
    STAGEADSREWARDEDVIDEO = 0,
    ADMOBREWARDEDVIDEO = 1,
    FACEBOOKREWARDED = 2,  // skipped
};

/// Carried in the entries; banners always come from AdMob.
enum class MyBannerAdsMediation : int {
    EMPTY = -1,
    AdmobBanner = 0,
    FacebookBanner = 1,
    ApplovinBanner = 2
};

/// Carried in the entries; no native ads are shown.
enum class MyNativeAdsMediation : int { EMPTY = -1, FacebookNative = 0, AdmobNative = 1 };

/// The label of the place an entry serves; not read by code.
enum class AdsPlacement : int {
    None = -1,
    MainMenu = 0,
    SelectionScene = 1,
    FinalScene = 2,
    OnSuccess = 3,
    OnFailure = 4,
    Gameplay = 5,
    LoadingScene1 = 6,
    onReward = 7,
};

struct InterstitialAds {
    std::vector<MyInterstitialAdsMediation> interstitialAndVideoDetails;
};

struct RewardedAds {
    std::vector<MyRewardedVideoAdsMediation> RewardedVideoDetails;
};

struct BannerAds {
    std::vector<MyBannerAdsMediation> bannerDetail;
};

struct NativeAds {
    std::vector<MyNativeAdsMediation> NativeDetails;
};

struct AdScene {
    AdsPlacement placeholderName = AdsPlacement::None;
    InterstitialAds interstialScene;
    RewardedAds rewardedScene;
    BannerAds bannerScene;
    NativeAds nativeAdScene;
};
