#pragma once
// AdsReport: every ad the game asked for in this run, in order, for the automation report's
// "ads" section: each interstitial or rewarded attempt with its entry and the networks tried,
// each banner requested and whether it was destroyed, and the two reward status strings.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class AdsReport {
public:
    enum class Kind { Interstitial, Rewarded };

    struct Try {
        std::string network;
        bool shown = false;
    };
    struct Attempt {
        int entry = 0;
        Kind kind = Kind::Interstitial;
        std::vector<Try> tried;
        bool shown = false;
    };
    struct Banner {
        int style = 0;
        std::string id;
        bool destroyed = false;
    };

    /// Starts the record of an attempt; `tried` follows it.
    static void attempt(int entry, Kind kind);
    /// A network the last attempt tried, and whether it showed.
    static void tried(const std::string& network, bool shown);
    static void bannerRequested(int style, const std::string& id);
    /// Every banner requested so far is destroyed.
    static void bannersDestroyed();

    [[nodiscard]] static const std::vector<Attempt>& attempts();
    [[nodiscard]] static const std::vector<Banner>& banners();
    [[nodiscard]] static nlohmann::json section();
    static void clear();
};
