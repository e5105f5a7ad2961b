/*
 * Checks and stores the keys of one transform's curves and samples its rotation. Each add method
 * validates its input before insertKey places it, so the curves hold only finite values in
 * strictly rising time order, which sampling and lastKeyTime depend on. A refused key is logged
 * and leaves the track unchanged, and the add methods return the track either way so that calls
 * can be chained.
 */
#include "engine/animation/TransformTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace dw {
namespace {

template <class T>
void insertKey(std::vector<Keyframe<T>>& keys, float time, T value) {
    // Finds the first key not earlier than the new time. With keys at 0, 1 and 2, a key at 1.5
    // goes in before 2, while one at 1 overwrites the value there, so no two keys share a time.
    auto at = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const Keyframe<T>& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == time)
        at->value = value;
    else
        keys.insert(at, Keyframe<T>{time, value});
}

// The finite test is needed as well as the sign test, because positive infinity would pass the
// latter.
bool validTime(const std::string& path, float time) {
    if (std::isfinite(time) && time >= 0.0f) return true;
    Log::error("Animation track \"{}\": key time {} refused (times are seconds from 0)", path,
               time);
    return false;
}

bool validValue(const std::string& path, bool finite) {
    if (finite) return true;
    Log::error("Animation track \"{}\": a key with a non-finite value was refused", path);
    return false;
}

// eulerToQuat (yaw * pitch * roll) written out for unit axes: sampling converts an Euler blend
// for every rotation track of every state each frame, and the general axis-angle path was the
// largest cost of the animation phase.
Quat eulerDegreesToQuat(Vec3 degrees) {
    // Quaternions hold the half angle: a yaw of 90 degrees gives h.y of 45 degrees and a yaw of
    // about (0.707, 0, 0.707, 0) in w, x, y, z order.
    Vec3 h = glm::radians(degrees) * 0.5f;
    Quat yaw(std::cos(h.y), 0.0f, std::sin(h.y), 0.0f);
    Quat pitch(std::cos(h.x), std::sin(h.x), 0.0f, 0.0f);
    Quat roll(std::cos(h.z), 0.0f, 0.0f, std::sin(h.z));
    // The product turns a vector by roll first, then pitch, then yaw; another order gives another
    // rotation.
    return yaw * pitch * roll;
}

}  // namespace

TransformTrack& TransformTrack::addPositionKey(float time, Vec3 position) {
    if (validTime(path_, time) && validValue(path_, isFinite(position)))
        insertKey(position_, time, position);
    return *this;
}

TransformTrack& TransformTrack::addEulerKey(float time, Vec3 degrees) {
    // This check and its counterpart in addRotationKey keep at least one of the two rotation
    // curves empty, so sampleRotation never has to choose between them.
    if (!rotation_.empty()) {
        Log::error("Animation track \"{}\" has quaternion keys; an Euler key was refused", path_);
        return *this;
    }
    if (validTime(path_, time) && validValue(path_, isFinite(degrees)))
        insertKey(euler_, time, degrees);
    return *this;
}

TransformTrack& TransformTrack::addRotationKey(float time, Quat rotation) {
    if (!euler_.empty()) {
        Log::error("Animation track \"{}\" has Euler keys; a quaternion key was refused", path_);
        return *this;
    }
    if (!validTime(path_, time) || !validValue(path_, isFinite(rotation))) return *this;
    // Keys are stored at unit length, as slerp expects. A length near zero has no direction, and
    // dividing by it would give unusable values.
    float len = glm::length(rotation);
    if (len < 1e-6f) {
        Log::error("Animation track \"{}\": a zero quaternion key was refused", path_);
        return *this;
    }
    insertKey(rotation_, time, rotation / len);
    return *this;
}

TransformTrack& TransformTrack::addScaleKey(float time, Vec3 scale) {
    if (validTime(path_, time) && validValue(path_, isFinite(scale)))
        insertKey(scale_, time, scale);
    return *this;
}

Quat TransformTrack::sampleRotation(float time) const {
    // Angles are blended in degrees and converted afterwards. Halfway between linear keys of 0 and
    // 360 this gives 180 degrees, where converting the keys first would lose the turn.
    if (!euler_.empty()) return eulerDegreesToQuat(sampleKeys(euler_, time, interpolation_));
    return sampleKeys(rotation_, time, interpolation_);
}

// Each curve is sorted, so its last key is its latest.
float TransformTrack::lastKeyTime() const noexcept {
    float last = 0.0f;
    if (!position_.empty()) last = std::max(last, position_.back().time);
    if (!euler_.empty()) last = std::max(last, euler_.back().time);
    if (!rotation_.empty()) last = std::max(last, rotation_.back().time);
    if (!scale_.empty()) last = std::max(last, scale_.back().time);
    return last;
}

}  // namespace dw
