#pragma once
// TouchControls: the standard set of on-screen controls, as a template a scene places under
// its canvas: the drag pad over the right half of the screen, the stick in the bottom-left
// corner and the "Fire1", "Fire2", "Fire3" and "Jump" buttons in the bottom-right one, drawn as
// translucent discs with their names. Scenes that want another layout build their own from the
// TouchStick, TouchPad and TouchButton components.
//
//   content->addTemplate(dw::touchControlsTemplate());   // then {"template": "TouchControls"}
//   runtime.instantiate(dw::touchControlsTemplate(), {}, kIdentity, &canvas.transform());

#include <memory>

#include "engine/core/Template.h"

namespace dw {

class Texture2D;

/// The template "TouchControls".
[[nodiscard]] TemplateRef touchControlsTemplate();
/// The soft white disc the controls are drawn with (made once).
[[nodiscard]] std::shared_ptr<Texture2D> touchDiscTexture();

}  // namespace dw
