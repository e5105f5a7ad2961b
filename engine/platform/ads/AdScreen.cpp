/*
 * Builds test-ad cards and banner strips as ordinary UI objects under one shared canvas. A card
 * goes through openCard, which builds it, holds the game and reports opened; tick, which works out
 * countdown and reward from the time since opening; and closeCard, which lets the game go and
 * reports closed. Live state sits in card_ and banners_, while the two record lists only ever
 * grow, so the indices that live entries keep into them stay valid. Refs to scene objects are
 * tested before use, so a card whose objects are gone can still be closed and the game released.
 */
#include "engine/platform/ads/AdScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace dw {
namespace {

const Vec4 kBackdrop{0.03f, 0.05f, 0.09f, 0.97f};
const Vec4 kPanel{0.95f, 0.95f, 0.92f, 1.0f};
const Vec4 kBadge{1.0f, 0.78f, 0.1f, 1.0f};
const Vec4 kInk{0.08f, 0.09f, 0.11f, 1.0f};
const Vec4 kMuted{0.35f, 0.37f, 0.4f, 1.0f};
const Vec4 kBarBack{0.78f, 0.79f, 0.8f, 1.0f};
const Vec4 kBarFill{0.18f, 0.66f, 0.35f, 1.0f};
const Vec4 kCloseBack{0.14f, 0.16f, 0.2f, 1.0f};
const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 kArtwork{0.22f, 0.42f, 0.62f, 1.0f};

// A UI element at `pos` (canvas units) from the point of its parent picked by `anchor`.
SceneObject& element(Runtime& rt, const char* name, SceneObject& parent, Vec2 anchor, Vec2 pivot,
                     Vec2 pos, Vec2 size) {
    SceneObject& o = rt.createObject(name, &parent.transform());
    auto& r = o.addComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the plain size instead of an amount added to
    // the parent's. y runs downwards, so {0.5, 0} is the middle of the parent's top edge.
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

// Fingers pass through by default. Only the backdrop, the panel, the close button and banner
// strips ask to catch them.
Image& paint(SceneObject& o, Vec4 color, bool catchesFingers = false) {
    auto& image = o.addComponent<Image>();
    image.color = color;
    image.raycastTarget = catchesFingers;
    return image;
}

Text& write(SceneObject& o, std::string text, int fontSize, Vec4 color,
            TextAlignment alignment = TextAlignment::MiddleCenter) {
    auto& t = o.addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    // A label takes no fingers, so a tap on the word "Close" lands on the button's image behind
    // it.
    t.raycastTarget = false;
    return t;
}

SceneObject& badge(Runtime& rt, SceneObject& parent, Vec2 pos, Vec2 size, int fontSize) {
    SceneObject& b = element(rt, "Badge", parent, {0, 0}, {0, 0}, pos, size);
    paint(b, kBadge);
    SceneObject& label = element(rt, "Label", b, {0, 0}, {0, 0}, {0, 0}, size);
    write(label, "TEST AD", fontSize, kInk);
    return b;
}

// Rounds up, so 1.2 s left reads as 2 and 0 appears only once the time is up. Negative values
// count as 0.
int secondsLeft(float left) {
    return static_cast<int>(std::ceil(std::max(left, 0.0f)));
}

}  // namespace

AdScreen::AdScreen(Runtime& runtime) : runtime_(runtime) {}

AdScreen::~AdScreen() = default;

SceneObject& AdScreen::layer() {
    if (!layer_) {
        SceneObject& o = runtime_.createObject("AdScreen");
        Canvas& canvas = o.addComponent<Canvas>();
        canvas.sortOrder = kSortOrder;
        canvas.overGuiPass = true;  // the GUI pass's bars and labels stay under the card
        // Cards and banners all hang under this one object, so keeping it keeps them too.
        runtime_.keepAcrossLoads(o);
        layer_.reset(&o);
    }
    return *layer_;
}

// --- [SECTION] Full-screen cards ------------------------------------------------------------

bool AdScreen::openCard(Format format, const std::string& network, CardEvents events) {
    // One card at a time: a second would overwrite card_, and with it the refs and callbacks
    // needed to close the first.
    if (card_.showing) {
        Log::info("Ad stand-in: {} cannot show an ad while another one shows", network);
        return false;
    }
    card_ = Card{};
    card_.showing = true;
    card_.format = format;
    // Must be the unscaled clock: the hold below stops game time, and a countdown on that would
    // never end.
    card_.openedAt = runtime_.time().unscaledTime();
    card_.events = std::move(events);
    // Taken before the push, so it is the index of the record added next: with two earlier cards
    // it is 2.
    card_.record = cardRecords_.size();
    cardRecords_.push_back({network, format});
    buildCard(network);
    hold(true);
    // Sets the first texts and hides an interstitial's close button at once, instead of leaving
    // that to the next frame's tick.
    tick();
    // Comes last, when the card is complete, the game is held and cardShowing() is true.
    if (card_.events.opened) card_.events.opened();
    return true;
}

void AdScreen::buildCard(const std::string& network) {
    Runtime& rt = runtime_;
    const bool rewarded = card_.format == Format::Rewarded;
    SceneObject& root =
        rt.createObject(rewarded ? "AdRewardedVideo" : "AdInterstitial", &layer().transform());
    root.addComponent<RectTransform>().stretchToParent();
    paint(root, kBackdrop, true);  // the game under it gets no fingers
    // Everything else on the card is a descendant of this root, so closeCard has just one object
    // to destroy.
    card_.root.reset(&root);

    const Vec2 panelSize{840, 470};
    SceneObject& panel = element(rt, "Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, panelSize);
    paint(panel, kPanel, true);
    badge(rt, panel, {28, 28}, {150, 42}, 24);
    write(element(rt, "Format", panel, {0, 0}, {0, 0}, {196, 28}, {400, 42}),
          rewarded ? "Rewarded video" : "Interstitial", 24, kMuted, TextAlignment::MiddleLeft);
    write(element(rt, "Network", panel, {0.5f, 0}, {0.5f, 0}, {0, 110}, {780, 84}), network, 64,
          kInk);
    write(element(rt, "Body", panel, {0.5f, 0}, {0.5f, 0}, {0, 206}, {720, 90}),
          "A stand-in for " + network +
              ": no ad network can be reached from this build, so this card shows where the "
              "network's ad will.",
          22, kMuted);

    if (!rewarded) {
        // Where the advertiser's picture goes.
        SceneObject& art = element(rt, "Artwork", panel, {0.5f, 0}, {0.5f, 0}, {0, 306}, {720, 90});
        paint(art, kArtwork);
        write(element(rt, "Label", art, {0, 0}, {0, 0}, {0, 0}, {720, 90}),
              "The network's creative shows here", 24, kWhite);
    } else {
        SceneObject& bar =
            element(rt, "Progress", panel, {0.5f, 0}, {0.5f, 0}, {0, 322}, {640, 26});
        paint(bar, kBarBack);
        SceneObject& fill = rt.createObject("Fill", &bar.transform());
        auto& fillRect = fill.addComponent<RectTransform>();
        fillRect.stretchToParent();
        // Pulls the right edge onto the left one, so the bar starts empty. tick then raises
        // anchorMax.x to the progress: after 2.5 of 5 s it is 0.5, or 320 of the bar's 640 units.
        fillRect.anchorMax = {0.0f, 1.0f};
        paint(fill, kBarFill);
        card_.progress.reset(&fillRect);
    }
    // Sits below whatever the format put above it: the bar ends at 322 + 26 = 348, the artwork at
    // 306 + 90 = 396. tick fills in the text.
    card_.countdown.reset(&write(element(rt, "Countdown", panel, {0.5f, 0}, {0.5f, 0},
                                         {0, rewarded ? 366.0f : 406.0f}, {640, 44}),
                                 "", 26, kInk));

    // A rewarded card has this button from the start, and tick changes only its label. On an
    // interstitial tick keeps it hidden until the wait is over.
    SceneObject& close = element(rt, "AdCloseButton", panel, {1, 0}, {1, 0}, {-28, 28}, {150, 50});
    paint(close, kCloseBack, true);
    close.addComponent<Button>().onClick.addListener([this] { closeCard(); });
    card_.closeLabel.reset(&write(element(rt, "Label", close, {0, 0}, {0, 0}, {0, 0}, {150, 50}),
                                  "Close", 24, kWhite));
    card_.closeButton.reset(&close);
}

void AdScreen::tick() {
    if (!card_.showing) return;
    // Measured from the opening rather than added up per call, so uneven frames or extra ticks do
    // not shift the countdown.
    const float elapsed = runtime_.time().unscaledTime() - card_.openedAt;
    if (card_.format == Format::Interstitial) {
        // At 1.2 s the card cannot be closed yet and 0.8 s remain, shown as "Close in 1 s". From 2
        // s on the button is active and the text empty.
        const bool closable = elapsed >= kInterstitialCloseAfter;
        if (card_.closeButton) card_.closeButton->setActive(closable);
        if (card_.countdown)
            card_.countdown->text =
                closable
                    ? ""
                    : "Close in " + std::to_string(secondsLeft(kInterstitialCloseAfter - elapsed)) +
                          " s";
        return;
    }
    const float progress = std::clamp(elapsed / kRewardedSeconds, 0.0f, 1.0f);
    if (card_.progress) card_.progress->anchorMax.x = progress;
    // Progress stays at 1 on every later tick, so the flag is what keeps the reward to one call
    // per card.
    if (progress >= 1.0f && !card_.watchedToEnd) {
        card_.watchedToEnd = true;
        cardRecords_[card_.record].watchedToEnd = true;
        if (card_.events.rewarded) card_.events.rewarded();
    }
    if (card_.countdown)
        card_.countdown->text =
            card_.watchedToEnd
                ? "Reward earned"
                : "Reward in " + std::to_string(secondsLeft(kRewardedSeconds - elapsed)) + " s";
    if (card_.closeLabel) card_.closeLabel->text = card_.watchedToEnd ? "Close" : "Skip";
}

// The card is moved out and card_ reset before anything else happens, so a second call does
// nothing and the closed callback already finds no card showing.
void AdScreen::closeCard() {
    if (!card_.showing) return;
    Card card = std::move(card_);
    card_ = Card{};
    if (card.root) {
        // Hidden first, so the card leaves the screen without depending on when destroy() really
        // removes it.
        card.root->setActive(false);
        runtime_.destroy(*card.root);
    }
    cardRecords_[card.record].closed = true;
    // Released before the callback, so a card opened from inside it starts its own hold on a
    // running game.
    hold(false);
    // The flag is false for an interstitial and for a skipped video, since tick sets it only at a
    // rewarded video's end.
    if (card.events.closed) card.events.closed(card.watchedToEnd);
}

// Holds and releases must come in pairs. openCard and closeCard ensure this by testing
// card_.showing before they get here.
void AdScreen::hold(bool held) {
    AudioSystem& audio = runtime_.service<AudioSystem>();
    if (held) {
        runtime_.time().hold();
        audio.pause();
        runtime_.service<Input>().hold();
        // A finger on the game's controls comes up: the card covers them now.
        runtime_.service<EventSystem>().releaseAllFingers();
    } else {
        runtime_.time().release();
        audio.resume();
        runtime_.service<Input>().release();
    }
}

// --- [SECTION] Banners ------------------------------------------------------------------------

int AdScreen::addBanner(const std::string& network, BannerSpec spec) {
    Runtime& rt = runtime_;
    SceneObject& strip = rt.createObject("AdBanner", &layer().transform());
    auto& rect = strip.addComponent<RectTransform>();
    if (spec.dockedTop) {
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 0};
        rect.pivot = {0.5f, 0};
        rect.anchoredPosition = {0, 0};
        // The anchors already span the top edge, so a width of 0 means the full width. Only the
        // height is taken from the spec; its position and width are ignored.
        rect.sizeDelta = {0, spec.size.y};
    } else {
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        rect.anchoredPosition = spec.position;
        rect.sizeDelta = spec.size;
    }
    paint(strip, kPanel, true);
    // A tap on a real banner opens the advertiser's page; the stand-in has none to open.
    strip.addComponent<Button>().onClick.addListener([network] {
        Log::info("Ad stand-in: {} banner tapped (a test ad opens nothing)", network);
    });
    const float h = spec.size.y;
    badge(rt, strip, {6, 6}, {96, h - 12}, 16);
    SceneObject& label = rt.createObject("Label", &strip.transform());
    auto& labelRect = label.addComponent<RectTransform>();
    labelRect.stretchToParent();
    // Clears the badge, which ends at 6 + 96 = 102: the label gives up 108 units of width and
    // moves right by half of that, so in a 320 wide strip it covers 108 to 320.
    labelRect.anchoredPosition = {54, 0};
    labelRect.sizeDelta = {-108, 0};
    write(label, network + " banner", 18, kInk);

    // Ids are never used again, so a stale id finds no banner instead of someone else's.
    int id = nextBannerId_++;
    banners_.push_back({id, bannerRecords_.size(), Ref<SceneObject>(&strip)});
    bannerRecords_.push_back({network, spec, true, false});
    return id;
}

// The pointer is good only until banners_ next grows or shrinks.
AdScreen::Banner* AdScreen::findBanner(int id) {
    auto it = std::find_if(banners_.begin(), banners_.end(),
                           [id](const Banner& b) { return b.id == id; });
    return it == banners_.end() ? nullptr : &*it;
}

void AdScreen::setBannerShown(int id, bool shown) {
    Banner* b = findBanner(id);
    if (!b) return;
    if (b->object) b->object->setActive(shown);
    // The record follows the request even when the object itself is gone. Unknown ids were turned
    // away above.
    bannerRecords_[b->record].shown = shown;
}

void AdScreen::removeBanner(int id) {
    Banner* b = findBanner(id);
    if (!b) return;
    if (b->object) {
        b->object->setActive(false);
        runtime_.destroy(*b->object);
    }
    bannerRecords_[b->record].shown = false;
    bannerRecords_[b->record].destroyed = true;
    // Only the live entry goes; its record stays for the report, marked destroyed. This has to
    // come last, since b points into the vector being changed.
    banners_.erase(banners_.begin() + (b - banners_.data()));
}

}  // namespace dw
