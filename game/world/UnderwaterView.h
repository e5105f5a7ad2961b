#pragma once
// UnderwaterView: sits on the main camera and shows the sea from inside while the camera is below
// the sea surface: the scene's fog switches to the short, sea-coloured under-water fog, a
// full-screen tint is shown, and the sky dome (which no fog dims) gives way to the camera
// clearing to the fog's colour, so no sky shows past the surface's far edge. It follows the
// camera after every other move of the frame.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dw {
class RenderSettings;
class SceneObject;
class Transform;
}  // namespace dw

class UnderwaterView : public dw::Component {
public:
    /// The sea surface at rest; the camera is under water while it is lower than this.
    dw::Ref<dw::Transform> surface;
    /// The under-water tint, shown while under water (optional).
    dw::Ref<dw::SceneObject> tint;
    /// The sky dome, hidden while under water (optional).
    dw::Ref<dw::SceneObject> sky;

    void awake() override;
    void lateUpdate() override;
    void onDisable() override;

    [[nodiscard]] bool isUnderwater() const noexcept { return underwater_; }

private:
    void show(bool underwater, dw::RenderSettings* settings);

    bool underwater_ = false;
    dw::Vec4 dryBackground_{0.0f};
};
