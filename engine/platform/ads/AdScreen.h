#pragma once
// AdScreen: what the stand-in ad networks put on screen, over everything the game draws.
//
// - A full-screen card per shown interstitial or rewarded video, clearly labelled as a test ad
//   with the network's name. An interstitial's "AdCloseButton" appears after 2 s; a rewarded
//   video runs a 5 s countdown with a progress bar and counts as watched only when it ran to
//   the end (its "AdCloseButton" skips it before that and closes it after).
// - Banner strips where the network was asked to put them.
//
// While a card shows, the game under it is held: no game time passes, whatever its time scale,
// it is silent, it reads no keys, buttons or axes, and fingers reach only the card. Closing the
// card lets it go on as it was. Card times count on the unscaled clock. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dw {

class Button;
class RectTransform;
class Runtime;
class SceneObject;
class Text;

class AdScreen {
public:
    static constexpr float kInterstitialCloseAfter = 2.0f;
    static constexpr float kRewardedSeconds = 5.0f;
    /// Above every canvas of the game.
    static constexpr int kSortOrder = 30000;

    enum class Format { Interstitial, Rewarded };

    /// What the card tells the network that showed it.
    struct CardEvents {
        std::function<void()> opened;
        /// A rewarded video ran to the end (before it is closed).
        std::function<void()> rewarded;
        std::function<void(bool watchedToEnd)> closed;
    };

    /// A banner's rect in canvas units (the pixels of the 1280 x 720 reference screen) from the
    /// top-left, or docked across the top edge with the given height.
    struct BannerSpec {
        Vec2 position{0.0f};
        Vec2 size{320.0f, 50.0f};
        bool dockedTop = false;
    };

    /// What appeared, for the automation report.
    struct CardRecord {
        std::string network;
        Format format = Format::Interstitial;
        bool closed = false;
        bool watchedToEnd = false;
    };
    struct BannerRecord {
        std::string network;
        BannerSpec spec;
        /// On screen now (not hidden, not destroyed).
        bool shown = false;
        bool destroyed = false;
    };

    explicit AdScreen(Runtime& runtime);
    ~AdScreen();
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    /// Shows a card and holds the game; false (nothing shown) while another card shows.
    bool openCard(Format format, const std::string& network, CardEvents events);
    [[nodiscard]] bool cardShowing() const noexcept { return card_.showing; }
    /// Closes the card as its close button does (nothing when none shows).
    void closeCard();

    /// Puts up a banner strip; returns its id.
    int addBanner(const std::string& network, BannerSpec spec);
    void setBannerShown(int id, bool shown);
    void removeBanner(int id);

    /// Moves the card's countdowns on (the stand-ins call it every frame).
    void tick();

    [[nodiscard]] const std::vector<CardRecord>& cards() const noexcept { return cardRecords_; }
    [[nodiscard]] const std::vector<BannerRecord>& banners() const noexcept {
        return bannerRecords_;
    }

private:
    struct Card {
        bool showing = false;
        Format format = Format::Interstitial;
        float openedAt = 0.0f;
        bool watchedToEnd = false;
        CardEvents events;
        std::size_t record = 0;
        Ref<SceneObject> root;
        Ref<SceneObject> closeButton;
        Ref<Text> closeLabel;
        Ref<Text> countdown;
        Ref<RectTransform> progress;
    };
    struct Banner {
        int id;
        std::size_t record;
        Ref<SceneObject> object;
    };

    SceneObject& layer();
    void buildCard(const std::string& network);
    void hold(bool held);
    Banner* findBanner(int id);

    Runtime& runtime_;
    Ref<SceneObject> layer_;
    Card card_;
    std::vector<Banner> banners_;
    int nextBannerId_ = 1;
    std::vector<CardRecord> cardRecords_;
    std::vector<BannerRecord> bannerRecords_;
};

}  // namespace dw
