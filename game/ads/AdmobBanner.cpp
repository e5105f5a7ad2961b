/*
 * Keeps two independent banners, one of fixed size at a set position and a smart one at the top,
 * and takes both down together.
 */
#include "game/ads/AdmobBanner.h"

#include "engine/core/Log.h"
#include "game/ads/AdsSequence.h"

void AdmobBanner::RequestBanner(const std::string& adUnitId) {
    adSize = dw::AdmobAdSize::custom(250, 50);
    // A copy, so that test mode can swap in the test id.
    std::string id = adUnitId;
    if (AdsSequence::testMode()) {
        dw::Log::info("Admob banner Test_Ads");
        id = kTestBannerId;
    }
    bannerView = sdk_.createBanner(id, adSize, dw::AdmobBannerPlacement::at(kBannerX, kBannerY));
    bannerView->loadAd(dw::AdmobRequest{});
}

void AdmobBanner::RequestBannerLoding(const std::string& adUnitId) {
    bannerViewloading = sdk_.createBanner(adUnitId, dw::AdmobAdSize::smartBanner(),
                                          dw::AdmobBannerPlacement::top());
    bannerViewloading->loadAd(dw::AdmobRequest{});
}

void AdmobBanner::DestroyBanner() {
    dw::Log::info("destroyed");
    // Loops over pointers to the members so that reset() empties the members themselves; a second
    // call then finds nothing to destroy.
    for (auto* view : {&bannerView, &bannerViewloading}) {
        if (!*view) continue;
        (*view)->hide();
        (*view)->destroy();
        view->reset();
    }
}
