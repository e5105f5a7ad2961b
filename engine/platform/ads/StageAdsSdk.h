#pragma once
// StageAdsSdk: what the game calls of the Stage Ads service: initialisation, readiness per
// placement and show with a result. The service loads its placements by itself. Desktop builds run
// the stand-in (StandInStageAds); the phone build puts the real SDK behind the same class
// (docs/ads.md).
//
// Calls are made on the main thread; the result callback comes on the SDK's own thread.

#include <functional>
#include <string>
#include <string_view>

namespace dw {

/// How a shown ad ended (the service's own numbering).
enum class StageShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct StageShowOptions {
    std::function<void(StageShowResult)> resultCallback;
};

class StageAdsSdk {
public:
    /// The placement shown when none is named.
    static constexpr const char* kDefaultPlacement = "video";

    virtual ~StageAdsSdk() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    [[nodiscard]] virtual bool isReady(std::string_view placement = kDefaultPlacement) const = 0;
    /// Shows the placement when it is ready; the options' callback hears how it ended.
    virtual void show(std::string_view placement = kDefaultPlacement,
                      StageShowOptions options = {}) = 0;
};

}  // namespace dw
