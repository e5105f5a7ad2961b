// PhysicsWorld: collider records, their Bullet shapes, the simulation objects that hold them,
// and which object a collider is part of (its own, or its rigid body's compound).

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace dw {

// Said once per problem, not at every look.
void PhysicsWorld::Impl::logProblem(ColliderRecord& r, const std::string& problem,
                                    bool outOfWorld) {
    if (r.loggedProblem == problem) return;
    r.loggedProblem = problem;
    Log::warning("{}: {} {}{}", r.collider->object().name(), r.collider->typeName(), problem,
                 outOfWorld ? "; it takes no part in physics until fixed" : "");
}

// Pose and scaled size of a collider from its fields and transform; false with a reason
// when the size is not usable.
bool PhysicsWorld::Impl::computeShape(ColliderRecord& r, WorldShape& out, Vec3& scaleOut,
                                      std::string& problem) const {
    const Collider& c = *r.collider;
    const ShapeSpec& spec = r.spec;
    const Transform& t = c.transform();
    Vec3 s = glm::abs(t.lossyScale());
    scaleOut = s;
    out = WorldShape{};
    out.kind = spec.kind;
    out.rotation = r.controller ? kIdentity : t.rotation();
    switch (spec.kind) {
        case ShapeKind::Box: {
            Vec3 size = spec.size * s;
            if (!isFinite(size) ||
                !(size.x > kSmallestSize && size.y > kSmallestSize && size.z > kSmallestSize)) {
                problem = "has a size that is not above 0 on every axis";
                return false;
            }
            out.position = t.transformPoint(spec.center);
            out.halfExtents = size * 0.5f;
            break;
        }
        case ShapeKind::Sphere: {
            float radius = spec.radius * std::max({s.x, s.y, s.z});
            if (!std::isfinite(radius) || !(radius > kSmallestSize)) {
                problem = "has a radius that is not above 0";
                return false;
            }
            out.position = t.transformPoint(spec.center);
            out.segmentA = out.segmentB = out.position;
            out.radius = radius;
            break;
        }
        case ShapeKind::Capsule: {
            int axis = r.controller ? 1 : static_cast<int>(spec.axis);
            if (axis < 0 || axis > 2) {
                problem = "has a direction that is not X, Y or Z";
                return false;
            }
            float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float radius = spec.radius * radial;
            float height = spec.height * s[axis];
            if (!std::isfinite(radius) || !std::isfinite(height) || !(radius > kSmallestSize) ||
                !(height > kSmallestSize)) {
                problem = "has a radius or height that is not above 0";
                return false;
            }
            out.position = t.transformPoint(spec.center);
            Vec3 unit{0.0f};
            unit[axis] = 1.0f;
            Vec3 dir = out.rotation * unit;
            float half = std::max(0.0f, height * 0.5f - radius);
            out.segmentA = out.position - dir * half;
            out.segmentB = out.position + dir * half;
            out.radius = radius;
            break;
        }
        case ShapeKind::Mesh:
            out.position = t.position();
            break;
    }
    if (!isFinite(out.position) || !isFinite(out.rotation)) {
        problem = "has a position that is not a number";
        return false;
    }
    return true;
}

// Builds the Bullet shape of a record from its posed size; false with a reason for meshes
// that cannot be used.
bool PhysicsWorld::Impl::buildShape(ColliderRecord& r, std::string& problem) {
    retireShape(r);
    r.btShape.reset();
    r.meshData.reset();
    const WorldShape& s = r.shape;
    switch (s.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(toBt(s.halfExtents));
            float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            box->setMargin(std::min(kBoxMargin, smallest * kBoxMarginShare));
            r.btShape = std::move(box);
            break;
        }
        case ShapeKind::Sphere:
            r.btShape = std::make_unique<btSphereShape>(s.radius);
            break;
        case ShapeKind::Capsule: {
            float cylinder = glm::length(s.segmentB - s.segmentA);
            int axis = r.controller ? 1 : static_cast<int>(r.spec.axis);
            if (axis == 0)
                r.btShape = std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            else if (axis == 2)
                r.btShape = std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
            else
                r.btShape = std::make_unique<btCapsuleShape>(s.radius, cylinder);
            break;
        }
        case ShapeKind::Mesh: {
            const MeshCollider& m = *r.mesh;
            if (m.indices.size() < 3) {
                problem = "has no triangles";
                return false;
            }
            if (m.indices.size() % 3 != 0) {
                problem = "has an index count that is not a multiple of 3";
                return false;
            }
            if (m.vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
                m.indices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
                problem = "is too large";
                return false;
            }
            auto data = std::make_unique<MeshData>();
            data->vertices.reserve(m.vertices.size() * 3);
            for (Vec3 v : m.vertices) {
                if (!isFinite(v)) {
                    problem = "has a vertex that is not a number";
                    return false;
                }
                Vec3 scaled = v * r.scale;
                data->vertices.insert(data->vertices.end(), {scaled.x, scaled.y, scaled.z});
            }
            data->indices.reserve(m.indices.size());
            for (std::uint32_t i : m.indices) {
                if (i >= m.vertices.size()) {
                    problem = "has an index past its last vertex";
                    return false;
                }
                data->indices.push_back(static_cast<int>(i));
            }
            data->array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(data->indices.size() / 3), data->indices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(m.vertices.size()),
                data->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            r.btShape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true, true);
            r.meshData = std::move(data);
            break;
        }
    }
    r.builtSpec = r.spec;
    r.builtScale = r.scale;
    return true;
}

// Whether the Bullet shape must be rebuilt: anything but the centre changed.
bool PhysicsWorld::Impl::shapeOutdated(const ColliderRecord& r) {
    if (!r.btShape) return true;
    ShapeSpec a = r.spec, b = r.builtSpec;
    a.center = b.center = Vec3{0.0f};
    return !(a == b) || r.scale != r.builtScale;
}

// A slot taken again starts afresh but keeps its lists' storage.
void PhysicsWorld::Impl::resetObject(SimObject& o) {
    std::vector<int> children = std::move(o.children);
    std::vector<int> attached = std::move(o.attached);
    o = SimObject{};
    children.clear();
    attached.clear();
    o.children = std::move(children);
    o.attached = std::move(attached);
}

int PhysicsWorld::Impl::newObject(ObjectKind kind) {
    int index;
    if (!freeObjects.empty()) {
        index = freeObjects.back();
        freeObjects.pop_back();
    } else {
        index = static_cast<int>(objects.size());
        objects.emplace_back();
    }
    SimObject& o = simObject(index);
    resetObject(o);
    o.used = true;
    o.kind = kind;
    if (isBody(kind)) o.compound = std::make_unique<btCompoundShape>(false, 4);
    return index;
}

// Our filters replace every use Bullet makes of a proxy's filter group, so the group holds
// the record of a single-collider object: queries then go from a tree leaf to the record
// without touching the object (-1 for bodies).
int PhysicsWorld::Impl::proxyTag(const SimObject& o) const {
    return isBody(o.kind) || o.children.size() != 1 ? -1 : o.children.front();
}

void PhysicsWorld::Impl::addToWorld(int index) {
    SimObject& o = simObject(index);
    if (o.inWorld) return;
    btCollisionObject* obj = o.object.get();
    obj->setUserIndex(index);
    int tag = proxyTag(o);
    if (auto* body = btRigidBody::upcast(obj))
        world.addRigidBody(body, tag, -1);
    else
        world.addCollisionObject(obj, tag, -1);
    o.inWorld = true;
    ++addedSinceOptimize;
    ++solidsMoved;
    activateForStep(index);
}

void PhysicsWorld::Impl::removeFromWorld(int index) {
    SimObject& o = simObject(index);
    if (!o.inWorld) return;
    if (auto* body = btRigidBody::upcast(o.object.get()))
        world.removeRigidBody(body);
    else
        world.removeCollisionObject(o.object.get());
    o.inWorld = false;
}

void PhysicsWorld::Impl::freeObject(int index) {
    removeFromWorld(index);
    SimObject& o = simObject(index);
    if (o.mesh) std::erase(meshObjects, index);
    resetObject(o);
    freeObjects.push_back(index);
}

// A non-dynamic object stays awake until the step after its last move, so Bullet looks at
// its pairs with dynamic bodies exactly when something may have changed.
void PhysicsWorld::Impl::activateForStep(int index) {
    SimObject& o = simObject(index);
    if (!o.object) return;
    if (o.kind == ObjectKind::Dynamic) {
        o.object->activate(true);
        return;
    }
    if (o.activeUntilStep < 0) activeObjects.push_back(index);
    o.activeUntilStep = stepCount + 1;
    o.object->forceActivationState(ACTIVE_TAG);
}

// A moved object's box in the broadphase; its new pairs are found at the next pair update.
void PhysicsWorld::Impl::refit(btCollisionObject& obj) {
    world.updateSingleAabb(&obj);
    ++refits;
    const SimObject& o = simObject(obj.getUserIndex());
    if (o.kind != ObjectKind::Trigger && o.kind != ObjectKind::Controller) ++solidsMoved;
}

// A single-collider object: static collider, trigger or character controller.
void PhysicsWorld::Impl::makeSingle(int slot, ObjectKind kind) {
    ColliderRecord& r = record(slot);
    int index = newObject(kind);
    SimObject& o = simObject(index);
    o.rigidbody = r.rigidbody;
    o.sceneObject = &r.collider->object();
    o.layer = r.layer;
    o.children.push_back(slot);
    // The shape itself, posed by the object's transform: a compound of one would make
    // Bullet build (and allocate) compound algorithms for every sweep and contact test.
    o.object = std::make_unique<btCollisionObject>();
    o.object->setCollisionShape(r.btShape.get());
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kind == ObjectKind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.object->setCollisionFlags(flags);
    o.object->setWorldTransform(toBt(r.shape.position, r.shape.rotation));
    o.mesh = r.mesh != nullptr;
    if (o.mesh) meshObjects.push_back(index);
    r.object = index;
    addToWorld(index);
}

// The body object of a rigid body, rebuilt from its attached non-trigger colliders.
void PhysicsWorld::Impl::rebuildBody(int index) {
    SimObject& o = simObject(index);
    o.rebuildPending = false;
    removeFromWorld(index);
    const Rigidbody& rb = *o.rigidbody;
    o.compound = std::make_unique<btCompoundShape>(false, 4);
    o.children.clear();
    // Slots are in id order: children in slot order come in id order.
    std::sort(o.attached.begin(), o.attached.end());
    for (std::size_t i = 0; i < o.attached.size(); ++i)
        record(o.attached[i]).attachedAt = static_cast<int>(i);
    btTransform inverseBody = toBt(o.position, o.rotation).inverse();
    for (int slot : o.attached) {
        ColliderRecord& r = record(slot);
        if (r.object != index) continue;
        o.children.push_back(slot);
        o.compound->addChildShape(inverseBody * toBt(r.shape.position, r.shape.rotation),
                                  r.btShape.get());
        r.inCompound = true;
        r.relativeKey = relativeKey(r.collider->transform(), rb.transform(), r.spec.center);
    }
    if (o.children.empty()) {
        // Bullet needs a shape; this one never pairs with anything (see mayPair).
        if (!o.placeholder) o.placeholder = std::make_unique<btSphereShape>(kPlaceholderRadius);
        o.compound->addChildShape(btTransform::getIdentity(), o.placeholder.get());
    }
    btRigidBody& body = rigidBody(o);
    body.setCollisionShape(o.compound.get());
    applyMass(index);
    addToWorld(index);
}

// Colliders joining or leaving a body mark it; its compound is rebuilt once, at the next step,
// query or move (flushRebuilds), however many came or went.
void PhysicsWorld::Impl::requestRebuild(int index) {
    SimObject& o = simObject(index);
    if (o.rebuildPending) return;
    o.rebuildPending = true;
    pendingRebuilds.push_back(index);
}

void PhysicsWorld::Impl::flushRebuilds() {
    // Rebuilding a body never asks for another rebuild, so the list is stable while it runs.
    for (int index : pendingRebuilds) {
        SimObject& o = simObject(index);
        if (o.used && o.rebuildPending && isBody(o.kind)) rebuildBody(index);
    }
    pendingRebuilds.clear();
    retiredShapes.clear();  // no compound holds them any more
}

// A shape that goes while a compound waiting for its rebuild may still hold it is kept until
// the rebuild.
void PhysicsWorld::Impl::retireShape(ColliderRecord& r) {
    if (r.inCompound && r.btShape) retiredShapes.push_back(std::move(r.btShape));
    r.inCompound = false;
}

void PhysicsWorld::Impl::applyMass(int index) {
    SimObject& o = simObject(index);
    btRigidBody& body = rigidBody(o);
    if (o.kind == ObjectKind::Kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        o.compound->calculateLocalInertia(o.mass, inertia);
        body.setMassProps(o.mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body.updateInertiaTensor();
}

// A record joins the attached list of its body's object; a swap takes it out again, so a body
// with many colliders loses each in constant time.
void PhysicsWorld::Impl::listOnBody(int slot, int body) {
    ColliderRecord& r = record(slot);
    std::vector<int>& list = simObject(body).attached;
    r.attachedTo = body;
    r.attachedAt = static_cast<int>(list.size());
    list.push_back(slot);
}

void PhysicsWorld::Impl::unlistFromBody(int slot) {
    ColliderRecord& r = record(slot);
    if (r.attachedTo < 0) return;
    std::vector<int>& list = simObject(r.attachedTo).attached;
    int last = list.back();
    list[static_cast<std::size_t>(r.attachedAt)] = last;
    record(last).attachedAt = r.attachedAt;
    list.pop_back();
    r.attachedTo = r.attachedAt = -1;
}

// Bodies on one object keep the order of its components, so the first one is the one used.
void PhysicsWorld::Impl::listBody(Rigidbody& rb) {
    PoolVector<Rigidbody*>& list = bodiesByObject[&rb.object()];
    list.push_back(&rb);
    if (list.size() < 2) return;
    const auto& components = rb.object().components();
    auto place = [&](const Rigidbody* b) {
        return std::find_if(components.begin(), components.end(),
                            [b](const auto& c) { return c.get() == b; }) -
               components.begin();
    };
    std::sort(list.begin(), list.end(),
              [&](const Rigidbody* a, const Rigidbody* b) { return place(a) < place(b); });
}

void PhysicsWorld::Impl::unlistBody(Rigidbody& rb) {
    auto it = bodiesByObject.find(&rb.object());
    if (it == bodiesByObject.end()) return;
    std::erase(it->second, &rb);
    if (it->second.empty()) bodiesByObject.erase(it);
}

// The nearest enabled rigid body on the collider's object or above it. One look-up per object
// up the chain, never a walk over an object's components, which may be thousands of colliders.
Rigidbody* PhysicsWorld::Impl::findRigidbody(const Collider& c, const Rigidbody* except) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        auto it = bodiesByObject.find(&t->object());
        if (it == bodiesByObject.end()) continue;
        for (Rigidbody* rb : it->second) {
            if (rb != except && rb->body_ >= 0) return rb;
        }
    }
    return nullptr;
}

// Puts a valid record into the simulation: into its body's compound, or on its own.
void PhysicsWorld::Impl::attach(int slot) {
    ColliderRecord& r = record(slot);
    if (!r.valid || r.object >= 0) return;
    if (r.rigidbody) listOnBody(slot, r.rigidbody->body_);
    if (r.controller) return makeSingle(slot, ObjectKind::Controller);
    if (r.trigger) return makeSingle(slot, ObjectKind::Trigger);
    if (r.rigidbody && r.mesh) {
        // Triangles never join a compound: on a body a mesh follows its transform alone.
        if (simObject(r.rigidbody->body_).kind == ObjectKind::Dynamic) {
            logProblem(r,
                       "cannot be part of a dynamic rigid body's shape; it follows the body's "
                       "transform and the body passes through it",
                       false);
        }
        return makeSingle(slot, ObjectKind::Static);
    }
    if (r.rigidbody) {
        int body = r.rigidbody->body_;
        r.object = body;
        requestRebuild(body);
        return;
    }
    makeSingle(slot, ObjectKind::Static);
}

// Takes a record out of the simulation (its object goes too when it was its own).
void PhysicsWorld::Impl::detach(int slot) {
    ColliderRecord& r = record(slot);
    unlistFromBody(slot);
    if (r.object < 0) return;
    int index = r.object;
    r.object = -1;
    SimObject& o = simObject(index);
    if (isBody(o.kind) && o.rigidbody == r.rigidbody)
        requestRebuild(index);
    else
        freeObject(index);
}

void PhysicsWorld::Impl::addRecord(Collider& c) {
    ColliderRecord r;
    r.collider = &c;
    r.controller = dynamic_cast<CharacterController*>(&c);
    r.mesh = dynamic_cast<MeshCollider*>(&c);
    r.id = nextId++;
    records.push_back(std::move(r));
    int slot = static_cast<int>(records.size() - 1);
    c.world_ = &owner;
    c.slot_ = slot;
    if (marks.size() * 64 < records.size()) marks.resize(marks.size() * 2 + 64, 0);
    if (record(slot).controller) ++controllersByObject[&c.object()];
    refreshRecord(slot, true);
    recordsDirty = true;
}

void PhysicsWorld::Impl::removeRecord(Collider& c) {
    int slot = c.slot_;
    c.world_ = nullptr;
    c.slot_ = -1;
    if (slot < 0 || static_cast<std::size_t>(slot) >= records.size()) return;
    ColliderRecord& r = record(slot);
    if (r.collider != &c) return;
    tracker.forget(r.id);
    detach(slot);
    unlistByLayer(slot);
    if (slot == lastPlaced) lastPlaced = -1;
    if (r.onController) ++controllersLoaded;
    if (r.controller) {
        auto it = controllersByObject.find(&c.object());
        if (it != controllersByObject.end() && --it->second == 0) controllersByObject.erase(it);
    }
    retireShape(r);
    std::uint64_t id = r.id;
    r = ColliderRecord{};
    r.id = id;
    ++freeRecords;
}

// Keeps records dense and in id order once many have gone.
void PhysicsWorld::Impl::compactIfWorthIt() {
    if (dispatching > 0 || freeRecords < kCompactAfter ||
        freeRecords * 2 < static_cast<int>(records.size()))
        return;
    flushRebuilds();  // compounds then hold live records only
    std::vector<int>& remap = compactRemap;
    remap.assign(records.size(), -1);
    std::size_t w = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i].collider) continue;
        remap[i] = static_cast<int>(w);
        if (w != i) records[w] = std::move(records[i]);
        records[w].collider->slot_ = static_cast<int>(w);
        ++w;
    }
    records.resize(w);
    freeRecords = 0;
    relistAll();
    lastPlaced = -1;
    for (SimObject& o : objects) {
        if (!o.used) continue;
        for (int& s : o.children) s = remap[static_cast<std::size_t>(s)];
        for (int& s : o.attached) s = remap[static_cast<std::size_t>(s)];
        if (btBroadphaseProxy* proxy = o.object ? o.object->getBroadphaseHandle() : nullptr)
            proxy->m_collisionFilterGroup = proxyTag(o);
    }
}

}  // namespace dw
