// PhysicsWorld: what a character controller asks of the world during a move: its capsule made
// current, sweeps of it against what blocks it (meshes through their own triangle trees), the
// deepest overlap to push out of, and its new place.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace dw {

PhysicsWorld::Impl::SolidFilter PhysicsWorld::Impl::solidFilterFor(
    const CharacterController& cc) const {
    const ColliderRecord& r = record(cc.slot_);
    return SolidFilter{this, r.object, &cc.transform(), cc.object().layer()};
}

// The collider of a hit on object `index`; compound children are told apart by Bullet's
// child index.
int PhysicsWorld::Impl::hitSlot(int index, const btCollisionWorld::LocalShapeInfo* info) const {
    const SimObject& o = simObject(index);
    std::size_t child = 0;
    if (o.children.size() > 1 && info && info->m_triangleIndex >= 0 &&
        static_cast<std::size_t>(info->m_triangleIndex) < o.children.size())
        child = static_cast<std::size_t>(info->m_triangleIndex);
    return o.children[child];
}

bool PhysicsWorld::Impl::prepareController(CharacterController& cc, ControllerState& state) {
    if (cc.world_ != &owner || cc.slot_ < 0) return false;
    sync(false);
    refreshRecord(cc.slot_);
    pushDirty();
    ColliderRecord& r = record(cc.slot_);
    if (!r.valid || r.object < 0) return false;
    SimObject& o = simObject(r.object);
    float skin = std::isfinite(cc.skinWidth) ? std::max(0.0f, cc.skinWidth) : 0.0f;
    float radius = r.shape.radius + skin;
    // From the sizes, not the posed segment, whose length wobbles in the last bit as it moves.
    float cylinder = std::max(0.0f, r.spec.height * r.scale.y - 2.0f * r.shape.radius);
    if (!o.sweepShape || radius != o.sweepRadius || cylinder != o.sweepCylinder) {
        o.sweepShape = std::make_unique<btCapsuleShape>(radius, cylinder);
        o.sweepEnd = std::make_unique<btSphereShape>(radius);
        o.sweepRadius = radius;
        o.sweepCylinder = cylinder;
    }
    state.footOffset = cylinder * 0.5f + radius;
    state.mayOverlap = r.solidsSeen != solidsMoved;
    return true;
}

// Bullet's triangle sweep, after a cheap look that throws out the triangles the swept
// capsule cannot reach: those whose plane it stays clear of (the floor it slides over) and
// those too far from its path. Bullet would run its full sweep on every one of them.
struct PhysicsWorld::Impl::MeshSweep : btTriangleConvexcastCallback {
    // The sweep in the mesh's own space.
    Vec3 start{0.0f}, motion{0.0f}, axis{0.0f, 1.0f, 0.0f};
    float half = 0.0f;    // half the core segment of the capsule
    float radius = 0.0f;  // its radius
    btVector3 direction;  // world space
    bool found = false;
    float fraction = 1.0f;
    Vec3 point{0.0f}, normal{0.0f};

    MeshSweep(const btConvexShape* shape, const btTransform& from, const btTransform& to,
              const btTransform& mesh)
        : btTriangleConvexcastCallback(shape, from, to, mesh, 0.0f) {}

    [[nodiscard]] bool unreachable(const btVector3* v) const {
        geometry::Triangle t{toDw(v[0]), toDw(v[1]), toDw(v[2])};
        Vec3 n = glm::cross(t.b - t.a, t.c - t.a);
        float len = glm::length(n);
        if (len > kNoDirection) {
            n /= len;
            float da = glm::dot(start - axis * half - t.a, n),
                  db = glm::dot(start + axis * half - t.a, n);
            if ((da > 0.0f) == (db > 0.0f) && da != 0.0f && db != 0.0f) {
                float clear = std::min(std::abs(da), std::abs(db));
                float approach = -(da > 0.0f ? 1.0f : -1.0f) * glm::dot(motion, n);
                if (approach <= kNoApproach ? clear >= radius - kReachSlack
                                            : clear - approach > radius + kReachSlack)
                    return true;
            }
        }
        float reach = radius + half + kReachSlack;
        return geometry::segmentTriangleDistanceSq(start, start + motion, t) > reach * reach;
    }
    void processTriangle(btVector3* v, int part, int index) override {
        if (!unreachable(v)) btTriangleConvexcastCallback::processTriangle(v, part, index);
    }
    btScalar reportHit(const btVector3& n, const btVector3& p, btScalar f, int, int) override {
        if (n.dot(direction) >= -kGrazing || (found && f >= fraction)) return m_hitFraction;
        found = true;
        fraction = f;
        point = toDw(p);
        normal = toDw(n) / std::max(kNoDirection, static_cast<float>(n.length()));
        m_hitFraction = f;
        return f;
    }
};

bool PhysicsWorld::Impl::sweepController(const CharacterController& cc, Vec3 from, Vec3 to,
                                         SweepHit& hit) {
    flushRebuilds();  // a hit handler of this move may have changed a body
    struct Callback : btCollisionWorld::ConvexResultCallback {
        const Impl* impl = nullptr;
        SolidFilter filter;
        btVector3 direction;
        SweptCapsule swept;
        SweepHit best;
        std::uint64_t bestId = 0;
        bool found = false;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const int index = objectIndex(*proxy);
            return filter.accepts(index) && impl->sweepMayTouch(index, swept);
        }
        void offer(float f, Vec3 point, Vec3 normal, int slot) {
            const ColliderRecord& rec = impl->record(slot);
            if (found && (f > best.fraction || (f == best.fraction && rec.id >= bestId))) return;
            found = true;
            bestId = rec.id;
            best.fraction = f;
            best.point = point;
            best.normal = normal;
            best.collider = rec.collider;
            m_closestHitFraction = f;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normalInWorldSpace) override {
            btVector3 n =
                normalInWorldSpace
                    ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Surfaces the capsule moves along or away from do not stop it.
            if (n.length2() < kNoDirection || n.normalized().dot(direction) >= -kGrazing)
                return m_closestHitFraction;
            offer(r.m_hitFraction, toDw(r.m_hitPointLocal), glm::normalize(toDw(n)),
                  impl->hitSlot(r.m_hitCollisionObject->getUserIndex(), r.m_localShapeInfo));
            return r.m_hitFraction;
        }
    };
    const ColliderRecord& r = record(cc.slot_);
    const SimObject& o = simObject(r.object);
    Callback cb;
    cb.impl = this;
    cb.filter = solidFilterFor(cc);
    cb.filter.meshes = false;
    Vec3 motion = to - from;
    if (!(glm::length(motion) > kNoMotion)) return false;
    cb.direction = toBt(motion).normalized();
    // Straight up or down the capsule can first touch only with its leading end: sweep that
    // sphere alone, which is cheaper and meets fewer triangles.
    bool vertical = motion.x == 0.0f && motion.z == 0.0f;
    const btConvexShape* shape =
        vertical ? static_cast<const btConvexShape*>(o.sweepEnd.get()) : o.sweepShape.get();
    Vec3 offset = vertical ? Vec3{0.0f, (motion.y > 0.0f ? 0.5f : -0.5f) * o.sweepCylinder, 0.0f}
                           : Vec3{0.0f};
    btTransform start = toBt(from + offset, kIdentity), end = toBt(to + offset, kIdentity);
    cb.swept = {from + offset, to + offset, o.sweepRadius,
                vertical ? 0.0f : 0.5f * o.sweepCylinder};
    world.convexSweepTest(shape, start, end, cb);

    // Meshes: the few there are, each through its own triangle tree.
    if (!meshObjects.empty()) {
        btVector3 shapeMin, shapeMax;
        shape->getAabb(btTransform::getIdentity(), shapeMin, shapeMax);
        btVector3 sweptMin = shapeMin + toBt(glm::min(from, to) + offset);
        btVector3 sweptMax = shapeMax + toBt(glm::max(from, to) + offset);
        SolidFilter solid = solidFilterFor(cc);
        for (int index : meshObjects) {
            const SimObject& m = simObject(index);
            const btBroadphaseProxy* proxy = m.object->getBroadphaseHandle();
            if (!proxy || !solid.accepts(index) ||
                !TestAabbAgainstAabb2(sweptMin, sweptMax, proxy->m_aabbMin, proxy->m_aabbMax))
                continue;
            const btTransform& meshToWorld = m.object->getWorldTransform();
            btTransform worldToMesh = meshToWorld.inverse();
            MeshSweep sweep(shape, start, end, meshToWorld);
            Quat inv = glm::inverse(toDw(meshToWorld.getRotation()));
            sweep.start = toDw(worldToMesh * start.getOrigin());
            sweep.motion = inv * motion;
            sweep.axis = inv * kUp;
            sweep.half = vertical ? 0.0f : o.sweepCylinder * 0.5f;
            sweep.radius = o.sweepRadius;
            sweep.direction = cb.direction;
            sweep.m_hitFraction = cb.m_closestHitFraction;
            // The box the shape sweeps through, in the mesh's frame (Bullet's own recipe).
            btTransform rotation(worldToMesh.getBasis() * start.getBasis());
            btVector3 boxMin, boxMax;
            shape->getAabb(rotation, boxMin, boxMax);
            meshShape(record(m.children.front()))
                .performConvexcast(&sweep, worldToMesh * start.getOrigin(),
                                   worldToMesh * end.getOrigin(), boxMin, boxMax);
            if (sweep.found)
                cb.offer(sweep.fraction, sweep.point, sweep.normal, m.children.front());
        }
    }
    if (!cb.found) return false;
    hit = cb.best;
    return true;
}

// In a crowd most of the neighbours in the swept box are passed clear of or left behind;
// Bullet's sweep (an iterated distance search) would still run on every one of them, and find
// nothing. Spheres and capsules are told apart here:
// - the swept capsule lies within its radius and half core of the line its centre runs along,
//   so a shape farther from that line than both radii cannot be touched;
// - the distance of two convex shapes, one moving in a straight line, grows all the way when it
//   grows at the start: a shape the move leaves (its core's direction from the capsule's core
//   turned away from the motion) is never touched. Bullet's sweep gives up on it at once too.
bool PhysicsWorld::Impl::sweepMayTouch(int index, const SweptCapsule& swept) const {
    const SimObject& o = simObject(index);
    if (isBody(o.kind) || o.children.size() != 1) return true;
    const WorldShape& s = record(o.children.front()).shape;
    if (s.kind != ShapeKind::Sphere && s.kind != ShapeKind::Capsule) return true;
    Vec3 onSweep, onShape;
    const float clear = swept.radius + swept.half + s.radius + kSweepSlack;
    if (geometry::segmentSegmentDistanceSq(swept.from, swept.to, s.segmentA, s.segmentB, onSweep,
                                           onShape) > clear * clear)
        return false;
    const Vec3 half{0.0f, swept.half, 0.0f};
    const float coresApart = std::sqrt(geometry::segmentSegmentDistanceSq(
        swept.from - half, swept.from + half, s.segmentA, s.segmentB, onSweep, onShape));
    if (coresApart < kSweepSlack) return true;  // no clear direction between the cores
    const Vec3 motion = swept.to - swept.from;
    return glm::dot(motion, (onShape - onSweep) / coresApart) >= -kLeaving * glm::length(motion);
}

bool PhysicsWorld::Impl::deepestPenetration(const CharacterController& cc, Vec3 center,
                                            Penetration& out) {
    flushRebuilds();  // a hit handler of this move may have changed a body
    struct Callback : btCollisionWorld::ContactResultCallback {
        SolidFilter filter;
        const btCollisionObject* self = nullptr;
        Penetration best;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.accepts(objectIndex(*proxy));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            float depth = -cp.getDistance();
            if (depth <= best.depth) return 0;
            Vec3 n = toDw(cp.m_normalWorldOnB);
            best.depth = depth;
            best.normal = w0->getCollisionObject() == self ? n : -n;
            return 0;
        }
    };
    const ColliderRecord& r = record(cc.slot_);
    SimObject& o = simObject(r.object);
    o.object->setWorldTransform(toBt(center, kIdentity));
    Callback cb;
    cb.filter = solidFilterFor(cc);
    cb.self = o.object.get();
    world.contactTest(o.object.get(), cb);
    if (!(cb.best.depth > 0.0f) || glm::length(cb.best.normal) < kShortestNormal) return false;
    out = cb.best;
    out.normal = glm::normalize(out.normal);
    return true;
}

void PhysicsWorld::Impl::placeController(CharacterController& cc, Vec3 center,
                                         std::uint64_t stampBeforeMove) {
    ColliderRecord& r = record(cc.slot_);
    SimObject& o = simObject(r.object);
    Vec3 delta = center - r.shape.position;
    r.shape.position = center;
    r.shape.segmentA += delta;
    r.shape.segmentB += delta;
    r.poseKey = chainKeys(cc.transform()).pose;
    ++r.revision;
    o.object->setWorldTransform(toBt(center, kIdentity));
    refit(*o.object);
    activateForStep(r.object);
    r.solidsSeen = solidsMoved;
    // When the controller's own transform was the only change since the last sync, and no
    // other collider rode along with it, the world is still in sync: the next query need not
    // look at every collider again.
    std::uint64_t stamp = Transform::changeStamp();
    if (syncedStamp == stampBeforeMove && stamp == stampBeforeMove + 1 && !othersHangOn(cc.slot_))
        syncedStamp = stamp;
    lastPlaced = syncedStamp == stamp ? cc.slot_ : -1;
}

bool PhysicsWorld::prepareController(CharacterController& controller, ControllerState& state) {
    return impl_->prepareController(controller, state);
}

bool PhysicsWorld::sweepController(const CharacterController& controller, Vec3 from, Vec3 to,
                                   SweepHit& hit) {
    return impl_->sweepController(controller, from, to, hit);
}

bool PhysicsWorld::deepestPenetration(const CharacterController& controller, Vec3 center,
                                      Penetration& out) {
    return impl_->deepestPenetration(controller, center, out);
}

void PhysicsWorld::placeController(CharacterController& controller, Vec3 center,
                                   std::uint64_t stampBeforeMove) {
    impl_->placeController(controller, center, stampBeforeMove);
}

}  // namespace dw
