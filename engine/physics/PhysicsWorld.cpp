// PhysicsWorld on Bullet: the public calls, the pair filter, and the life of the Bullet world.
// The inside is described in PhysicsWorldImpl.h and implemented in the PhysicsWorld*.cpp files.

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace dw {
namespace {

// Triggers are handled by the trigger pass; Bullet computes contacts for the rest only.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // The flags are joined with OR, so one trigger in the pair is enough to skip it.
    if ((a->getCollisionFlags() | b->getCollisionFlags()) &
        btCollisionObject::CF_NO_CONTACT_RESPONSE)
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool checkLayer(int layer, const char* what) {
    // Layers are bit positions in 32-bit masks; a shift outside 0 to 31 would be undefined.
    if (layer >= 0 && layer < 32) return true;
    Log::warning("PhysicsWorld: {} layer {} refused, layers are 0 to 31", what, layer);
    return false;
}

}  // namespace

// Decides whether the broadphase may keep a pair, cheapest refusals first. Two non-trigger objects
// pair only if one is dynamic: static with kinematic is refused, static with trigger is kept for
// the trigger pass.
bool PhysicsWorld::Impl::mayPair(int ia, int ib) const {
    const SimObject& a = simObject(ia);
    const SimObject& b = simObject(ib);
    if (!a.used || !b.used || a.children.empty() || b.children.empty()) return false;
    // Null is checked first so that two objects without a rigid body do not count as parts of the
    // same one.
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
    if (a.sceneObject && a.sceneObject == b.sceneObject) return false;
    if (!layersCollide(a.layer, b.layer)) return false;
    if (a.kind == ObjectKind::Trigger || b.kind == ObjectKind::Trigger) return true;
    return a.kind == ObjectKind::Dynamic || b.kind == ObjectKind::Dynamic;
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    // All bits set: every layer meets every other until setLayerCollision says otherwise.
    std::fill(std::begin(layerMasks), std::end(layerMasks), ~0u);
    world.setGravity(toBt(gravity));
    // Bullet then refreshes the bounds of active objects only, so anything else that is moved
    // needs its bounds updated explicitly.
    world.setForceUpdateAllAabbs(false);
    // New pairs are looked for once per step, tree against tree, rather than at every move.
    broadphase.m_deferedcollide = true;
    auto filter = std::make_unique<PairFilter>();
    filter->impl = this;
    pairFilter = std::move(filter);
    // Bullet keeps only the raw pointer; the pairFilter member owns the filter and must stay alive
    // while pairs are made.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
    dispatcher.setNearCallback(&nearCallback);
}

PhysicsWorld::Impl::~Impl() {
    // Colliders and rigid bodies can outlive the world. Clearing their back pointers and slots
    // makes their later calls, destructors included, see themselves as unregistered instead of
    // reaching into freed memory.
    for (ColliderRecord& r : records) {
        if (!r.collider) continue;
        r.collider->world_ = nullptr;
        r.collider->slot_ = -1;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SimObject& o = objects[i];
        if (!o.used) continue;
        if (isBody(o.kind) && o.rigidbody) {
            o.rigidbody->world_ = nullptr;
            o.rigidbody->body_ = -1;
        }
        // Objects are taken out while the Bullet world still exists to release them.
        removeFromWorld(static_cast<int>(i));
    }
}

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime), impl_(std::make_unique<Impl>(*this)) {
    // The handler captures `this` and runs one simulate() with the fixed delta time each time the
    // physics step phase comes round.
    phaseHandler_ = runtime_.addPhaseHandler(
        phase::kPhysicsStep, [this] { simulate(runtime_.time().fixedDeltaTime()); });
}

// Defined here because the unique_ptr needs the complete Impl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const noexcept {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    if (!isFinite(gravity)) {
        Log::warning("PhysicsWorld: gravity with a NaN or infinite part refused");
        return;
    }
    // Two copies are kept in step: this one answers gravity(), the other is what Bullet applies.
    impl_->gravity = gravity;
    impl_->world.setGravity(Impl::toBt(gravity));
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (!checkLayer(a, "collision") || !checkLayer(b, "collision")) return;
    std::uint32_t* masks = impl_->layerMasks;
    std::uint32_t before = masks[a];
    if (collide) {
        // The masks stay symmetric: refusing 3 and 5 clears bit 5 of masks[3] and bit 3 of
        // masks[5].
        masks[a] |= 1u << b;
        masks[b] |= 1u << a;
    } else {
        masks[a] &= ~(1u << b);
        masks[b] &= ~(1u << a);
    }
    // By that symmetry an unchanged masks[a] means masks[b] is unchanged too, and the costly
    // refiling is skipped.
    if (masks[a] == before) return;
    // Bullet keeps the pairs it has made: file every object anew so the filter sees them again.
    for (std::size_t i = 0; i < impl_->objects.size(); ++i) {
        if (!impl_->objects[i].inWorld) continue;
        impl_->removeFromWorld(static_cast<int>(i));
        impl_->addToWorld(static_cast<int>(i));
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const noexcept {
    return impl_->layersCollide(a, b);
}

void PhysicsWorld::syncTransforms() {
    impl_->sync(true);
}

void PhysicsWorld::simulate(float dt) {
    // NaN compares false with everything, so `dt <= 0` alone would let it through.
    if (!std::isfinite(dt) || dt <= 0.0f) {
        Log::warning("PhysicsWorld: a step of {} seconds refused", dt);
        return;
    }
    impl_->simulate(dt);
}

int PhysicsWorld::colliderCount() const noexcept {
    int n = 0;
    // Empty slots and colliders whose record is not valid are left out.
    for (const Impl::ColliderRecord& r : impl_->records) n += (r.collider && r.valid) ? 1 : 0;
    return n;
}

int PhysicsWorld::simulationObjectCount() const noexcept {
    // Counts Bullet objects, not colliders: one object can hold several colliders as children.
    return impl_->world.getNumCollisionObjects();
}

void PhysicsWorld::addCollider(Collider& collider) {
    // Already registered: a second record would leave the first one orphaned.
    if (collider.world_ == this) return;
    impl_->addRecord(collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (collider.world_ != this) return;
    impl_->removeRecord(collider);
}

std::uint64_t PhysicsWorld::colliderId(const Collider& collider) const {
    if (collider.world_ != this || collider.slot_ < 0) return 0;
    return impl_->record(collider.slot_).id;
}

bool PhysicsWorld::colliderInWorld(const Collider& collider) const {
    if (collider.world_ != this || collider.slot_ < 0) return false;
    const Impl::ColliderRecord& r = impl_->record(collider.slot_);
    // Being registered is not enough; the record must also be valid and placed in a simulation
    // object.
    return r.valid && r.object >= 0;
}

Rigidbody* PhysicsWorld::attachedRigidbody(const Collider& collider) const {
    if (collider.world_ != this || collider.slot_ < 0) return nullptr;
    return impl_->record(collider.slot_).rigidbody;
}

void PhysicsWorld::addRigidbody(Rigidbody& body) {
    if (body.world_ == this) return;
    impl_->addBody(body);
}

void PhysicsWorld::removeRigidbody(Rigidbody& body) {
    if (body.world_ != this) return;
    impl_->removeBody(body);
}

Vec3 PhysicsWorld::bodyVelocity(const Rigidbody& body, bool angular) const {
    // Without a simulated body, the velocities stored on the component answer.
    if (body.world_ != this || body.body_ < 0)
        return angular ? body.angularVelocity_ : body.velocity_;
    btRigidBody& bt = Impl::rigidBody(impl_->simObject(body.body_));
    return Impl::toDw(angular ? bt.getAngularVelocity() : bt.getLinearVelocity());
}

void PhysicsWorld::setBodyVelocity(Rigidbody& body, Vec3 v, bool angular) {
    (angular ? body.angularVelocity_ : body.velocity_) = v;
    if (body.world_ != this || body.body_ < 0) return;
    Impl::SimObject& o = impl_->simObject(body.body_);
    if (o.kind != Impl::ObjectKind::Dynamic)
        return;  // a kinematic body's velocity comes from its moves
    btRigidBody& bt = Impl::rigidBody(o);
    // The factors scale each axis: (0, 1, 0) turns (1, 2, 3) into (0, 2, 0), which keeps locked
    // axes still.
    if (angular)
        bt.setAngularVelocity(Impl::toBt(v) * bt.getAngularFactor());
    else
        bt.setLinearVelocity(Impl::toBt(v) * bt.getLinearFactor());
    // A sleeping body is not integrated, so without waking it the new velocity would have no
    // effect.
    bt.activate(true);
}

void PhysicsWorld::addBodyVelocity(Rigidbody& body, Vec3 dv, bool angular) {
    // Unlike setBodyVelocity, nothing is stored: a change for an unregistered body is dropped.
    if (body.world_ != this || body.body_ < 0) return;
    Impl::SimObject& o = impl_->simObject(body.body_);
    if (o.kind != Impl::ObjectKind::Dynamic) return;
    btRigidBody& bt = Impl::rigidBody(o);
    if (angular)
        bt.setAngularVelocity(bt.getAngularVelocity() + Impl::toBt(dv) * bt.getAngularFactor());
    else
        bt.setLinearVelocity(bt.getLinearVelocity() + Impl::toBt(dv) * bt.getLinearFactor());
    bt.activate(true);
}

Vec3 PhysicsWorld::angularImpulseToVelocity(const Rigidbody& body, Vec3 impulse) const {
    if (body.world_ != this || body.body_ < 0) return Vec3{0.0f};
    btRigidBody& bt = Impl::rigidBody(impl_->simObject(body.body_));
    // The world-space inverse inertia turns the impulse into a change of angular velocity, which
    // is returned and not applied.
    return Impl::toDw(bt.getInvInertiaTensorWorld() * Impl::toBt(impulse));
}

bool PhysicsWorld::bodySleeping(const Rigidbody& body) const {
    if (body.world_ != this || body.body_ < 0) return false;
    const Impl::SimObject& o = impl_->simObject(body.body_);
    // Only dynamic bodies can report sleep; a kinematic one gives false whatever its activation
    // state.
    return o.kind == Impl::ObjectKind::Dynamic && o.object->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::wakeBody(Rigidbody& body) {
    if (body.world_ != this || body.body_ < 0) return;
    // `true` forces the wake-up, since Bullet otherwise ignores the call for static and kinematic
    // objects.
    impl_->simObject(body.body_).object->activate(true);
}

}  // namespace dw
