#pragma once
// HitFlash: a character that is struck lights up for a moment: every mesh of it, its children's
// too, shows one plain look in the flash's colour, then its own again. The first flash makes the
// component on the character; a later one restarts it from that hit. It counts real time, so the
// flash shows through a hit-stop.

#include <memory>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dw {
class Material;
class MeshRenderer;
class SceneObject;
}  // namespace dw

class HitFlash : public dw::Component {
public:
    /// Lights `target` up in `color` for `seconds` of real time.
    static void flash(dw::SceneObject& target, dw::Vec4 color, float seconds);
    /// The one plain, unlit look of a colour (shared, so every flash of it draws in one batch).
    [[nodiscard]] static std::shared_ptr<dw::Material> lookOf(dw::Vec4 color);

    [[nodiscard]] bool isLit() const noexcept { return left_ > 0.0f; }

    void update() override;
    void onDisable() override;

private:
    struct Swap {
        dw::Ref<dw::MeshRenderer> renderer;
        std::shared_ptr<dw::Material> own;
    };
    void light(dw::Vec4 color, float seconds);
    void restore();

    dw::PoolVector<Swap> swapped_;  // pooled: a flash is added to every character hit
    std::shared_ptr<dw::Material> look_;
    float left_ = 0.0f;
};
