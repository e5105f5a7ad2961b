/*
 * Stores each pose relative to its parent and works out world values by recursing up the parent
 * chain on every call, with nothing cached. World setters convert their input into the parent's
 * space and then go through the local setters, which refuse non-finite values and record the
 * change. Recording raises the transform's own version and a stamp shared by all transforms, so a
 * moved parent leaves its children's versions as they were.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace dw {
namespace {
std::uint64_t gChangeStamp = 0;
const Transform* gLastChanged = nullptr;
}  // namespace

std::uint64_t Transform::changeStamp() noexcept {
    return gChangeStamp;
}

const Transform* Transform::lastChanged() noexcept {
    return gLastChanged;
}

Transform::~Transform() {
    // Without this a new transform at the same address could be mistaken for the one that changed
    // last.
    if (gLastChanged == this) gLastChanged = nullptr;
}

void Transform::markChanged() noexcept {
    ++version_;
    ++gChangeStamp;
    gLastChanged = this;
}

const Lifetime& lifetimeOf(const Transform& t) {
    return t.object();
}

void Transform::setLocalPosition(Vec3 p) {
    if (!isFinite(p)) {
        Log::warning("{}: position with a NaN or infinite part refused", owner_.name());
        return;
    }
    localPosition_ = p;
    markChanged();
}

void Transform::setLocalRotation(Quat q) {
    // A quaternion of nearly zero length cannot be normalized into a rotation.
    if (!isFinite(q) || glm::length(q) < 1e-6f) {
        Log::warning("{}: invalid rotation refused", owner_.name());
        return;
    }
    localRotation_ = glm::normalize(q);
    markChanged();
}

void Transform::setLocalScale(Vec3 s) {
    if (!isFinite(s)) {
        Log::warning("{}: scale with a NaN or infinite part refused", owner_.name());
        return;
    }
    localScale_ = s;
    markChanged();
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    // Multiplies per axis and ignores rotation, so under a rotated, unevenly scaled parent this is
    // only an approximation.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Mat4 Transform::localToWorldMatrix() const {
    // Applies scale first, then rotation, then translation, the same order as transformPoint.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Undoes the outermost parent first, then this transform's translation, rotation and scale.
    // With position x 10, scale 2 and no rotation or parent, world x 14 gives (14 - 10) / 2 = 2.
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 d = glm::inverse(localRotation_) * (p - localPosition_);
    // An axis scaled to zero yields 0 instead of an infinity or NaN, which setLocalPosition would
    // refuse.
    auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-12f ? 0.0f : a / b; };
    return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

void Transform::translate(Vec3 delta, bool worldSpace) {
    // A local delta is turned by the rotation but not scaled.
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(Vec3 eulerDegrees, bool worldSpace) {
    Quat r = eulerToQuat(eulerDegrees);
    // Multiplying on the left turns about world axes, on the right about the object's own.
    if (worldSpace)
        setRotation(r * rotation());
    else
        setLocalRotation(localRotation_ * r);
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = angleAxis(degrees, axis);
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target at the transform's own position gives no direction, so the rotation stays.
    if (glm::length(d) < 1e-9f) return;
    setRotation(lookRotation(d, up));
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips empty parts, so "/A//B/" finds the same transform as "A/B".
        if (part.empty()) continue;
        const Transform* next = nullptr;
        // The first child with the name wins and there is no going back: with two children "A",
        // only the first is searched for "B".
        for (Transform* c : at->children_) {
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    // A path with no names in it gives null, not this transform.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // isChildOf counts the transform itself, so this also refuses making it its own parent.
    if (parent && parent->isChildOf(*this)) {
        Log::warning("{}: cannot be parented below itself", owner_.name());
        return;
    }
    // Read before the parent changes, because the same local values mean another world pose
    // afterwards. Scale is not kept: localScale_ stays, so the world size may change.
    Vec3 p = position();
    Quat r = rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) setPositionAndRotation(p, r);
    // Needed when the local pose is kept, as no setter has then recorded the change.
    markChanged();
    owner_.hierarchyChanged();
}

}  // namespace dw
