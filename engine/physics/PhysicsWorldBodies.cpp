// PhysicsWorld: rigid bodies (their fields, forces and velocities), the simulation step, and
// the write-back of dynamic bodies to their transforms.

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace dw {

namespace {

// Exact comparison on purpose: writeBack uses it to leave a body alone when the step did not move
// it, while even the smallest real movement still counts.
bool samePose(Vec3 pa, Quat qa, Vec3 pb, Quat qb) {
    return pa == pb && qa == qb;
}

}  // namespace

// Builds the simulation object and its Bullet body from the component's current fields, links the
// two through `world_` and `body_`, then takes over the colliders below it. The links have to be
// set before that last part, because findRigidbody must be able to return this body there.
void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
    int index = newObject(bodyKind(rb));
    SimObject& o = simObject(index);
    o.rigidbody = &rb;
    o.layer = rb.object().layer();
    o.position = rb.transform().position();
    o.rotation = rb.transform().rotation();
    // A pose that is not finite starts at the origin or without rotation, so no NaN enters the
    // simulation. The transform itself is not changed here.
    if (!isFinite(o.position)) o.position = Vec3{0.0f};
    if (!isFinite(o.rotation)) o.rotation = kIdentity;
    o.poseKey = chainKeys(rb.transform()).pose;
    o.mass = (rb.mass > 0.0f && std::isfinite(rb.mass)) ? rb.mass : 1.0f;
    if (!(rb.mass > 0.0f && std::isfinite(rb.mass))) {
        Log::warning("{}: Rigidbody mass {} refused, mass must be above 0; using {}",
                     rb.object().name(), rb.mass, o.mass);
        o.massLogged = true;
    }
    // A body may have no collider at all; this small sphere gives its compound a child shape from
    // the start.
    o.placeholder = std::make_unique<btSphereShape>(kPlaceholderRadius);
    o.compound->addChildShape(btTransform::getIdentity(), o.placeholder.get());
    // Bullet takes mass 0 as "not moved by forces", which is what a kinematic body needs. There is
    // no motion state: writeBack reads the pose from the body's world transform instead.
    btRigidBody::btRigidBodyConstructionInfo info(o.kind == ObjectKind::Dynamic ? o.mass : 0.0f,
                                                  nullptr, o.compound.get());
    auto body = std::make_unique<btRigidBody>(info);
    // Otherwise Bullet would put the world's gravity on the body when it is added, overriding what
    // applyBodyFields sets from `useGravity`.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setWorldTransform(toBt(o.position, o.rotation));
    // Bullet derives a kinematic body's velocity from the difference between this pose and the
    // current one. Left at identity, the first step would see a jump from the origin.
    body->setInterpolationWorldTransform(body->getWorldTransform());
    body->setSleepingThresholds(kSleepSpeed, kSleepSpeed);
    o.object = std::move(body);
    rb.world_ = &owner;
    rb.body_ = index;
    listBody(rb);
    rebuildBody(index);
    btRigidBody& bt = rigidBody(simObject(index));
    // The velocity held by the component is handed over, including what removeBody saved there, so
    // a dynamic body that is disabled and enabled again goes on moving as before.
    if (simObject(index).kind == ObjectKind::Dynamic) {
        bt.setLinearVelocity(toBt(rb.velocity_));
        bt.setAngularVelocity(toBt(rb.angularVelocity_));
    }
    // Damping depends on the step length, so the last one is used for now; simulate calls this
    // again with the real one before stepping.
    applyBodyFields(index, lastDt);

    // Colliders already enabled below it whose nearest body it now is join it.
    std::vector<Collider*> colliders = std::move(colliderScratch);
    colliders.clear();
    rb.object().appendComponentsInChildren(colliders);
    for (Collider* c : colliders) {
        if (c->world_ != &owner || c->slot_ < 0) continue;
        ColliderRecord& r = record(c->slot_);
        // A collider below a nested body stays with that nearer body, and one that already belongs
        // to this body needs no move.
        if (findRigidbody(*c) != &rb || r.rigidbody == &rb) continue;
        int slot = c->slot_;
        // Detached while its record still names the old body, and attached only once it names the
        // new one.
        detach(slot);
        record(slot).rigidbody = &rb;
        attach(slot);
    }
    colliders.clear();
    colliderScratch = std::move(colliders);
}

// Does nothing for a body that is not in the world. Otherwise the order matters: save the
// velocities, take the body out, free what its colliders used, find each collider its next body,
// and only then attach them again.
void PhysicsWorld::Impl::removeBody(Rigidbody& rb) {
    int index = rb.body_;
    if (index < 0) return;
    SimObject& o = simObject(index);
    btRigidBody& body = rigidBody(o);
    rb.velocity_ = toDw(body.getLinearVelocity());
    rb.angularVelocity_ = toDw(body.getAngularVelocity());
    std::vector<int> attached = std::move(detachedScratch);  // a removal within keeps its own
    attached.assign(o.attached.begin(), o.attached.end());
    std::sort(attached.begin(), attached.end());  // they find their new places in id order
    removeFromWorld(index);
    rb.body_ = -1;  // findRigidbody no longer sees it
    unlistBody(rb);
    for (int slot : attached) {
        ColliderRecord& r = record(slot);
        // Only objects a collider has to itself are freed here. The body's own object is shared by
        // its colliders and is freed once, after the loop.
        if (r.object >= 0 && r.object != index) freeObject(r.object);
        r.object = -1;
        r.attachedTo = r.attachedAt = -1;
        r.rigidbody = findRigidbody(*r.collider, &rb);
    }
    simObject(index).attached.clear();
    freeObject(index);
    rb.world_ = nullptr;
    for (int slot : attached) attach(slot);
    attached.clear();
    detachedScratch = std::move(attached);
}

// Rigid body fields, read at every step (and when a body joins).
void PhysicsWorld::Impl::applyBodyFields(int index, float dt) {
    SimObject& o = simObject(index);
    Rigidbody& rb = *o.rigidbody;
    btRigidBody& body = rigidBody(o);
    int layer = rb.object().layer();
    ObjectKind kind = bodyKind(rb);
    if (kind != o.kind || layer != o.layer) {
        // A new kind or layer: Bullet files the body anew, pairs included.
        o.kind = kind;
        o.layer = layer;
        // Colliders with an object apart from the body's carry their own pointer to the rigid
        // body, which is kept current here.
        for (int slot : o.attached) {
            ColliderRecord& r = record(slot);
            if (r.object >= 0 && r.object != index) simObject(r.object).rigidbody = &rb;
        }
        // From now on the transform moves the body, so speed left from its dynamic time must not
        // carry on.
        if (kind == ObjectKind::Kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        rebuildBody(index);
    }
    // Mass, drag, gravity and constraints below matter only to dynamic bodies.
    if (o.kind == ObjectKind::Kinematic) return;
    if (rb.mass > 0.0f && std::isfinite(rb.mass)) {
        // A valid mass arms the warning again, so each run of bad values is logged once and not in
        // every step.
        o.massLogged = false;
        if (rb.mass != o.mass) {
            o.mass = rb.mass;
            applyMass(index);
        }
    } else if (!o.massLogged) {
        o.massLogged = true;
        Log::warning("{}: Rigidbody mass {} refused, mass must be above 0; keeping {}",
                     rb.object().name(), rb.mass, o.mass);
    }
    if (rb.drag != o.drag || rb.angularDrag != o.angularDrag || dt != o.dampingDt) {
        o.drag = rb.drag;
        o.angularDrag = rb.angularDrag;
        o.dampingDt = dt;
        // Our drag takes drag · dt of the velocity per step; Bullet keeps (1 - d)^dt of it.
        auto damping = [dt](float drag) {
            if (!std::isfinite(drag) || drag <= 0.0f || !(dt > 0.0f)) return 0.0f;
            // Solves (1 - d)^dt = 1 - drag · dt for d. With drag 2 and dt 0.02, 0.96 of the
            // velocity is kept per step, so d = 1 - 0.96^50, about 0.87. Once drag · dt reaches 1
            // nothing is kept and d is 1.
            float kept = std::max(0.0f, 1.0f - drag * dt);
            return std::clamp(1.0f - std::pow(kept, 1.0f / dt), 0.0f, 1.0f);
        };
        body.setDamping(damping(rb.drag), damping(rb.angularDrag));
    }
    btVector3 g = rb.useGravity ? toBt(gravity) : btVector3(0, 0, 0);
    // Bullet does not move a sleeping body, so one resting in mid-air or on a floor has to be
    // woken to feel the new gravity.
    if (body.getGravity() != g) {
        body.setGravity(g);
        body.activate(true);
    }
    auto freeAxis = [&](RigidbodyConstraints c) {
        return hasConstraint(rb.constraints, c) ? 0.0f : 1.0f;
    };
    btVector3 linear(freeAxis(RigidbodyConstraints::FreezePositionX),
                     freeAxis(RigidbodyConstraints::FreezePositionY),
                     freeAxis(RigidbodyConstraints::FreezePositionZ));
    btVector3 angular(freeAxis(RigidbodyConstraints::FreezeRotationX),
                      freeAxis(RigidbodyConstraints::FreezeRotationY),
                      freeAxis(RigidbodyConstraints::FreezeRotationZ));
    if (rb.freezeRotation) angular.setZero();
    body.setLinearFactor(linear);
    // The factor scales what forces and impulses add, not the spin a body already has, so freezing
    // all three axes also clears the spin.
    if (body.getAngularFactor() != angular) {
        body.setAngularFactor(angular);
        if (angular.isZero()) body.setAngularVelocity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::applyForces(int index) {
    SimObject& o = simObject(index);
    Rigidbody& rb = *o.rigidbody;
    btRigidBody& body = rigidBody(o);
    if (o.kind == ObjectKind::Dynamic) {
        // Accelerations become forces through the mass: 5 m/s² on a body of mass 2 adds a force of
        // 10.
        Vec3 force = rb.pendingForce_ + rb.pendingAcceleration_ * o.mass;
        Vec3 torque = rb.pendingTorque_;
        if (rb.pendingAngularAcceleration_ != Vec3{0.0f}) {
            // This is the inverse inertia in world space; inverting it gives the inertia that
            // turns an angular acceleration into a torque. When it is singular there is no such
            // torque, and the acceleration is dropped.
            btMatrix3x3 inertia = body.getInvInertiaTensorWorld();
            if (inertia.determinant() != 0.0f)
                torque += toDw(inertia.inverse() * toBt(rb.pendingAngularAcceleration_));
        }
        if (force != Vec3{0.0f}) {
            body.applyCentralForce(toBt(force));
            body.activate(true);
        }
        if (torque != Vec3{0.0f}) {
            body.applyTorque(toBt(torque));
            body.activate(true);
        }
    }
    // Forces on kinematic bodies are dropped: they move only by their transform.
    rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingTorque_ =
        rb.pendingAngularAcceleration_ = Vec3{0.0f};
}

// Dynamic bodies hand their new pose to their transforms.
void PhysicsWorld::Impl::writeBack() {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SimObject& o = objects[i];
        if (!o.used || o.kind != ObjectKind::Dynamic) continue;
        btRigidBody& body = rigidBody(o);
        const btTransform& t = body.getWorldTransform();
        Vec3 p = toDw(t.getOrigin());
        Quat q = glm::normalize(toDw(t.getRotation()));
        // `o.position` and `o.rotation` still hold the last good pose, since they are updated only
        // further down. The transform never receives the bad values.
        if (!isFinite(p) || !isFinite(q)) {
            Log::error(
                "{}: the simulation lost this body (not a number); it is put back where it was",
                o.rigidbody->object().name());
            body.setWorldTransform(toBt(o.position, o.rotation));
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        if (samePose(p, q, o.position, o.rotation)) continue;
        o.position = p;
        o.rotation = q;
        o.rigidbody->transform().setPositionAndRotation(p, q);
        // Taken after the write, so the stored key belongs to the pose just written.
        o.poseKey = chainKeys(o.rigidbody->transform()).pose;
        // Bullet last fitted the box before it moved the body: refit it for queries and
        // the trigger pass.
        refit(body);
    }
}

// Puts non-dynamic objects to sleep once their active time is over, and closes the gaps in the
// list as it goes: `w` is where the next kept entry lands. An object active until step 7 falls
// asleep at the end of step 7, as `stepCount` has already been raised by then.
void PhysicsWorld::Impl::sleepIdleObjects() {
    std::size_t w = 0;
    for (std::size_t k = 0; k < activeObjects.size(); ++k) {
        int index = activeObjects[k];
        SimObject& o = simObject(index);
        if (!o.used || !o.object || o.kind == ObjectKind::Dynamic || o.activeUntilStep < 0)
            continue;
        if (o.activeUntilStep <= stepCount) {
            o.activeUntilStep = -1;
            o.object->forceActivationState(ISLAND_SLEEPING);
            continue;
        }
        activeObjects[w++] = index;
    }
    activeObjects.resize(w);
}

void PhysicsWorld::Impl::simulate(float dt) {
    // Trigger handlers run inside runTriggers, near the end of a step; a nested step would move
    // bodies and change pairs in the middle of that pass.
    if (dispatching > 0) {
        Log::error("PhysicsWorld: a trigger handler asked for another physics step; refused");
        return;
    }
    sync(true);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].used && isBody(objects[i].kind)) {
            applyBodyFields(static_cast<int>(i), dt);
            applyForces(static_cast<int>(i));
        }
    }
    pushDirty();
    lastDt = dt;
    // With 0 substeps Bullet takes a single step of exactly `dt`, without saving up time or
    // interpolating poses.
    world.stepSimulation(dt, 0, dt);
    ++stepCount;
    std::uint64_t refitsBefore = refits;
    writeBack();
    // Colliders on children of a moved body got new world poses through the write-back, so
    // transforms are read once more before triggers are judged.
    sync(false);
    // What moved after the step (bodies' write-back and what rides on them) may have new
    // pairs for the trigger pass.
    if (refits != refitsBefore) broadphase.calculateOverlappingPairs(&dispatcher);
    sleepIdleObjects();
    runTriggers();
    compactIfWorthIt();
}

}  // namespace dw
