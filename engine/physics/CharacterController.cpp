#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/PhysicsWorld.h"

namespace dw {

DW_COMPONENT(CharacterController) {
    c.collider();
    c.field("height", &CharacterController::height)
        .field("radius", &CharacterController::radius)
        .field("center", &CharacterController::center)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth);
}

// A move sweeps the capsule (grown by the skin width) up by the rising part of the
// displacement, along its horizontal part (sliding along what it meets), then down by its
// falling part. When the horizontal sweep is stopped by something too steep to walk up, the
// move is tried again lifted by the step offset and brought down again by the lift; that
// attempt is kept only when it comes down on ground it may stand on, no higher than the step
// offset, so steep slopes cannot be climbed one step offset at a time. Contacts are gathered
// and reported once the move is decided: a thrown-away attempt reports nothing.
namespace {

constexpr float kMinMove = 1e-5f;
constexpr int kSlideIterations = 4;
constexpr int kMaxHits = 16;
// Contacts whose normal leans less than this from the horizontal touch the sides.
constexpr float kSideNormalY = 0.1f;

struct Attempt {
    Vec3 position{0.0f};
    CollisionFlags flags = CollisionFlags::None;
    std::array<ControllerHit, kMaxHits> hits{};
    int hitCount = 0;
    bool sideBlocked = false;  // the horizontal sweep met something too steep to walk up
    bool landed = false;       // the down sweep met something
    bool landedSteep = false;
    Vec3 landingPoint{0.0f};
};

}  // namespace

class CharacterController::Mover {
public:
    Mover(PhysicsWorld& world, CharacterController& cc, float minWalkNormalY)
        : world_(world), cc_(cc), minWalkY_(minWalkNormalY) {}

    bool walkable(Vec3 n) const { return n.y >= minWalkY_ - 1e-4f; }

    // Sweeps straight up by `distance`; returns how far it went. Contacts are kept only when
    // they cut short the `reported` part of the rise (the rest is the step's lift).
    float up(Attempt& a, float distance, float reported) {
        if (distance < kMinMove) return 0.0f;
        PhysicsWorld::SweepHit hit;
        Vec3 to = a.position + Vec3{0.0f, distance, 0.0f};
        if (!world_.sweepController(cc_, a.position, to, hit)) {
            a.position = to;
            return distance;
        }
        float travel = hit.fraction * distance;
        a.position.y += travel;
        if (travel < reported - kMinMove) record(a, hit, kUp, travel);
        return travel;
    }

    // Slides along the horizontal `motion`: walls take away the part of the motion into them,
    // walkable slopes lift it onto them (the horizontal part kept).
    void side(Attempt& a, Vec3 motion) {
        Vec3 remaining = motion;
        Vec3 previousPlane{0.0f};
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = glm::length(remaining);
            if (len < kMinMove) return;
            Vec3 dir = remaining / len;
            PhysicsWorld::SweepHit hit;
            if (!world_.sweepController(cc_, a.position, a.position + remaining, hit)) {
                a.position += remaining;
                return;
            }
            float travel = hit.fraction * len;
            a.position += dir * travel;
            record(a, hit, dir, travel);
            remaining = dir * (len - travel);
            Vec3 plane = hit.normal;
            Vec3 flat{plane.x, 0.0f, plane.z};
            if (walkable(plane) && plane.y > 1e-4f) {
                // Up the slope with the horizontal part kept, as walking up it does.
                remaining.y -= glm::dot(remaining, plane) / plane.y;
            } else {
                if (glm::length(flat) > 1e-4f) plane = glm::normalize(flat);
                a.sideBlocked = true;
                remaining -= plane * glm::dot(remaining, plane);
            }
            if (i > 0 && glm::dot(remaining, previousPlane) < 0.0f) {
                // In a corner: only the crease between the two surfaces is left.
                Vec3 crease = glm::cross(previousPlane, plane);
                float creaseLen = glm::length(crease);
                if (creaseLen < 1e-4f) return;
                crease /= creaseLen;
                remaining = crease * glm::dot(remaining, crease);
            }
            if (glm::dot(remaining, motion) <= 0.0f) return;  // never back against the request
            previousPlane = plane;
        }
    }

    // Comes straight down by `distance`, stopping on walkable ground and on steep ground alike
    // (sliding down steep ground is the mover's business, not the capsule's).
    void down(Attempt& a, float distance) {
        if (distance < kMinMove) return;
        PhysicsWorld::SweepHit hit;
        Vec3 to = a.position - Vec3{0.0f, distance, 0.0f};
        if (!world_.sweepController(cc_, a.position, to, hit)) {
            a.position = to;
            return;
        }
        float travel = hit.fraction * distance;
        a.position.y -= travel;
        record(a, hit, -kUp, travel);
        a.landed = true;
        a.landedSteep = !walkable(hit.normal);
        a.landingPoint = hit.point;
    }

    // Height of the ground the stepped attempt came down on, above the capsule's foot before
    // the move (0 when it came down on nothing). A steep contact may be the rounded capsule
    // resting on the edge of a step, so the top just past the contact (away from the
    // capsule's axis) counts then; infinity when there is no ground to stand on.
    float steppedOnto(const Attempt& a, float footBefore) {
        constexpr float kNoGround = std::numeric_limits<float>::infinity();
        if (!a.landed) return 0.0f;
        if (!a.landedSteep) return a.landingPoint.y - footBefore;
        Vec3 out{a.landingPoint.x - a.position.x, 0.0f, a.landingPoint.z - a.position.z};
        float len = glm::length(out);
        if (len < 1e-4f) return kNoGround;
        Vec3 origin = a.landingPoint + out / len * 0.02f + Vec3{0.0f, 0.05f, 0.0f};
        RaycastHit hit;
        if (!world_.raycastSolid(cc_, origin, -kUp, 0.1f, hit) || !walkable(hit.normal))
            return kNoGround;
        return hit.point.y - footBefore;
    }

    void record(Attempt& a, const PhysicsWorld::SweepHit& hit, Vec3 dir, float travel) {
        if (hit.normal.y > kSideNormalY)
            a.flags |= CollisionFlags::Below;
        else if (hit.normal.y < -kSideNormalY)
            a.flags |= CollisionFlags::Above;
        else
            a.flags |= CollisionFlags::Sides;
        if (a.hitCount >= kMaxHits) return;
        ControllerHit& h = a.hits[static_cast<std::size_t>(a.hitCount++)];
        h.controller = &cc_;
        h.collider = hit.collider;
        h.point = hit.point;
        h.normal = hit.normal;
        h.moveDirection = dir;
        h.moveLength = travel;
    }

private:
    PhysicsWorld& world_;
    CharacterController& cc_;
    float minWalkY_;
};

ShapeSpec CharacterController::shapeSpec() const {
    ShapeSpec s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = Axis::Y;
    s.center = center;
    return s;
}

Vec3 CharacterController::worldCenter() const {
    return transform().transformPoint(center);
}

CollisionFlags CharacterController::move(Vec3 displacement) {
    flags_ = CollisionFlags::None;
    velocity_ = Vec3{0.0f};
    PhysicsWorld* world = physicsWorld();
    if (!isFinite(displacement)) {
        if (!badInputLogged_) {
            Log::warning("{}: CharacterController move by ({}, {}, {}) refused", object().name(),
                         displacement.x, displacement.y, displacement.z);
            badInputLogged_ = true;
        }
        return flags_;
    }
    PhysicsWorld::ControllerState state;
    if (!world || !world->prepareController(*this, state)) {
        if (!badInputLogged_) {
            Log::warning(
                "{}: CharacterController is not in the physics world (disabled, "
                "inactive or of no size); it does not move",
                object().name());
            badInputLogged_ = true;
        }
        return flags_;
    }
    badInputLogged_ = false;

    float limit = std::isfinite(slopeLimit) ? std::clamp(slopeLimit, 0.0f, 90.0f) : 45.0f;
    float step =
        std::isfinite(stepOffset) ? std::clamp(stepOffset, 0.0f, std::max(0.0f, height)) : 0.0f;
    Mover mover(*world, *this, std::cos(glm::radians(limit)));

    const Vec3 start = worldCenter();
    Vec3 begin = start;
    // Out of anything that moved into the capsule since the last move.
    for (int i = 0; i < 3 && state.mayOverlap; ++i) {
        PhysicsWorld::Penetration p;
        if (!world->deepestPenetration(*this, begin, p) || p.depth < 1e-3f) break;
        begin += p.normal * p.depth;
    }

    Vec3 horizontal{displacement.x, 0.0f, displacement.z};
    float vertical = displacement.y;
    Attempt plain;
    plain.position = begin;
    if (vertical > 0.0f) mover.up(plain, vertical, vertical);
    mover.side(plain, horizontal);
    if (vertical < 0.0f) mover.down(plain, -vertical);
    const Attempt* result = &plain;
    // Only a move stopped by something it may not walk up can be helped by the step offset:
    // try again lifted by it, then come down.
    Attempt stepped;
    if (plain.sideBlocked && step > 0.0f) {
        stepped.position = begin;
        float rise = std::max(vertical, 0.0f);
        float lifted = mover.up(stepped, rise + step, rise);
        float lift = std::max(0.0f, lifted - rise);
        mover.side(stepped, horizontal);
        mover.down(stepped, lift + std::max(-vertical, 0.0f));
        // Kept unless the lift put it onto something it may not stand on: steep ground, or a
        // ledge higher than the step offset (the rounded foot can catch on one).
        if (lift > kMinMove &&
            mover.steppedOnto(stepped, begin.y - state.footOffset) <= step + 1e-3f) {
            result = &stepped;
        }
    }

    Vec3 delta = result->position - start;
    std::uint64_t stampBefore = Transform::changeStamp();
    if (delta != Vec3{0.0f}) transform().setPosition(transform().position() + delta);
    world->placeController(*this, result->position, stampBefore);
    flags_ = result->flags;
    float dt = time().deltaTime();
    velocity_ = dt > 0.0f ? delta / dt : Vec3{0.0f};

    // The contacts, in the order met. A handler may switch things off or load a scene, so
    // both ends are checked before every call.
    const CollisionFlags flags = flags_;
    Ref<CharacterController> self(this);
    for (int k = 0; k < result->hitCount; ++k) {
        const ControllerHit& hit = result->hits[static_cast<std::size_t>(k)];
        Ref<Collider> touched(hit.collider);
        for (std::size_t i = 0;; ++i) {
            if (!self) return flags;
            if (!touched) break;
            const auto& components = object().components();
            if (i >= components.size()) break;
            components[i]->onControllerColliderHit(hit);
        }
    }
    return flags;
}

}  // namespace dw
