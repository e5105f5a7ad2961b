#pragma once
// inappurchase: the character store. One preview model shows the character at the current store
// position; next and back step through positions 0 to 2, buy sells the two locked ones for score,
// and play starts the mission with the chosen character. Ownership is kept in the store's own
// keys "car0" to "car2", apart from the main menu's; the choice goes to "setTexture" as the main
// menu's does. Too little score opens the video offer, which here only closes again: the video
// for score is the main menu's.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class Animation;
class MeshRenderer;
class SceneObject;
class Text;
class Texture2D;
}  // namespace dw

class inappurchase : public dw::Component {
public:
    /// Score price of store positions 1, 2 and 3; position 0 is free.
    static constexpr int kPrices[] = {0, 3000, 5000, 6000};

    dw::Ref<dw::SceneObject> buyy;
    dw::Ref<dw::SceneObject> play;
    /// Plays "move" at positions 0 and 2, "idle_02" at position 1.
    dw::Ref<dw::Animation> tigerAnim;
    /// The preview model, whose material shows the character.
    dw::Ref<dw::MeshRenderer> tiger;
    /// Character textures by store position: 0 free, 1 and 2 for sale.
    std::vector<std::shared_ptr<dw::Texture2D>> tigertexture;
    /// The store's other UI, hidden while the video offer is open.
    std::vector<dw::Ref<dw::SceneObject>> other;
    dw::Ref<dw::SceneObject> watchVideo;
    /// The score as a plain number.
    dw::Ref<dw::Text> scoretxt;
    /// The price label of a locked character ("$:3000").
    dw::Ref<dw::Text> Tigerprice;
    /// The current store position; starts at the scene's value.
    int textureNo = 0;
    /// Copies of "car0", "car1" and "Totalscore", refreshed every frame.
    int purchasedcar0 = 0;
    int purchasedcar1 = 0;
    int scorecount = 0;

    void start() override;
    void update() override;

    // --- Button operations ------------------------------------------------------------------
    /// Next: steps to the next position, at most 2.
    void textures();
    /// Back: steps to the previous position, at least 0.
    void Bcktextures();
    void buy();
    void watch();
    void Nowatch();
    /// Does nothing: the store grants no video reward.
    void ShowRewardedAd();
    /// Loads the mission scene.
    void playscene();

private:
    void refresh();
    /// Shows the character at a position reached by next or back, by its ownership.
    void arriveAt(int position);
    void showOwned(int position);
    void showLocked(int position);
    void showTexture(int position);
    void playClip(const char* clip);
    void setOtherShown(bool shown);
};
