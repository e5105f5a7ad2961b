#pragma once
// Vectors, quaternions and the angle conventions of the world:
// +X right, +Y up, +Z forward (left-handed); angles in degrees at every interface.
// Euler angles (x pitch, y yaw, z roll) combine as rotation = yaw * pitch * roll.

#define GLM_FORCE_XYZW_ONLY
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

/// Rotation from Euler angles in degrees (x pitch, y yaw, z roll).
Quat eulerToQuat(Vec3 degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation (inverse of eulerToQuat).
Vec3 quatToEuler(Quat q);
/// Rotation of `degrees` about `axis` (need not be unit length).
Quat angleAxis(float degrees, Vec3 axis);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
/// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);
/// Angle in degrees between two vectors (0 for zero vectors).
float angleBetween(Vec3 a, Vec3 b);
/// Rotates `from` towards `to` by at most `maxDegrees`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
/// `value` wrapped into [0, 360).
float wrapDegrees(float value);
/// Shortest signed difference `to - from` in degrees, in (-180, 180].
float deltaAngle(float from, float to);

inline bool isFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool isFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Moves `current` towards `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);

}  // namespace dw
