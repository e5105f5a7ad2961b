/*
 * Implements the rotation and angle helpers over GLM, converting between degrees and radians
 * around the trigonometric calls. eulerToQuat and quatToEuler rely on the same order, roll applied
 * first, then pitch, then yaw, so they must change together.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace dw {

Quat angleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-9f) return kIdentity;
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat eulerToQuat(Vec3 d) {
    return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
}

float wrapDegrees(float value) {
    float r = std::fmod(value, 360.0f);
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here.
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;  // -1e-7 + 360 rounds to 360
    return r;
}

Vec3 quatToEuler(Quat q) {
    // m[col][row]; for R = Ry * Rx * Rz the middle row is (cx*sz, cx*cz, -sx).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        // Both arguments carry the same factor cos(x), positive in this branch, so it cancels out;
        // the same holds for z.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll share one axis; report it all as yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
            wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return kIdentity;
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    // This order of the cross product keeps the matrix a pure rotation; reversed, it would mirror,
    // which no quaternion can express.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float angleBetween(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from giving
    // acos a value above 1.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float angleBetween(Vec3 a, Vec3 b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0.0f;
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle < 1e-6f) return to;
    // The share of the way to go: 90 degrees apart with a limit of 30 gives 1/3.
    float t = std::min(1.0f, maxDegrees / angle);
    return glm::slerp(from, to, t);
}

float deltaAngle(float from, float to) {
    // From 350 to 10: -340 wraps to 20. From 10 to 350: 340 becomes -20.
    float d = wrapDegrees(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

}  // namespace dw
