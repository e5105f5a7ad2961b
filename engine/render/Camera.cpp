/*
 * Picks the active camera and converts points between world, viewport and screen space. Viewport
 * points run from 0 to 1 across the camera's clipped pixel rectangle, with y down. The screen
 * functions convert to or from that range and leave the rest to the viewport functions, which use
 * the view and projection matrices. Matrices are computed on each call, so changed fields take
 * effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

namespace dw {

Camera* Camera::main(Runtime& runtime) {
    // Asked every frame and on every hit: it walks the objects in place and keeps its list of an
    // object's cameras between calls, so it allocates nothing.
    thread_local std::vector<Camera*> cameras;
    for (const auto& o : runtime.objects()) {
        if (!o->activeInHierarchy() || o->tag() != "MainCamera") continue;
        // appendComponents adds to the list, so cameras of the previous object must be removed
        // first.
        cameras.clear();
        o->appendComponents(cameras);
        for (Camera* c : cameras) {
            if (c->enabled()) return c;
        }
    }
    return nullptr;
}

Camera* Camera::shown(Runtime& runtime) {
    Camera* best = nullptr;
    for (const auto& o : runtime.objects()) {
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        for (Camera* c : o->getComponents<Camera>()) {
            const bool fills =
                c->rect.x <= 0.0f && c->rect.y <= 0.0f && c->rect.z >= 1.0f && c->rect.w >= 1.0f;
            // The greatest depth wins; on a tie the later object does, because of >=. A camera
            // with rect (0, 0, 0.5, 1) is passed over.
            if (c->enabled() && fills && (!best || c->depth >= best->depth)) best = c;
        }
    }
    return best;
}

Vec2 Camera::screenSize() const {
    const Screen& s = runtime().service<Screen>();
    return {static_cast<float>(s.width()), static_cast<float>(s.height())};
}

Vec4 Camera::pixelRect() const {
    Vec2 size = screenSize();
    // The rect is clipped to the screen, as a viewport is.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // Both edges are clamped, not the width: on an 800 by 600 screen, rect (-0.25, 0, 1, 1) gives
    // x from 0 to 0.75, so 600 by 600 pixels at the left edge.
    float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f),
          y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return {x0 * size.x, y0 * size.y, std::max(x1 - x0, 0.0f) * size.x,
            std::max(y1 - y0, 0.0f) * size.y};
}

float Camera::aspect() const {
    Vec4 r = pixelRect();
    // An empty rectangle counts as square, which avoids a division by zero in the projection.
    return (r.z > 0.0f && r.w > 0.0f) ? r.z / r.w : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Scale is left out, so a scaled object does not distort the picture.
    Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    // Keeps the planes positive and apart, as the projection divides by their distance. With both
    // fields 0, near is 0.0001 and far 0.0011.
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        // orthographicSize is half the height: size 5 at aspect 1.6 shows 16 by 10 units.
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    // The angle is vertical and in degrees. It stays below 180, where the tangent of its half has
    // no finite value.
    float fov = glm::radians(std::clamp(fieldOfView, 1e-2f, 179.0f));
    return glm::perspectiveLH_NO(fov, aspect(), nearPlane, farPlane);
}

Ray Camera::viewportPointToRay(Vec2 vp) const {
    Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    Vec2 ndc{vp.x * 2.0f - 1.0f, 1.0f - vp.y * 2.0f};  // viewport y runs down, NDC y up
    // Depth -1 is the near plane and 1 the far plane, matching the NO projections. The ray
    // therefore starts on the near plane, not at the camera, and this works for both kinds of
    // projection.
    Vec4 nearPoint = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inv * Vec4(ndc, 1.0f, 1.0f);
    Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

Ray Camera::screenPointToRay(Vec2 sp) const {
    Vec4 r = pixelRect();
    // An empty rectangle would divide by zero, so the centre ray is used. Otherwise, with
    // rectangle (400, 0, 400, 600), point (600, 150) becomes (0.5, 0.25).
    if (r.z <= 0.0f || r.w <= 0.0f) return viewportPointToRay({0.5f, 0.5f});
    return viewportPointToRay({(sp.x - r.x) / r.z, (sp.y - r.y) / r.w});
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix() * view;
    // Behind the camera w is negative; dividing by |w| keeps a point on its own side.
    float w = std::max(std::abs(clip.w), 1e-12f);
    Vec2 ndc = Vec2(clip) / w;
    // z is the distance along the camera's forward axis in world units, negative behind it;
    // viewportToWorldPoint expects the same measure.
    return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f, view.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 vp = worldToViewportPoint(world);
    Vec4 r = pixelRect();
    return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 vp) const {
    Ray ray = viewportPointToRay({vp.x, vp.y});
    // z is measured along the camera's forward axis, not along the ray.
    Vec3 forward = transform().forward();
    float along = glm::dot(ray.direction, forward);
    Vec3 camPos = transform().position();
    float startDepth = glm::dot(ray.origin - camPos, forward);
    if (std::abs(along) < 1e-9f) return ray.origin;
    // The depth still to cover is divided by the ray's share of forward motion: for depth 10, a
    // start at 0.3 and a share of 0.8, the step is 9.7 / 0.8 = 12.125.
    return ray.origin + ray.direction * ((vp.z - startDepth) / along);
}

Vec3 Camera::screenToWorldPoint(Vec3 sp) const {
    Vec4 r = pixelRect();
    if (r.z <= 0.0f || r.w <= 0.0f) return viewportToWorldPoint({0.5f, 0.5f, sp.z});
    return viewportToWorldPoint({(sp.x - r.x) / r.z, (sp.y - r.y) / r.w, sp.z});
}

// A new flag needs a pair here to have a name in the registry.
DW_ENUM(CameraClearFlags, {{"Skybox", CameraClearFlags::Skybox},
                           {"SolidColor", CameraClearFlags::SolidColor},
                           {"Depth", CameraClearFlags::Depth},
                           {"Nothing", CameraClearFlags::Nothing}});

// Ties each name to its member, so a new field must be added here to be reachable by name.
DW_COMPONENT(Camera) {
    c.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("cullingMask", &Camera::cullingMask)
        .field("cullSmallerThan", &Camera::cullSmallerThan)
        .field("underwater", &Camera::underwater);
}

}  // namespace dw
