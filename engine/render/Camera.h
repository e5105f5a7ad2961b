#pragma once
// Camera: renders the scene from its object's pose, looking along the object's forward (+Z).
// Cameras draw in order of `depth`, each into its own viewport rectangle (a minimap is a camera
// with a small rect and a higher depth).
//
// Coordinates, as everywhere in the engine's screen space: screen points are pixels from the
// top-left of the drawable (as the mouse position is); viewport points are 0..1 across the
// camera's own rect, also from its top-left. Both carry a depth in z: metres in front of the
// camera along its forward axis.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace dw {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the view's height in metres, when orthographic.
    float orthographicSize = 5.0f;
    /// Skybox clears to the background colour too: the sky is scenery (a dome), not a mode.
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Lower depths draw first.
    float depth = 0.0f;
    /// Normalised viewport: x, y of the top-left corner, width, height (0..1 of the screen).
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Layers drawn, bit per layer.
    std::uint32_t cullingMask = 0xffffffffu;
    /// Meshes whose box in the world is smaller than this across its largest side (metres) are
    /// not drawn: a map seen from high above leaves out the weeds, the fish and the fins.
    /// 0 draws everything.
    float cullSmallerThan = 0.0f;
    /// The eye is under water: the camera draws with the under-water look of RenderSettings and
    /// clears to its fog's colour. The game sets it as the camera dives and surfaces; a scene may
    /// set it for a camera that never leaves the sea.
    bool underwater = false;

    /// The first enabled camera on an active object tagged "MainCamera".
    static Camera* main(Runtime& runtime);
    /// The camera whose picture the player sees: of the enabled cameras on active objects whose
    /// rect fills the screen, the one drawn last (the highest depth; the later made of equals).
    /// A finisher's camera over the main one, say. Null when none fills the screen.
    static Camera* shown(Runtime& runtime);

    /// The rect in pixels of the screen: x, y (top-left), width, height.
    [[nodiscard]] Vec4 pixelRect() const;
    [[nodiscard]] float aspect() const;
    /// World to camera space (left-handed, +Z forward); the object's scale is ignored.
    [[nodiscard]] Mat4 viewMatrix() const;
    /// Camera space to clip space (OpenGL depth range -1..1).
    [[nodiscard]] Mat4 projectionMatrix() const;

    /// A ray from the near plane through a viewport point (x, y in 0..1 from the top-left).
    [[nodiscard]] Ray viewportPointToRay(Vec2 viewportPoint) const;
    /// A ray from the near plane through a screen point (pixels from the top-left).
    [[nodiscard]] Ray screenPointToRay(Vec2 screenPoint) const;
    /// Pixels from the top-left, and metres in front of the camera in z (negative: behind).
    [[nodiscard]] Vec3 worldToScreenPoint(Vec3 world) const;
    /// 0..1 across the rect from its top-left, and metres in front of the camera in z.
    [[nodiscard]] Vec3 worldToViewportPoint(Vec3 world) const;
    /// The world point at a viewport point (x, y) and a distance z in front of the camera.
    [[nodiscard]] Vec3 viewportToWorldPoint(Vec3 viewportPoint) const;
    [[nodiscard]] Vec3 screenToWorldPoint(Vec3 screenPoint) const;

private:
    [[nodiscard]] Vec2 screenSize() const;
};

}  // namespace dw
