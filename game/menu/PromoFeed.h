#pragma once
// PromoFeed: fetches the list of promotions when the main menu starts and hands it to the
// cross-promotion panel. The feed is a small JSON document at `feedLink` (a scene value, which
// `deepwake --promo-feed URL` replaces):
//
//   {"promotions": [{"store": "market://details?id=...", "image": "https://.../alpha.png"}, ...]}
//
// Unknown keys are ignored, so the feed can grow. Anything else is refused whole with one log
// line: text that is not JSON, a member of the wrong type, a link that is empty or too long, more
// promotions than the panel takes. The feed is read on the download's worker thread.
//
// Once the panel's images are in, the feed shows a promotion (`showWhenReady`): the main menu
// shows one when it starts. An ad banner that owns that moment turns `showWhenReady` off in the
// scene and calls `Promo_Image::showPopUp` itself.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Promo_Image;

class PromoFeed : public dw::Component {
public:
    /// The promotions of one feed, as Promo_Image::PromoLinks takes them.
    struct Promotions {
        std::vector<std::string> storeIds;
        std::vector<std::string> imgLinks;
    };
    /// Longest link a feed may give.
    static constexpr std::size_t kMaxLinkBytes = 2048;

    /// The maker's feed; empty for none.
    std::string feedLink;
    /// The panel that takes the promotions.
    dw::Ref<Promo_Image> panel;
    /// Show a promotion once the panel's downloads are done.
    bool showWhenReady = true;
    /// Limits of the feed's download.
    int feedMaxBytes = 1024 * 1024;
    float connectTimeoutSeconds = 10.0f;
    float feedTimeoutSeconds = 15.0f;

    void start() override;

    /// The promotions of a feed document, or nullopt with the reason in `error`.
    [[nodiscard]] static std::optional<Promotions> parse(std::string_view text, std::string& error);
    /// The feed's link for this run: the command line's, else the scene's.
    [[nodiscard]] std::string link() const;

private:
    dw::Routine fetch(std::string link);
};
