/*
 * Plays the part of the ad networks' servers: it decides how each load ends, answers it after a
 * delay and reports the totals as JSON. startLoad fixes the outcome at once and queues it in
 * loads_; tick moves due loads to firing_, runs their callbacks on the main thread and then moves
 * the screen's card on. callBack is a separate path to the SDK thread, for the callers to use.
 * Loads refer to counts_ by index, so its entries are never removed.
 */
#include "engine/platform/ads/AdStandIns.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ReportSections.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/ads/AdCallbackThread.h"
#include "engine/platform/ads/Connectivity.h"
#include "engine/ui/EventSystem.h"

namespace dw {
namespace {

constexpr const char* kOfflineError = "No network connection";
constexpr const char* kNoAdUnitError = "Invalid ad unit id: none was given";

const char* formatName(AdScreen::Format f) {
    return f == AdScreen::Format::Rewarded ? "rewarded" : "interstitial";
}

nlohmann::json reportOf(Runtime& rt) {
    AdStandIns* ads = rt.findService<AdStandIns>();
    // The report is null when the service was never made.
    if (!ads) return nullptr;
    nlohmann::json networks = nlohmann::json::object();
    for (const auto& c : ads->counts())
        networks[c.network] = {{"loads", c.loads}, {"filled", c.filled}, {"failed", c.failed}};
    nlohmann::json cards = nlohmann::json::array();
    for (const auto& c : ads->screen().cards())
        cards.push_back({{"network", c.network},
                         {"format", formatName(c.format)},
                         {"closed", c.closed},
                         {"watched_to_end", c.watchedToEnd}});
    nlohmann::json banners = nlohmann::json::array();
    for (const auto& b : ads->screen().banners()) {
        // A docked banner lists only its height, because its position and width play no part in
        // the layout.
        nlohmann::json rect = b.spec.dockedTop
                                  ? nlohmann::json{{"docked_top", true}, {"height", b.spec.size.y}}
                                  : nlohmann::json{{"x", b.spec.position.x},
                                                   {"y", b.spec.position.y},
                                                   {"width", b.spec.size.x},
                                                   {"height", b.spec.size.y}};
        banners.push_back({{"network", b.network},
                           {"rect", rect},
                           {"shown", b.shown},
                           {"destroyed", b.destroyed}});
    }
    return {{"networks", networks}, {"cards", cards}, {"banners", banners}};
}

}  // namespace

AdStandIns::AdStandIns(Runtime& runtime) : runtime_(runtime), screen_(runtime) {
    // The screen leans on these; made first, they outlive this service.
    runtime_.service<AudioSystem>();
    runtime_.service<EventSystem>();
    runtime_.service<Input>();
    runtime_.service<Connectivity>();
    // A static, so the section is registered once however many instances are made. reportOf is
    // handed the runtime and looks up the instance itself.
    static const bool kSection = [] {
        ReportSections::add("ad_networks", &reportOf);
        return true;
    }();
    (void)kSection;
    random_.seed(config_.seed);
    tickHandler_ = runtime_.addPhaseHandler(phase::kAdNetworks, [this] { tick(); });
}

AdStandIns::~AdStandIns() {
    // The handler's lambda captures this, so it goes before any member that tick uses.
    tickHandler_.reset();
    thread_.reset();  // joins: no call runs after this
}

void AdStandIns::configure(AdStandInConfig config) {
    config_ = std::move(config);
    // Restarts the sequence of draws. Loads already waiting keep the outcome and due time they
    // were given.
    random_.seed(config_.seed);
}

// Returns an index, not a reference, because adding a network may move the entries. A new name
// starts with all counts at 0.
std::size_t AdStandIns::countsOf(const std::string& network) {
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        if (counts_[i].network == network) return i;
    }
    counts_.push_back({network});
    return counts_.size() - 1;
}

AdStandIns::LoadId AdStandIns::startLoad(const std::string& network, const std::string& adUnitId,
                                         LoadDone done) {
    const AdNetworkProfile& profile = config_.profiles.of(network);
    PendingLoad load{nextLoad_++,
                     runtime_.time().unscaledTime() + profile.loadSeconds,
                     countsOf(network),
                     false,
                     {},
                     std::move(done)};
    // Drawn even when the answer is known, so going offline does not shift later draws.
    const float draw = random_.value();
    // With a fill of 0.25 a draw of 0.1 fills and 0.6 does not. A fill of 1 is tested apart, so it
    // holds whatever the draw.
    const bool drawFilled = profile.fill >= 1.0f || draw < profile.fill;
    // Being offline outranks a missing ad unit id, and both outrank the draw. The connection is
    // checked only here, so losing it before the load is due changes nothing.
    if (!runtime_.service<Connectivity>().internetReachable()) {
        load.error = kOfflineError;
    } else if (adUnitId.empty()) {
        load.error = kNoAdUnitError;
    } else if (drawFilled) {
        load.filled = true;
    } else {
        load.error = profile.failure;
    }
    ++counts_[load.network].loads;
    LoadId id = load.id;
    loads_.push_back(std::move(load));
    return id;
}

// A waiting load is simply removed and counts as neither filled nor failed. One in firing_ only
// loses its callback, since tick may be walking that list by index.
void AdStandIns::cancelLoad(LoadId id) {
    auto match = [id](const PendingLoad& l) { return l.id == id; };
    std::erase_if(loads_, match);
    for (PendingLoad& l : firing_) {
        if (match(l)) l.done = nullptr;
    }
}

void AdStandIns::callBack(std::function<void()> call) {
    if (!thread_) thread_ = std::make_unique<AdCallbackThread>();
    thread_->post(std::move(call));
    if (config_.flushCallbacks) thread_->flush();
}

void AdStandIns::tick() {
    const float now = runtime_.time().unscaledTime();
    // Loads started by a `done` wait for a later frame, even with no load time.
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (it->due <= now) {
            // Due loads leave loads_ before any callback runs, so a callback can add to loads_
            // without upsetting this loop's iterator.
            firing_.push_back(std::move(*it));
            it = loads_.erase(it);
        } else {
            ++it;
        }
    }
    for (std::size_t i = 0; i < firing_.size(); ++i) {
        ++(firing_[i].filled ? counts_[firing_[i].network].filled
                             : counts_[firing_[i].network].failed);
        // Moved out first: a `done` may start or cancel loads.
        LoadDone done = std::move(firing_[i].done);
        if (done) done(firing_[i].filled, firing_[i].error);
    }
    firing_.clear();
    screen_.tick();
}

}  // namespace dw
