#pragma once
// Vungle_Ads: the Vungle adapter. The game shows no Vungle ad, so it only carries its ids and
// does nothing.

#include <string>

class Vungle_Ads {
public:
    std::string appID = "deepwake-vungle-app";
    std::string placementID1 = "deepwake-vungle-interstitial";
    std::string placementID2 = "deepwake-vungle-rewarded";
    /// Never set.
    std::string placementID;
    /// Never set: nothing initialises Vungle.
    bool adInited = false;

    void init(const std::string& id, const std::string& placementId);
};
