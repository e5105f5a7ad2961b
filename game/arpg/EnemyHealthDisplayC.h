#pragma once
// EnemyHealthDisplayC: the health bar of the last character that the carrier's blows hit, drawn
// in the GUI pass for a few seconds after each hit: at the top centre of the screen, or, with
// `overTarget`, over the hurt character's head in the picture the player sees, floated off the
// HUD. A player's or an ally's blow hands it the target (BulletStatusC); the bar reads the
// target's health live.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/GuiStyle.h"

namespace dw {
class SceneObject;
class Texture2D;
}  // namespace dw

class EnemyHealthDisplayC : public dw::Component {
public:
    /// Frame and fill of the bar (unset: nothing drawn for that part).
    std::shared_ptr<dw::Texture2D> border;
    std::shared_ptr<dw::Texture2D> hpBar;
    /// Pixels from the top of the screen; the bar is centred across it.
    float top = 20.0f;
    float barWidth = 300.0f;
    float barHeight = 18.0f;
    /// Seconds of game time the bar stays after the last hit.
    float showDuration = 5.0f;
    /// Drawn over the target's head instead of at the top of the screen.
    bool overTarget = false;
    /// Metres above the target's position where the bar sits in that mode.
    float headHeight = 2.2f;
    dw::GuiStyle textStyle = defaultStyle();

    /// A blow of the carrier hit `target`: show its health (out of `maxHealth`) under `targetName`.
    void ShowTarget(int maxHealth, dw::SceneObject& target, std::string targetName);

    void onGui(dw::Gui& gui) override;

    /// Whether a bar is up at this moment.
    [[nodiscard]] bool isShowing() const;
    [[nodiscard]] dw::SceneObject* target() const { return target_.get(); }
    [[nodiscard]] const std::string& targetName() const { return targetName_; }
    [[nodiscard]] int targetMaxHealth() const { return maxHealth_; }

    [[nodiscard]] static dw::GuiStyle defaultStyle();

private:
    dw::Ref<dw::SceneObject> target_;
    std::string targetName_;
    int maxHealth_ = 0;
    /// Kept so a target that died and was removed still shows its empty bar until the time is up.
    int lastHealth_ = 0;
    /// Where the target was last seen, for its bar after it left the scene.
    dw::Vec3 lastPosition_{0.0f};
    float showUntil_ = -1.0f;
};
