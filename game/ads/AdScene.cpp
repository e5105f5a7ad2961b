/*
 * Describes the ad-scene types to the content system, so that entries can be filled from scene
 * data. The enumeration tables pair each value with its text name, and the records pair each field
 * name with the member it fills. They nest: an AdScene holds one record per kind of ad, and each
 * of those wraps a list of networks. There is no ad logic here.
 */
#include "game/ads/AdScene.h"

#include "engine/content/ComponentRegistry.h"

// The table is written by hand, so an enumerator added in the header needs a line here as well to
// have a name.
DW_ENUM(MyInterstitialAdsMediation,
        {{"EMPTY", MyInterstitialAdsMediation::EMPTY},
         {"FACEBOOKINTERSTITIAL", MyInterstitialAdsMediation::FACEBOOKINTERSTITIAL},
         {"STAGEADS", MyInterstitialAdsMediation::STAGEADS},
         {"ADMOBINTERSTITIAL", MyInterstitialAdsMediation::ADMOBINTERSTITIAL},
         {"APPLOVININTERSTITIAL", MyInterstitialAdsMediation::APPLOVININTERSTITIAL},
         {"CHARTBOOST", MyInterstitialAdsMediation::CHARTBOOST},
         {"VUNGLEINTERSTITIAL", MyInterstitialAdsMediation::VUNGLEINTERSTITIAL}});

DW_ENUM(MyRewardedVideoAdsMediation,
        {{"EMPTY", MyRewardedVideoAdsMediation::EMPTY},
         {"STAGEADSREWARDEDVIDEO", MyRewardedVideoAdsMediation::STAGEADSREWARDEDVIDEO},
         {"ADMOBREWARDEDVIDEO", MyRewardedVideoAdsMediation::ADMOBREWARDEDVIDEO},
         {"FACEBOOKREWARDED", MyRewardedVideoAdsMediation::FACEBOOKREWARDED}});

// Names copy the enumerators letter for letter, including the mixed case used here.
DW_ENUM(MyBannerAdsMediation, {{"EMPTY", MyBannerAdsMediation::EMPTY},
                               {"AdmobBanner", MyBannerAdsMediation::AdmobBanner},
                               {"FacebookBanner", MyBannerAdsMediation::FacebookBanner},
                               {"ApplovinBanner", MyBannerAdsMediation::ApplovinBanner}});

DW_ENUM(MyNativeAdsMediation, {{"EMPTY", MyNativeAdsMediation::EMPTY},
                               {"FacebookNative", MyNativeAdsMediation::FacebookNative},
                               {"AdmobNative", MyNativeAdsMediation::AdmobNative}});

DW_ENUM(AdsPlacement, {{"None", AdsPlacement::None},
                       {"MainMenu", AdsPlacement::MainMenu},
                       {"SelectionScene", AdsPlacement::SelectionScene},
                       {"FinalScene", AdsPlacement::FinalScene},
                       {"OnSuccess", AdsPlacement::OnSuccess},
                       {"OnFailure", AdsPlacement::OnFailure},
                       {"Gameplay", AdsPlacement::Gameplay},
                       {"LoadingScene1", AdsPlacement::LoadingScene1},
                       {"onReward", AdsPlacement::onReward}});

// The struct wraps a single list, so in the data the networks sit one level down, under this field
// name.
DW_RECORD(InterstitialAds) {
    r.field("interstitialAndVideoDetails", &InterstitialAds::interstitialAndVideoDetails);
}

DW_RECORD(RewardedAds) {
    r.field("RewardedVideoDetails", &RewardedAds::RewardedVideoDetails);
}

DW_RECORD(BannerAds) {
    r.field("bannerDetail", &BannerAds::bannerDetail);
}

DW_RECORD(NativeAds) {
    r.field("NativeDetails", &NativeAds::NativeDetails);
}

// The strings are keys in the scene data: correcting a spelling such as "interstialScene" here
// alone would cut the link to entries already stored under it.
DW_RECORD(AdScene) {
    r.field("placeholderName", &AdScene::placeholderName)
        .field("interstialScene", &AdScene::interstialScene)
        .field("rewardedScene", &AdScene::rewardedScene)
        .field("bannerScene", &AdScene::bannerScene)
        .field("nativeAdScene", &AdScene::nativeAdScene);
}
