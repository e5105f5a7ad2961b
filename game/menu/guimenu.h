#pragma once
// guimenu: the main menu (the first scene). From here the player starts play, browses the
// characters on a turning preview model, buys a locked one with the score earned in missions,
// is offered a video for score when short of it, switches the sound off and on, opens the
// store pages, and confirms quitting. The score lives in the stored "Totalscore"; ownership of
// a character is stored under its texture's text form ("skin_coral (Texture2D)").

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class Button;
class MeshRenderer;
class SceneObject;
class Text;
class Texture2D;
}  // namespace dw

class guimenu : public dw::Component {
public:
    /// Score price of character positions 1, 2 and 3; position 0 is free.
    static constexpr int kPrices[] = {0, 3000, 5000, 7000};
    /// Score granted for a video watched to the end.
    static constexpr int kVideoReward = 300;
    /// Ad-scene entries: the interstitial of play, the rewarded video of the video offer.
    static constexpr int kPlayAd = 0;
    static constexpr int kVideoOfferAd = 3;

    dw::Ref<dw::SceneObject> Mainmenu;
    dw::Ref<dw::SceneObject> quitMenu;
    dw::Ref<dw::SceneObject> buybtn;
    dw::Ref<dw::Button> play;
    dw::Ref<dw::Button> more;
    dw::Ref<dw::Button> rate;
    /// The sound toggle; its image shows the sprite "on" or "off".
    dw::Ref<dw::Button> volumeBtn;
    dw::Ref<dw::Button> exit;
    dw::Ref<dw::SceneObject> rateUs;
    /// One texture per character; position 0 is the free starting character.
    std::vector<std::shared_ptr<dw::Texture2D>> Playertexture;
    /// The preview model, whose material shows the browsed character.
    dw::Ref<dw::MeshRenderer> Player;
    dw::Ref<dw::Text> prices;
    int price = 0;
    /// Price label texts, one per character position.
    std::vector<std::string> playerprices;
    int index = 0;
    dw::Ref<dw::SceneObject> watchVideo;
    /// Copy of "Totalscore", refreshed every frame.
    int scorecount = 0;
    /// The game's own store page (rating) and the maker's page of games.
    std::string gameLink = "market://details?id=com.deepwake.game";
    std::string makerLink = "market://search?q=pub:Deepwake";

    void start() override;
    /// The video reward is heard exactly while the menu is enabled.
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // --- Button operations ------------------------------------------------------------------
    void PlayGame();
    /// Shows character `i` with its price, or as playable when it is owned.
    void textures(int i);
    void Buy();
    void watch();
    void Nowatch();
    void triggerAudio();
    void ExitGame();
    void NoPress();
    void YesPress();
    void rateWindow();
    void rateNow();
    void More();
    void moreApps();
    void noRate();
    void ok();
    /// The phone's back button (Escape on a keyboard) in the main panel: the rate prompt, the
    /// step before the quit prompt.
    void askToRate();

    /// Grants the video reward (called when a rewarded video was watched to the end).
    void ShowRewardedAd();

    /// Whether the character at position `i` has been bought here (false without a texture).
    [[nodiscard]] bool owned(int i) const;

private:
    int rewardSubscription_ = 0;

    [[nodiscard]] std::shared_ptr<dw::Texture2D> textureAt(int i) const;
    /// The stored key of a character's ownership; empty when the position has no texture.
    [[nodiscard]] std::string textureKey(int i) const;
    void showCharacter(int i);
    void setPriceShown(bool shown);
    void setPlayable(bool playable);
    /// Switches the button behaviour of the five main buttons.
    void setMainButtonsEnabled(bool enabled);
};
