/*
 * Runs the character store as a position stepped by two buttons, where each step passes through
 * arriveAt to change the clip, texture and buttons shown. update copies the score and ownership
 * values from settings every frame; arriveAt and buy decide on those copies and write results back
 * to settings. buy either sells the current position or swaps the rest of the store for the video
 * offer, which watch and Nowatch both close.
 */
#include "game/menu/inappurchase.h"

#include "engine/animation/Animation.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/common/SettingKeys.h"

DW_COMPONENT(inappurchase) {
    c.field("buyy", &inappurchase::buyy)
        .field("play", &inappurchase::play)
        .field("tigerAnim", &inappurchase::tigerAnim)
        .field("tiger", &inappurchase::tiger)
        .field("tigertexture", &inappurchase::tigertexture)
        .field("other", &inappurchase::other)
        .field("watchVideo", &inappurchase::watchVideo)
        .field("scoretxt", &inappurchase::scoretxt)
        .field("Tigerprice", &inappurchase::Tigerprice)
        .field("textureNo", &inappurchase::textureNo)
        .field("purchasedcar0", &inappurchase::purchasedcar0)
        .field("purchasedcar1", &inappurchase::purchasedcar1)
        .field("scorecount", &inappurchase::scorecount)
        .message("textures", &inappurchase::textures)
        .message("Bcktextures", &inappurchase::Bcktextures)
        .message("buy", &inappurchase::buy)
        .message("watch", &inappurchase::watch)
        .message("Nowatch", &inappurchase::Nowatch)
        .message("ShowRewardedAd", &inappurchase::ShowRewardedAd)
        .message("playscene", &inappurchase::playscene);
}

namespace {

constexpr int kMissionScene = 2;
constexpr const char* kMoveClip = "move";
constexpr const char* kIdleClip = "idle_02";

void setShown(const dw::Ref<dw::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void setShown(const dw::Ref<dw::Text>& text, bool shown) {
    if (text) text->object().setActive(shown);
}

// Indexes kPrices directly, so position must be 0 to 3; position 2 gives "$:5000".
std::string priceLabel(int position) {
    return "$:" + std::to_string(inappurchase::kPrices[position]);
}

}  // namespace

void inappurchase::start() {
    setShown(buyy, false);
    setShown(play, true);
    // Fills the score and ownership copies that arriveAt and buy decide on.
    refresh();
    showTexture(0);
    setShown(Tigerprice, false);
    playClip(kMoveClip);
}

void inappurchase::update() {
    refresh();
}

void inappurchase::refresh() {
    const dw::Settings& settings = runtime().service<dw::Settings>();
    scorecount = settings.getInt(settingkeys::kTotalscore);
    if (scoretxt) scoretxt->text = std::to_string(scorecount);
    purchasedcar0 = settings.getInt(settingkeys::kCar0);
    purchasedcar1 = settings.getInt(settingkeys::kCar1);
}

// --- [SECTION] Browsing ------------------------------------------------------------------------

void inappurchase::textures() {
    // From 0 or 1 a press steps forward, so the last step lands on 2 and further presses do
    // nothing.
    if (textureNo > 1) return;
    ++textureNo;
    arriveAt(textureNo);
}

void inappurchase::Bcktextures() {
    // The lower limit: at 0 a press does nothing, so arriveAt is not run again.
    if (textureNo <= 0) return;
    --textureNo;
    arriveAt(textureNo);
}

// Ownership numbers run one behind positions: purchasedcar0 is for position 1 and purchasedcar1
// for position 2. Position 0 has none and returns early.
void inappurchase::arriveAt(int position) {
    if (position == 0) {
        playClip(kMoveClip);
        showTexture(0);
        showOwned(0);  // the free character is always playable
        return;
    }
    if (position != 1 && position != 2) return;
    playClip(position == 1 ? kIdleClip : kMoveClip);
    showTexture(position);
    // A stored value other than 0 or 1 leaves the buttons as they are.
    int owned = position == 1 ? purchasedcar0 : purchasedcar1;
    if (owned == 1) {
        showOwned(position);
    } else if (owned == 0) {
        showLocked(position);
    }
}

// Arriving at an owned character already records it as the choice, so stepping from an owned 1 to
// a locked 2 leaves 1 stored.
void inappurchase::showOwned(int position) {
    setShown(Tigerprice, false);
    setShown(buyy, false);
    setShown(play, true);
    runtime().service<dw::Settings>().setInt(settingkeys::kSetTexture, position);
}

void inappurchase::showLocked(int position) {
    // The locked character is not recorded as the choice.
    setShown(play, false);
    setShown(Tigerprice, true);
    setShown(buyy, true);
    if (Tigerprice) Tigerprice->text = priceLabel(position);
}

// --- [SECTION] Buying --------------------------------------------------------------------------

void inappurchase::buy() {
    dw::Settings& settings = runtime().service<dw::Settings>();
    const int position = textureNo;
    // The range test comes first because it guards the index into kPrices and kOwnershipKeys. At
    // position 2 a score of 5200 passes against 5000 and leaves 200; 4900 falls through to the
    // video offer.
    if (position >= 1 && position <= 3 && scorecount >= kPrices[position]) {
        static constexpr const char* kOwnershipKeys[] = {nullptr, settingkeys::kCar0,
                                                         settingkeys::kCar1, settingkeys::kCar2};
        setShown(buyy, false);
        // Position 3 is sold only when the scene starts the store there; it leaves play and
        // the price label as they are.
        if (position != 3) {
            setShown(Tigerprice, false);
            setShown(play, true);
        }
        // Settings take the choice, the reduced score and the ownership mark; the copies in this
        // component follow at the next refresh.
        settings.setInt(settingkeys::kSetTexture, position);
        settings.setInt(settingkeys::kTotalscore, scorecount - kPrices[position]);
        settings.setInt(kOwnershipKeys[position], 1);
        return;
    }
    // The rest of the store stays hidden until watch or Nowatch runs, since both show it again and
    // close the offer.
    setOtherShown(false);
    setShown(watchVideo, true);
}

// --- [SECTION] Video offer and play ------------------------------------------------------------

void inappurchase::watch() {
    setOtherShown(true);
    setShown(watchVideo, false);
}

void inappurchase::Nowatch() {
    setOtherShown(true);
    setShown(watchVideo, false);
}

void inappurchase::ShowRewardedAd() {}

void inappurchase::playscene() {
    runtime().loadScene(kMissionScene);
}

// --- [SECTION] Helpers -------------------------------------------------------------------------

void inappurchase::showTexture(int position) {
    // A missing model, an out-of-range position or an empty texture entry leaves the preview as it
    // was.
    if (!tiger || position < 0 || position >= static_cast<int>(tigertexture.size())) return;
    if (const auto& texture = tigertexture[static_cast<std::size_t>(position)])
        tiger->material().mainTexture = texture;
}

void inappurchase::playClip(const char* clip) {
    if (tigerAnim) tigerAnim->play(clip);
}

void inappurchase::setOtherShown(bool shown) {
    for (const auto& o : other) setShown(o, shown);
}
