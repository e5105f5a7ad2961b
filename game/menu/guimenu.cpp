/*
 * Runs the main menu as button messages that switch panels, plus a per-frame update that copies
 * the stored score and watches for Escape. Browsing goes through textures, which sets the index
 * and price that Buy later works with; ownership, the chosen character and the score pass through
 * the settings service. When the score falls short, Buy opens the video offer, watch asks the ad
 * layer for a video, and the completion event leads back to ShowRewardedAd, which adds score.
 * Quitting passes from the rate prompt to the quit prompt, with the main buttons disabled on the
 * way.
 */
#include "game/menu/guimenu.h"

#include "engine/audio/AudioListener.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/LinkOpener.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsSequence.h"
#include "game/common/EventManagerSingleton.h"
#include "game/common/SaturatingAdd.h"
#include "game/common/SettingKeys.h"

DW_COMPONENT(guimenu) {
    c.field("Mainmenu", &guimenu::Mainmenu)
        .field("quitMenu", &guimenu::quitMenu)
        .field("buybtn", &guimenu::buybtn)
        .field("play", &guimenu::play)
        .field("more", &guimenu::more)
        .field("rate", &guimenu::rate)
        .field("volumeBtn", &guimenu::volumeBtn)
        .field("exit", &guimenu::exit)
        .field("rateUs", &guimenu::rateUs)
        .field("Playertexture", &guimenu::Playertexture)
        .field("Player", &guimenu::Player)
        .field("prices", &guimenu::prices)
        .field("price", &guimenu::price)
        .field("playerprices", &guimenu::playerprices)
        .field("index", &guimenu::index)
        .field("watchVideo", &guimenu::watchVideo)
        .field("scorecount", &guimenu::scorecount)
        .field("gameLink", &guimenu::gameLink)
        .field("makerLink", &guimenu::makerLink)
        .message("PlayGame", &guimenu::PlayGame)
        .message("textures", &guimenu::textures)
        .message("Buy", &guimenu::Buy)
        .message("watch", &guimenu::watch)
        .message("Nowatch", &guimenu::Nowatch)
        .message("triggerAudio", &guimenu::triggerAudio)
        .message("ExitGame", &guimenu::ExitGame)
        .message("NoPress", &guimenu::NoPress)
        .message("YesPress", &guimenu::YesPress)
        .message("rateWindow", &guimenu::rateWindow)
        .message("rateNow", &guimenu::rateNow)
        .message("More", &guimenu::More)
        .message("moreApps", &guimenu::moreApps)
        .message("noRate", &guimenu::noRate)
        .message("ok", &guimenu::ok)
        .message("askToRate", &guimenu::askToRate);
    // ShowRewardedAd answers the ad layer's rewarded-completion event only, never a button.
}

namespace {

constexpr int kLoadingScene = 1;

void setShown(const dw::Ref<dw::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

dw::Settings& settingsOf(dw::Runtime& runtime) {
    return runtime.service<dw::Settings>();
}

}  // namespace

void guimenu::start() {
    // A mission left paused or won leaves the time scale at 0.
    runtime().time().setTimeScale(1.0f);
    setShown(quitMenu, false);
    setShown(rateUs, false);
    setShown(buybtn, false);
    // Invoked last, so listeners run when the time scale is back at 1 and the prompts are already
    // hidden.
    EventManagerSingleton::OnMainMenuStart.invoke();
}

void guimenu::update() {
    scorecount = settingsOf(runtime()).getInt(settingkeys::kTotalscore);
    // askToRate hides Mainmenu, so a second Escape fails the activeSelf test and does not restart
    // the prompt while it is open.
    if (Mainmenu && Mainmenu->activeSelf() &&
        runtime().service<dw::Input>().getKeyDown(dw::KeyCode::Escape)) {
        askToRate();
    }
}

void guimenu::onEnable() {
    // The listener captures this, so the returned token is kept: onDisable needs it to remove
    // exactly this listener.
    rewardSubscription_ =
        AdsSequence::onRewardedVideoAdCompletedEvent.addListener([this] { ShowRewardedAd(); });
}

void guimenu::onDisable() {
    AdsSequence::onRewardedVideoAdCompletedEvent.removeListener(rewardSubscription_);
    rewardSubscription_ = 0;
}

void guimenu::PlayGame() {
    runtime().loadScene(kLoadingScene);
    // The load takes effect at the end of the frame: the ad is asked for over the menu.
    if (AdsSequence* ads = AdsSequence::instance.get()) ads->ShowInterstitialAds(kPlayAd);
}

// --- [SECTION] Characters ----------------------------------------------------------------------

void guimenu::textures(int i) {
    dw::Settings& settings = settingsOf(runtime());
    index = i;
    // Position 0 is free and needs no ownership entry, so it is made playable and returns before
    // the price and ownership steps.
    if (i == 0) {
        settings.setInt(settingkeys::kSetTexture, 0);
        setPlayable(true);
        setShown(buybtn, false);
        setPriceShown(false);
        showCharacter(0);
        return;
    }
    // Buy charges whatever price holds, so it is set here while browsing: i = 2 makes it 5000.
    if (i >= 1 && i <= 3) price = kPrices[i];  // other positions keep the last price

    showCharacter(i);
    if (prices)
        prices->text = i >= 0 && i < static_cast<int>(playerprices.size()) ? playerprices[i] : "";

    if (owned(i)) {
        setPriceShown(false);
        setPlayable(true);
    } else {
        // A locked character is recorded as selected, but play waits for an owned one.
        setPlayable(false);
        setPriceShown(true);
        setShown(buybtn, true);
    }
    settings.setInt(settingkeys::kSetTexture, i);
}

// Three outcomes: an owned character is simply selected, a score below price opens the video offer
// in place of the main panel, and otherwise the character is sold. The comparison is strict, so a
// score of exactly 3000 buys at 3000 and leaves 0.
void guimenu::Buy() {
    dw::Settings& settings = settingsOf(runtime());
    std::string key = textureKey(index);
    if (key.empty()) {
        dw::Log::warning("Main menu: character {} has no texture and cannot be bought", index);
        return;
    }
    if (owned(index)) {
        setPriceShown(false);
        setPlayable(true);
        settings.setInt(settingkeys::kSetTexture, index);
        setShown(Mainmenu, true);
    } else if (scorecount < price) {
        setPlayable(false);
        setPriceShown(true);
        setShown(watchVideo, true);
        setShown(Mainmenu, false);
        if (prices && index >= 0 && index < static_cast<int>(playerprices.size()))
            prices->text = playerprices[index];
    } else {
        setPriceShown(false);
        setPlayable(true);
        settings.setInt(key, 1);
        settings.setInt(settingkeys::kSetTexture, index);
        setShown(Mainmenu, true);
        settings.setInt(settingkeys::kTotalscore, scorecount - price);
    }
}

// --- [SECTION] Video offer ---------------------------------------------------------------------

void guimenu::watch() {
    if (AdsSequence* ads = AdsSequence::instance.get()) ads->ShowRewardedAds(kVideoOfferAd);
    setShown(watchVideo, false);
    // The main panel is back at once: a video that shows covers it until the player closes the
    // video, and without one the player is not left on an empty screen.
    setShown(Mainmenu, true);
}

void guimenu::Nowatch() {
    setShown(Mainmenu, true);
    setShown(watchVideo, false);
}

// Adds to the score copied by update, with saturatingAdd keeping the sum from overflowing. A copy
// of 2800 becomes 3100, enough for the character at 3000.
void guimenu::ShowRewardedAd() {
    settingsOf(runtime()).setInt(settingkeys::kTotalscore,
                                 progress::saturatingAdd(scorecount, kVideoReward));
}

// --- [SECTION] Sound, quitting, store pages ----------------------------------------------------

void guimenu::triggerAudio() {
    // A volume above zero counts as on. From 0.4 a press gives 0 and the sprite "off"; the next
    // gives 1 and "on", not 0.4, because the earlier level is not kept.
    bool on = dw::AudioListener::volume() <= 0.0f;
    dw::AudioListener::setVolume(on ? 1.0f : 0.0f);
    if (!volumeBtn) return;
    if (auto* image = volumeBtn->getComponent<dw::Image>())
        image->sprite = dw::Resources::get<dw::Sprite>(on ? "on" : "off");
}

void guimenu::ExitGame() {
    setShown(Mainmenu, false);
    setShown(quitMenu, true);
    setMainButtonsEnabled(false);
}

void guimenu::NoPress() {
    setShown(quitMenu, false);
    setShown(Mainmenu, true);
    setMainButtonsEnabled(true);
}

void guimenu::YesPress() {
    runtime().quit();
}

void guimenu::rateWindow() {
    dw::LinkOpener::openLink(gameLink);
}

void guimenu::rateNow() {
    dw::LinkOpener::openLink(gameLink);
}

void guimenu::More() {
    dw::LinkOpener::openLink(makerLink);
}

void guimenu::moreApps() {}

// Declining to rate leads on to the quit prompt. The main buttons stay disabled, as askToRate left
// them, until NoPress brings the menu back.
void guimenu::noRate() {
    setShown(Mainmenu, false);
    setShown(rateUs, false);
    setShown(quitMenu, true);
}

void guimenu::ok() {
    setMainButtonsEnabled(true);
}

void guimenu::askToRate() {
    setShown(Mainmenu, false);
    setShown(rateUs, true);
    setMainButtonsEnabled(false);
}

// --- [SECTION] Helpers -------------------------------------------------------------------------

std::shared_ptr<dw::Texture2D> guimenu::textureAt(int i) const {
    return i >= 0 && i < static_cast<int>(Playertexture.size()) ? Playertexture[i] : nullptr;
}

// The key comes from the texture's text, so changing that text detaches purchases already stored,
// and two positions with the same text share one ownership.
std::string guimenu::textureKey(int i) const {
    auto texture = textureAt(i);
    return texture ? texture->toString() : std::string();
}

bool guimenu::owned(int i) const {
    std::string key = textureKey(i);
    return !key.empty() && settingsOf(runtime()).getInt(key) == 1;
}

// Without a texture the preview keeps the previous character instead of going blank.
void guimenu::showCharacter(int i) {
    auto texture = textureAt(i);
    if (Player && texture) Player->material().mainTexture = texture;
}

void guimenu::setPriceShown(bool shown) {
    if (prices) prices->object().setActive(shown);
}

// Uses interactable, apart from the setEnabled switch in setMainButtonsEnabled, so closing a
// prompt does not by itself unlock play for a locked character.
void guimenu::setPlayable(bool playable) {
    if (play) play->interactable = playable;
}

void guimenu::setMainButtonsEnabled(bool enabled) {
    // Iterates over addresses so the references are not copied; b points to a member, and the
    // reference it holds may still be null.
    for (const auto* b : {&play, &rate, &more, &exit, &volumeBtn}) {
        if (*b) (*b)->setEnabled(enabled);
    }
}
