#pragma once
// The request every AdMob interstitial and rewarded load is made with: not directed at
// children, with the game's background colour as an extra.

#include "engine/platform/ads/AdmobSdk.h"

inline dw::AdmobRequest CreateAdRequest() {
    dw::AdmobRequest request;
    request.tagForChildDirectedTreatment = false;
    request.extras.emplace_back("color_bg", "9B30FF");
    return request;
}
