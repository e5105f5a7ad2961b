// PhysicsWorld: change tracking. Keys of transform chains tell what moved since the last look;
// a collider whose key, fields and layer are unchanged costs nothing, and what changed goes to
// Bullet before the next step or query.

#include <cmath>
#include <cstring>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace dw {

namespace {

std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

}  // namespace

PhysicsWorld::Impl::ChainKeys PhysicsWorld::Impl::chainKeys(const Transform& t) {
    ChainKeys k{0x243f6a8885a308d3ULL, 0x13198a2e03707344ULL};
    for (const Transform* x = &t; x; x = x->parent()) {
        auto p = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(x));
        k.structure = mix(k.structure ^ p);
        k.pose = mix(k.pose ^ p ^ (static_cast<std::uint64_t>(x->version()) << 40));
    }
    return k;
}

std::uint64_t PhysicsWorld::Impl::relativeKey(const Transform& t, const Transform& body,
                                              Vec3 center) {
    std::uint32_t bits[3];
    std::memcpy(bits, &center, sizeof bits);
    std::uint64_t k = mix((static_cast<std::uint64_t>(bits[0]) << 32) ^ bits[1]) ^ bits[2];
    for (const Transform* x = &t; x && x != &body; x = x->parent()) {
        auto p = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(x));
        k = mix(k ^ p ^ (static_cast<std::uint64_t>(x->version()) << 40));
    }
    return k;
}

// Reads a collider's fields and transform again; pushes what changed (or marks it).
// A light look (before a query) reads the fields only of colliders whose transforms moved.
void PhysicsWorld::Impl::refreshRecord(int slot, bool force, bool light) {
    ColliderRecord& r = record(slot);
    Collider& c = *r.collider;
    ChainKeys keys = chainKeys(c.transform());
    if (light && !force && keys.pose == r.poseKey) return;
    ShapeSpec spec = c.shapeSpec();
    int layer = c.object().layer();
    bool trigger = c.isTrigger && !r.controller && !r.mesh;
    if (!force && keys.pose == r.poseKey && spec == r.spec && layer == r.layer &&
        trigger == r.trigger)
        return;

    bool resized = !(spec == r.spec);
    bool structural =
        force || keys.structure != r.structureKey || trigger != r.trigger || layer != r.layer;
    r.poseKey = keys.pose;
    r.structureKey = keys.structure;
    r.spec = spec;
    ++r.revision;
    if (structural) {
        Rigidbody* rb = findRigidbody(c);
        bool moveObject = rb != r.rigidbody || trigger != r.trigger || layer != r.layer;
        if (moveObject && r.object >= 0)
            detach(slot);
        else if (moveObject)
            unlistFromBody(slot);
        r.rigidbody = rb;
        r.trigger = trigger;
        r.layer = layer;
        listByLayer(slot);
        // A controller now carries this collider, or no longer does.
        bool onController = hangsOnController(r);
        if (onController || r.onController) ++controllersLoaded;
        r.onController = onController;
    }
    std::string problem;
    WorldShape shape;
    Vec3 scale;
    if (!computeShape(r, shape, scale, problem)) {
        if (r.object >= 0) detach(slot);
        r.valid = false;
        logProblem(r, problem);
        return;
    }
    // A controller moved or resized from outside looks for overlaps at its next move; one
    // only turned need not.
    if (resized || shape.position != r.shape.position) r.solidsSeen = ~0ULL;
    r.shape = shape;
    r.scale = scale;
    if (shapeOutdated(r)) {
        if (r.object >= 0) detach(slot);
        if (!buildShape(r, problem)) {
            r.valid = false;
            logProblem(r, problem);
            return;
        }
    }
    r.valid = true;
    r.loggedProblem.clear();
    if (r.object < 0) {
        attach(slot);
        return;
    }
    SimObject& o = simObject(r.object);
    if (!isBody(o.kind)) {
        markDirty(r.object);
        return;
    }
    // A body's child that only rode along with the body needs nothing pushed.
    std::uint64_t rel = relativeKey(c.transform(), o.rigidbody->transform(), spec.center);
    if (rel == r.relativeKey) return;
    r.relativeKey = rel;
    o.childrenDirty = true;
    markDirty(r.object);
}

// Sends changed transforms to Bullet. A full pass (each step, and after colliders joined)
// reads every collider's fields; a light pass (before a query, when some transform changed)
// reads those of the colliders that moved.
void PhysicsWorld::Impl::sync(bool full) {
    flushRebuilds();
    std::uint64_t stamp = Transform::changeStamp();
    if (!full && stamp == syncedStamp && !recordsDirty && dirtyObjects.empty()) return;
    if (!full && stamp == syncedStamp + 1 && !recordsDirty && dirtyObjects.empty() &&
        onlyTheLastPlacedControllerChanged())
        return;
    const std::uint64_t layerStamp = SceneObject::layerChangeStamp();
    bool light = !full && !recordsDirty;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].collider) refreshRecord(static_cast<int>(i), false, light);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SimObject& o = objects[i];
        if (o.used && isBody(o.kind)) refreshBodyPose(static_cast<int>(i));
    }
    pushDirty();
    syncedStamp = Transform::changeStamp();
    recordsDirty = false;
    if (full) layersSeen = layerStamp;
    // Trees grown one insertion at a time (a scene just built) are rebuilt once.
    if (addedSinceOptimize > kTreeRebuildAfter &&
        addedSinceOptimize * kTreeRebuildShare > world.getNumCollisionObjects()) {
        broadphase.optimize();
        addedSinceOptimize = 0;
    }
}

void PhysicsWorld::Impl::pushDirty() {
    flushRebuilds();
    for (std::size_t k = 0; k < dirtyObjects.size(); ++k) {
        int index = dirtyObjects[k];
        SimObject& o = simObject(index);
        o.dirty = false;
        if (!o.used) continue;
        if (isBody(o.kind)) {
            if (o.childrenDirty) pushBodyChildren(index);
            o.childrenDirty = false;
        } else {
            const ColliderRecord& r = record(o.children.front());
            o.object->setWorldTransform(toBt(r.shape.position, r.shape.rotation));
        }
        if (o.inWorld) refit(*o.object);
        // A dynamic body is woken only by a teleport or a change of shape (below), never by
        // its own write-back, so that it can fall asleep.
        if (o.kind != ObjectKind::Dynamic) activateForStep(index);
    }
    dirtyObjects.clear();
}

// A body's own transform moved: teleport dynamic bodies (velocity kept), move kinematic ones.
void PhysicsWorld::Impl::refreshBodyPose(int index) {
    SimObject& o = simObject(index);
    Rigidbody& rb = *o.rigidbody;
    std::uint64_t key = chainKeys(rb.transform()).pose;
    if (key == o.poseKey) return;
    o.poseKey = key;
    Vec3 p = rb.transform().position();
    Quat q = rb.transform().rotation();
    if (!isFinite(p) || !isFinite(q)) return;
    o.position = p;
    o.rotation = q;
    btRigidBody& body = rigidBody(o);
    btTransform t = toBt(p, q);
    body.setWorldTransform(t);
    // A kinematic body keeps its last step's pose as the interpolation pose: Bullet takes
    // its velocity (what contacts push with) from the difference at the next step.
    if (o.kind == ObjectKind::Dynamic) {
        body.setInterpolationWorldTransform(t);
        body.activate(true);
    }
    markDirty(index);
}

void PhysicsWorld::Impl::pushBodyChildren(int index) {
    SimObject& o = simObject(index);
    btTransform inverseBody = toBt(o.position, o.rotation).inverse();
    bool changed = false;
    for (std::size_t i = 0; i < o.children.size(); ++i) {
        const ColliderRecord& r = record(o.children[i]);
        btTransform local = inverseBody * toBt(r.shape.position, r.shape.rotation);
        const btTransform& old = o.compound->getChildTransform(static_cast<int>(i));
        if ((local.getOrigin() - old.getOrigin()).length2() > kChildMovedSq ||
            std::abs(std::abs(local.getRotation().dot(old.getRotation())) - 1.0f) > kChildTurned) {
            o.compound->updateChildTransform(static_cast<int>(i), local, false);
            changed = true;
        }
    }
    if (changed) {
        o.compound->recalculateLocalAabb();
        if (o.kind == ObjectKind::Dynamic) {
            applyMass(index);
            o.object->activate(true);
        }
    }
}

// Whether the one change since the last sync was to the transform of the controller placed
// last (the creature that moved, then turned), with no other collider hanging on it; then
// that controller alone is read again, and the world is in sync without a look at every
// collider. A crowd of walkers that each move and turn costs what each one costs.
bool PhysicsWorld::Impl::onlyTheLastPlacedControllerChanged() {
    if (lastPlaced < 0 || static_cast<std::size_t>(lastPlaced) >= records.size()) return false;
    const ColliderRecord& r = record(lastPlaced);
    if (!r.collider || !r.controller) return false;
    if (Transform::lastChanged() != &r.collider->transform() || othersHangOn(lastPlaced))
        return false;
    refreshRecord(lastPlaced, false, true);
    pushDirty();
    syncedStamp = Transform::changeStamp();
    return true;
}

// A look through the controller's object and everything below it, made again only after a
// collider on some controller joined, left or hung elsewhere: every move of a crowd of walkers
// would otherwise read every part of every walker.
bool PhysicsWorld::Impl::othersHangOn(int slot) {
    ColliderRecord& r = record(slot);
    if (r.loadSeen != controllersLoaded) {
        r.othersOn = collidersBelow(r.collider->object(), *r.collider);
        r.loadSeen = controllersLoaded;
    }
    return r.othersOn;
}

// Whether the object or anything below it carries a collider other than `self`.
bool PhysicsWorld::Impl::collidersBelow(const SceneObject& o, const Collider& self) {
    for (const auto& c : o.components()) {
        if (c.get() != &self && dynamic_cast<const Collider*>(c.get())) return true;
    }
    for (const Transform* child : o.transform().children()) {
        if (collidersBelow(child->object(), self)) return true;
    }
    return false;
}

// Whether a character controller in the world, other than the record's own collider, sits on
// its object or on one above it.
bool PhysicsWorld::Impl::hangsOnController(const ColliderRecord& r) const {
    const Transform& own = r.collider->transform();
    for (const Transform* t = &own; t; t = t->parent()) {
        auto it = controllersByObject.find(&t->object());
        if (it == controllersByObject.end()) continue;
        if (it->second - (r.controller && t == &own ? 1 : 0) > 0) return true;
    }
    return false;
}

}  // namespace dw
