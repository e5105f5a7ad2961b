#pragma once
// AdStandIns: the machinery behind the stand-in ad networks of the desktop build, where no ad
// network can be reached and the phone SDKs cannot run. It behaves as the real networks do
// from the game's side:
//   - a load takes the network's load time (on the unscaled game clock) and then fills or
//     fails, by the network's fill rate and with its failure text (AdNetworkProfile); every
//     load fails while the game is offline (Connectivity) and for an empty ad unit id;
//   - listeners are called on the SDK thread (AdCallbackThread), never on the main thread;
//   - shown ads and banners appear on the AdScreen, labelled as test ads.
// A headless run waits for each SDK-thread call before it goes on (flushCallbacks), so under
// the same --seed the same ads fill and fail in the same frames on every run.
//
// The report gains an "ad_networks" section: loads per network and what the screen showed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/PhaseHandle.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/platform/ads/AdNetworkProfile.h"
#include "engine/platform/ads/AdScreen.h"

namespace dw {

class AdCallbackThread;
class Runtime;

struct AdStandInConfig {
    AdNetworkProfiles profiles;
    /// Seeds the draws that decide which loads fill.
    std::uint64_t seed = 1;
    /// Wait for every SDK-thread call to finish before going on (headless runs).
    bool flushCallbacks = false;
};

class AdStandIns final : public Service {
public:
    using LoadId = std::uint64_t;
    using LoadDone = std::function<void(bool filled, const std::string& error)>;

    /// Load counts of one network, for the report.
    struct NetworkCounts {
        std::string network;
        int loads = 0;
        int filled = 0;
        int failed = 0;
    };

    explicit AdStandIns(Runtime& runtime);
    ~AdStandIns() override;
    AdStandIns(const AdStandIns&) = delete;
    AdStandIns& operator=(const AdStandIns&) = delete;

    void configure(AdStandInConfig config);

    /// Starts a load of one of `network`'s ads. Its outcome is drawn now; `done` runs on the
    /// main thread once the network's load time has passed.
    LoadId startLoad(const std::string& network, const std::string& adUnitId, LoadDone done);
    /// A cancelled load never calls its `done`.
    void cancelLoad(LoadId id);

    /// Runs `call` on the SDK thread.
    void callBack(std::function<void()> call);

    [[nodiscard]] AdScreen& screen() noexcept { return screen_; }
    [[nodiscard]] Runtime& runtime() noexcept { return runtime_; }
    [[nodiscard]] const std::vector<NetworkCounts>& counts() const noexcept { return counts_; }

private:
    struct PendingLoad {
        LoadId id;
        float due;
        std::size_t network;  // into counts_
        bool filled;
        std::string error;
        LoadDone done;
    };

    void tick();
    std::size_t countsOf(const std::string& network);

    Runtime& runtime_;
    AdStandInConfig config_;
    Random random_;
    std::vector<PendingLoad> loads_;
    std::vector<PendingLoad> firing_;  // due this frame, being answered
    LoadId nextLoad_ = 1;
    std::vector<NetworkCounts> counts_;
    std::unique_ptr<AdCallbackThread> thread_;  // started on the first call
    AdScreen screen_;
    // Input phase (phase::kAdNetworks): before the main-thread queue is drained, so what a
    // load's listener hands over is seen in the same frame.
    PhaseHandle tickHandler_;
};

}  // namespace dw
