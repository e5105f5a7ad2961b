#pragma once
// Transform: position, rotation and scale of a scene object, local to its parent.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"

namespace dw {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] SceneObject& object() const noexcept { return owner_; }

    // Local space.
    [[nodiscard]] Vec3 localPosition() const noexcept { return localPosition_; }
    [[nodiscard]] Quat localRotation() const noexcept { return localRotation_; }
    [[nodiscard]] Vec3 localScale() const noexcept { return localScale_; }
    [[nodiscard]] Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }

    // World space.
    [[nodiscard]] Vec3 position() const;
    [[nodiscard]] Quat rotation() const;
    [[nodiscard]] Vec3 lossyScale() const;
    [[nodiscard]] Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 degrees) { setRotation(eulerToQuat(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat q);

    [[nodiscard]] Vec3 forward() const { return rotation() * kForward; }
    [[nodiscard]] Vec3 up() const { return rotation() * kUp; }
    [[nodiscard]] Vec3 right() const { return rotation() * kRight; }

    [[nodiscard]] Mat4 localToWorldMatrix() const;
    [[nodiscard]] Mat4 worldToLocalMatrix() const;
    [[nodiscard]] Vec3 transformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 inverseTransformPoint(Vec3 world) const;
    [[nodiscard]] Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    [[nodiscard]] Vec3 inverseTransformDirection(Vec3 world) const {
        return glm::inverse(rotation()) * world;
    }

    void translate(Vec3 delta, bool worldSpace = false);
    /// Rotates by Euler angles, about the object's own axes unless worldSpace.
    void rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void lookAt(Vec3 target, Vec3 up = kUp);

    // Hierarchy.
    [[nodiscard]] Transform* parent() const noexcept { return parent_; }
    [[nodiscard]] const PoolVector<Transform*>& children() const noexcept { return children_; }
    [[nodiscard]] int childCount() const noexcept { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* child(int index) const;
    [[nodiscard]] Transform* find(std::string_view nameOrPath) const;  // "A/B" below this one
    [[nodiscard]] Transform& root();
    [[nodiscard]] bool isChildOf(const Transform& other) const;
    /// Re-parents; keeps the world pose unless worldPositionStays is false. Refuses cycles.
    void setParent(Transform* parent, bool worldPositionStays = true);

    /// Bumped on every change of this transform (not of its parents); lets modules skip work.
    [[nodiscard]] std::uint32_t version() const noexcept { return version_; }
    /// Bumped on every change of any transform; lets modules skip a whole scan when nothing
    /// moved since they last looked (main thread only, like every transform).
    [[nodiscard]] static std::uint64_t changeStamp() noexcept;
    /// The transform of the latest change, to be compared with, never followed: it may be gone
    /// (then this is null or another transform's).
    [[nodiscard]] static const Transform* lastChanged() noexcept;

private:
    void markChanged() noexcept;
    friend class SceneObject;
    friend class Runtime;
    SceneObject& owner_;
    Transform* parent_ = nullptr;
    PoolVector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::uint32_t version_ = 0;
};

}  // namespace dw
