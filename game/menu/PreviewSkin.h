#pragma once
// PreviewSkin: the main menu's preview model wears the browsed character all over. The menu
// shows the character's texture on one renderer (its `Player`); this component follows that
// texture onto the rest of the model, head, tail and fins included.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class MeshRenderer;
class Texture2D;
}  // namespace dw

class PreviewSkin : public dw::Component {
public:
    /// The renderer the menu dresses.
    dw::Ref<dw::MeshRenderer> source;
    /// Parts that wear the skin as it is.
    std::vector<dw::Ref<dw::MeshRenderer>> parts;
    /// Parts that wear it a shade darker.
    std::vector<dw::Ref<dw::MeshRenderer>> trim;
    float trimShade = 0.7f;

    /// After the menu's buttons have had their say this frame.
    void lateUpdate() override;

private:
    std::shared_ptr<dw::Texture2D> worn_;
};
