#pragma once
// AdmobBanner: the AdMob banner adapter, with one banner view per style: style 0 a 250 x 50
// banner at (30, 250), style 1 a smart banner docked at the top. A new request replaces the
// view of its style; DestroyBanner removes both.

#include <memory>
#include <string>

#include "engine/platform/ads/AdmobSdk.h"

class AdmobBanner {
public:
    /// AdMob's published test banner unit, used for style 0 in test mode.
    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr int kBannerX = 30;
    static constexpr int kBannerY = 250;

    explicit AdmobBanner(dw::AdmobSdk& sdk) : sdk_(sdk) {}

    /// Banner of style 0.
    std::unique_ptr<dw::AdmobBannerView> bannerView;
    /// Banner of style 1.
    std::unique_ptr<dw::AdmobBannerView> bannerViewloading;
    /// Size of the style-0 banner.
    dw::AdmobAdSize adSize;

    void RequestBanner(const std::string& adUnitId);
    void RequestBannerLoding(const std::string& adUnitId);
    void DestroyBanner();

private:
    dw::AdmobSdk& sdk_;
};
