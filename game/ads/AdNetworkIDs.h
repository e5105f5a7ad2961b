#pragma once
// AdNetworkIDs: one slot per network id, set in the scene where a publisher keeps them
// together. Carried by the sequencer (`AdIdList`); nothing reads it.

#include <string>

struct AdNetworkIDs {
    std::string admobAppId;
    std::string admobInterstitialId;
    std::string admobRewardedId;
    std::string admobBannerId;
    std::string stageGameId;
    std::string facebookInterstitialId;
    std::string applovinSdkKey;
    std::string chartboostAppId;
    std::string chartboostAppSignature;
    std::string vungleAppId;
};
