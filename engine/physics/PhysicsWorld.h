#pragma once
// PhysicsWorld: the physics of one runtime, on Bullet (a discrete dynamics world over a
// dynamic AABB tree broadphase). Made by runtime.service<PhysicsWorld>() the first time a
// collider or rigid body is enabled, and stepped in every fixed step of the frame:
//   1. changed transforms of colliders, kinematic bodies and controllers go to the simulation
//      (dynamic bodies moved through their transform are teleported, keeping their velocity);
//   2. one simulation step of the fixed delta time;
//   3. dynamic bodies write their pose back to their transforms;
//   4. trigger events: enter on the first step of an overlap, stay on every step of it (the
//      first included), exit on the first step apart.
//
// Triggers meet every other collider: static, kinematic, dynamic, character controllers and
// other triggers alike. Both sides hear each event: every component of each collider's object
// (and of its rigid body's object, when that is another one) gets onTriggerEnter / Stay / Exit
// with the other collider. Events come ordered by the pair's collider ids. A collider that
// leaves the world (disabled, deactivated or destroyed) sends no exit. Colliders on one object
// or on one rigid body never meet each other.
//
// Queries see every change of a transform made before them. Results come in the order of the
// colliders' ids, so a run repeats exactly. Layer masks are bit masks of object layers; by
// default queries see triggers too. Bad input (NaN, negative radius, a zero direction) is
// refused with a log line and finds nothing.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/PhaseHandle.h"
#include "engine/core/Service.h"
#include "engine/physics/RaycastHit.h"

namespace dw {

class Runtime;
class Collider;
class Rigidbody;
class CharacterController;

class PhysicsWorld : public Service {
public:
    /// A layer mask that takes every layer.
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// Rays "without a limit" stop at this distance.
    static constexpr float kLongestRay = 100000.0f;

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    [[nodiscard]] Runtime& runtime() const noexcept { return runtime_; }

    /// (0, -9.81, 0) unless changed.
    [[nodiscard]] Vec3 gravity() const noexcept;
    void setGravity(Vec3 gravity);

    // --- Layers ------------------------------------------------------------------------------
    /// Whether colliders on layers a and b meet (both ways). Every pair meets by default.
    void setLayerCollision(int a, int b, bool collide);
    [[nodiscard]] bool layersCollide(int a, int b) const noexcept;

    // --- Queries -------------------------------------------------------------------------------
    /// Every collider touching the sphere, in id order, into `results` (cleared first; its
    /// capacity is reused). Returns how many. A radius of 0 finds what contains the centre.
    int overlapSphere(Vec3 center, float radius, std::vector<Collider*>& results,
                      int layerMask = kAllLayers, bool includeTriggers = true);
    /// The nearest collider along the ray. `direction` need not be unit length.
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 int layerMask = kAllLayers, bool includeTriggers = true);
    /// Every collider along the ray, nearest first (one hit each). Returns how many.
    int raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits,
                   float maxDistance = kInfinity, int layerMask = kAllLayers,
                   bool includeTriggers = true);
    /// The collider nearest to `from` on the line from `from` to `to`.
    bool linecast(Vec3 from, Vec3 to, RaycastHit& hit, int layerMask = kAllLayers,
                  bool includeTriggers = true);

    // --- Stepping ------------------------------------------------------------------------------
    /// Hands every changed transform and field to the simulation now. Steps and queries do this
    /// themselves; it is here for code that reads the simulation directly.
    void syncTransforms();
    /// One simulation step of `dt` seconds with its trigger events. The runtime calls it in
    /// every fixed step; tests may call it directly.
    void simulate(float dt);

    /// Colliders in the world (valid sizes only), and the simulation's objects.
    [[nodiscard]] int colliderCount() const noexcept;
    [[nodiscard]] int simulationObjectCount() const noexcept;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    // For Collider.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    [[nodiscard]] std::uint64_t colliderId(const Collider& collider) const;
    [[nodiscard]] bool colliderInWorld(const Collider& collider) const;
    [[nodiscard]] Rigidbody* attachedRigidbody(const Collider& collider) const;

    // For Rigidbody.
    void addRigidbody(Rigidbody& body);
    void removeRigidbody(Rigidbody& body);
    [[nodiscard]] Vec3 bodyVelocity(const Rigidbody& body, bool angular) const;
    void setBodyVelocity(Rigidbody& body, Vec3 v, bool angular);
    /// Changes the velocity at once (impulses and velocity changes).
    void addBodyVelocity(Rigidbody& body, Vec3 dv, bool angular);
    /// Δω of a world-space angular impulse, through the body's inertia.
    [[nodiscard]] Vec3 angularImpulseToVelocity(const Rigidbody& body, Vec3 impulse) const;
    [[nodiscard]] bool bodySleeping(const Rigidbody& body) const;
    void wakeBody(Rigidbody& body);

    // For CharacterController: the sweeps of a move.
    struct SweepHit {
        float fraction = 1.0f;
        Vec3 point{0.0f};
        Vec3 normal{0.0f};
        Collider* collider = nullptr;
    };
    struct Penetration {
        Vec3 normal{0.0f};  // out of the obstacle
        float depth = 0.0f;
    };
    struct ControllerState {
        float footOffset = 0.0f;  // capsule centre down to the bottom of the skin-grown capsule
        bool mayOverlap = true;   // something solid moved (or it was moved) since its last move
    };
    /// Makes the controller's capsule current (sizes and pose) before a move; false (and
    /// nothing moves) when the controller is not in the world.
    bool prepareController(CharacterController& controller, ControllerState& state);
    /// Sweeps the controller's capsule, grown by its skin width, from `from` to `to`
    /// (capsule centres). Hits with surfaces it moves away from are ignored.
    bool sweepController(const CharacterController& controller, Vec3 from, Vec3 to, SweepHit& hit);
    /// Deepest overlap of the controller's capsule at `center` with anything solid.
    bool deepestPenetration(const CharacterController& controller, Vec3 center, Penetration& out);
    /// Puts the controller's capsule at `center` in the simulation, after the controller moved
    /// its transform there; `stampBeforeMove` is Transform::changeStamp() before that move.
    void placeController(CharacterController& controller, Vec3 center,
                         std::uint64_t stampBeforeMove);
    /// A ray against what blocks the controller (its ledge probe). `direction` is unit length.
    bool raycastSolid(const CharacterController& controller, Vec3 origin, Vec3 direction,
                      float maxDistance, RaycastHit& hit);

    struct Impl;
    Runtime& runtime_;
    std::unique_ptr<Impl> impl_;
    PhaseHandle phaseHandler_;
};

}  // namespace dw
