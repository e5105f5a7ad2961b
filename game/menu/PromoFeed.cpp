/*
 * Downloads the promotion list, checks it and passes it to the panel. start launches the fetch
 * routine unless the link is empty; the transfer's hook runs parse on the body, and the routine
 * then hands over the two lists, waits for the panel's images and asks it to show one. A failure
 * at any stage before the hand-over leaves the panel's list as it was.
 */
#include "game/menu/PromoFeed.h"

#include <chrono>
#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/WebRequest.h"
#include "game/menu/PromoFeedOverride.h"
#include "game/menu/Promo_Image.h"

DW_COMPONENT(PromoFeed) {
    c.field("feedLink", &PromoFeed::feedLink)
        .field("panel", &PromoFeed::panel)
        .field("showWhenReady", &PromoFeed::showWhenReady)
        .field("feedMaxBytes", &PromoFeed::feedMaxBytes)
        .field("connectTimeoutSeconds", &PromoFeed::connectTimeoutSeconds)
        .field("feedTimeoutSeconds", &PromoFeed::feedTimeoutSeconds);
}

namespace {

std::chrono::milliseconds millisecondsOf(float seconds) {
    // Fractions of a millisecond are cut off: 0.0025 seconds becomes 2 ms.
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0f));
}

// One link of an entry; false with the reason when it is missing or not a usable string.
bool readLink(const nlohmann::json& entry, const char* key, std::size_t index, std::string& out,
              std::string& error) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) {
        error = "promotion " + std::to_string(index) + " has no \"" + key + "\" text";
        return false;
    }
    out = it->get<std::string>();
    if (out.empty() || out.size() > PromoFeed::kMaxLinkBytes) {
        error = "promotion " + std::to_string(index) + ": \"" + key +
                "\" is empty or longer than " + std::to_string(PromoFeed::kMaxLinkBytes) + " bytes";
        return false;
    }
    return true;
}

}  // namespace

void PromoFeed::start() {
    std::string feed = link();
    if (feed.empty()) return;
    startRoutine(fetch(std::move(feed)), "feed");
}

std::string PromoFeed::link() const {
    // An installed override wins even when its link is empty, which is how the feed is switched
    // off for a run.
    if (const auto* override = runtime().findService<PromoFeedOverride>()) return override->link;
    return feedLink;
}

// Collects into a local result that is returned after the last entry passes, so one bad entry
// discards the good ones before it. An empty list is valid and gives two empty vectors. Being
// static, it touches no component state and can run in the download hook.
std::optional<PromoFeed::Promotions> PromoFeed::parse(std::string_view text, std::string& error) {
    std::optional<nlohmann::json> doc = dw::JsonText::parse(text, error);
    if (!doc) return std::nullopt;
    if (!doc->is_object()) {
        error = "the feed is not a JSON object";
        return std::nullopt;
    }
    auto list = doc->find("promotions");
    if (list == doc->end() || !list->is_array()) {
        error = "the feed has no \"promotions\" list";
        return std::nullopt;
    }
    // Checked before any entry is read; PromoLinks refuses lists above the same limit.
    if (list->size() > Promo_Image::kMaxPromotions) {
        error = std::to_string(list->size()) + " promotions, at most " +
                std::to_string(Promo_Image::kMaxPromotions);
        return std::nullopt;
    }
    Promotions out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        if (!entry.is_object()) {
            error = "promotion " + std::to_string(i) + " is not an object";
            return std::nullopt;
        }
        std::string store;
        std::string image;
        if (!readLink(entry, "store", i, store, error) ||
            !readLink(entry, "image", i, image, error))
            return std::nullopt;
        // Both links are appended together after both were read, so the lists stay equal in
        // length, as PromoLinks requires.
        out.storeIds.push_back(std::move(store));
        out.imgLinks.push_back(std::move(image));
    }
    return out;
}

// Takes the link by value: the coroutine frame then owns the text across suspensions, while a
// reference could dangle.
dw::Routine PromoFeed::fetch(std::string feed) {
    // Shared between this routine and the transfer hook, so the hook has somewhere valid to write
    // even if the routine is dropped first.
    auto promotions = std::make_shared<Promotions>();
    dw::WebRequestOptions options;
    options.connectTimeout = millisecondsOf(connectTimeoutSeconds);
    options.totalTimeout = millisecondsOf(feedTimeoutSeconds);
    // A negative limit would wrap to a huge size_t, so it becomes 0.
    options.maxBodyBytes = static_cast<std::size_t>(feedMaxBytes > 0 ? feedMaxBytes : 0);
    options.afterTransfer = [promotions](dw::WebResponse& response) {
        std::string_view text(reinterpret_cast<const char*>(response.body.data()),
                              response.body.size());
        std::string error;
        if (std::optional<Promotions> parsed = parse(text, error)) {
            *promotions = std::move(*parsed);
        } else {
            // Parse errors travel in the response's own error field, the text that the warning
            // below prints.
            response.error = "malformed feed: " + error;
        }
    };
    dw::WebResponse response = co_await dw::webGet(runtime(), std::move(feed), options);
    if (!response.ok()) {
        dw::Log::warning("Promotion feed not loaded: {}", dw::printable(response.error));
        co_return;
    }
    if (!panel) co_return;
    panel->PromoLinks(promotions->storeIds, promotions->imgLinks);
    if (!showWhenReady) co_return;
    while (panel && panel->downloading()) co_await dw::nextFrame();
    // The panel is tested again after the wait, since it may have gone during the frames in
    // between.
    if (panel) panel->showPopUp();
}
