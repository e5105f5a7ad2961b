/*
 * Collects what the ads code did during the run in two lists and turns them into JSON on request.
 * The sequencer calls attempt first and then tried once for each network it asks, so results
 * attach to the newest attempt. Banner records are appended on request and marked later, not
 * removed, so the report keeps the full history until clear.
 */
#include "game/ads/AdsReport.h"

#include "engine/core/ReportSections.h"
#include "game/ads/adAvailable.h"

namespace {

// A local static is built on first use, so the list exists whichever source file's static objects
// are initialised first.
std::vector<AdsReport::Attempt>& attemptList() {
    static std::vector<AdsReport::Attempt> list;
    return list;
}

std::vector<AdsReport::Banner>& bannerList() {
    static std::vector<AdsReport::Banner> list;
    return list;
}

// The bool exists only so that its initialiser runs at program start and registers the "ads"
// section.
const bool kSection = [] {
    dw::ReportSections::add("ads", [](dw::Runtime&) { return AdsReport::section(); });
    return true;
}();

}  // namespace

void AdsReport::attempt(int entry, Kind kind) {
    attemptList().push_back({entry, kind, {}, false});
}

void AdsReport::tried(const std::string& network, bool shown) {
    // A result with no attempt before it has nothing to attach to and is dropped.
    if (attemptList().empty()) return;
    Attempt& a = attemptList().back();
    a.tried.push_back({network, shown});
    // One success is enough: results false, then true leave the attempt marked as shown.
    a.shown = a.shown || shown;
}

void AdsReport::bannerRequested(int style, const std::string& id) {
    bannerList().push_back({style, id, false});
}

void AdsReport::bannersDestroyed() {
    for (Banner& b : bannerList()) b.destroyed = true;
}

const std::vector<AdsReport::Attempt>& AdsReport::attempts() {
    return attemptList();
}

const std::vector<AdsReport::Banner>& AdsReport::banners() {
    return bannerList();
}

// The two status strings are read at the moment of the call, so they show the latest state and not
// a history.
nlohmann::json AdsReport::section() {
    nlohmann::json attempts = nlohmann::json::array();
    for (const Attempt& a : attemptList()) {
        nlohmann::json tried = nlohmann::json::array();
        for (const Try& t : a.tried) tried.push_back({{"network", t.network}, {"shown", t.shown}});
        attempts.push_back({{"entry", a.entry},
                            {"kind", a.kind == Kind::Rewarded ? "rewarded" : "interstitial"},
                            {"tried", tried},
                            {"shown", a.shown}});
    }
    nlohmann::json banners = nlohmann::json::array();
    for (const Banner& b : bannerList())
        banners.push_back({{"style", b.style}, {"id", b.id}, {"destroyed", b.destroyed}});
    return {{"attempts", attempts},
            {"banners", banners},
            {"StageRewardLoaded", adAvailable::StageRewardLoaded},
            {"AdmobRewardLoaded", adAvailable::AdmobRewardLoaded}};
}

void AdsReport::clear() {
    attemptList().clear();
    bannerList().clear();
}
