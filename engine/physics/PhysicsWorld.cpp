// PhysicsWorld on Bullet. Index:
//   [SECTION] Conversions and keys
//   [SECTION] Records: colliders and simulation objects
//   [SECTION] Bullet callbacks
//   [SECTION] Impl: shapes, objects, attachment
//   [SECTION] Impl: sync of transforms and fields
//   [SECTION] Impl: bodies, step, write-back
//   [SECTION] Impl: triggers
//   [SECTION] Impl: queries
//   [SECTION] Impl: pair filter, character controllers, life
//   [SECTION] PhysicsWorld
//
// Every collider has a record (id, posed shape, Bullet child shape). Records sit in id order in
// one array, so a query marks candidate records in a bit set and reads them back already sorted.
// Bullet objects ("simulation objects") hold one collider each (static colliders, triggers,
// character controllers), or every non-trigger collider of a rigid body in one compound.
//
// Bullet runs the broadphase, the contact physics of dynamic bodies and the controller's convex
// sweeps. Queries and the trigger pass test shapes exactly with our own geometry: they then
// allocate nothing, rays starting inside a shape do not hit it, and the trigger pass sees the
// poses after the write-back rather than before the step.
//
// Activation: objects that are not dynamic sleep unless they moved since the last step, so
// Bullet skips pairs in which neither side moved. Dynamic bodies sleep by Bullet's own rules.

#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerTracker.h"

namespace dw {
namespace {

// [SECTION] Conversions and keys -----------------------------------------------------------

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 toDw(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat toDw(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
btTransform toBt(Vec3 p, Quat q) {
    return btTransform(toBt(q), toBt(p));
}

constexpr float kNoSize = 1e-6f;

std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// Transform::version counts changes of one transform only; a collider moves when any transform
// above it changes, so its key folds in every version up the chain. The structure key changes
// only when the chain itself does (re-parenting), which is when attachment is looked at again.
struct ChainKeys {
    std::uint64_t pose = 0;
    std::uint64_t structure = 0;
};

ChainKeys chainKeys(const Transform& t) {
    ChainKeys k{0x243f6a8885a308d3ULL, 0x13198a2e03707344ULL};
    for (const Transform* x = &t; x; x = x->parent()) {
        auto p = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(x));
        k.structure = mix(k.structure ^ p);
        k.pose = mix(k.pose ^ p ^ (static_cast<std::uint64_t>(x->version()) << 40));
    }
    return k;
}

// Key of a body's child collider relative to the body: its centre and the transforms between
// it and the body. Unchanged while it only rides along with the body.
std::uint64_t relativeKey(const Transform& t, const Transform& body, Vec3 center) {
    std::uint32_t bits[3];
    std::memcpy(bits, &center, sizeof bits);
    std::uint64_t k = mix((static_cast<std::uint64_t>(bits[0]) << 32) ^ bits[1]) ^ bits[2];
    for (const Transform* x = &t; x && x != &body; x = x->parent()) {
        auto p = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(x));
        k = mix(k ^ p ^ (static_cast<std::uint64_t>(x->version()) << 40));
    }
    return k;
}

bool samePose(Vec3 pa, Quat qa, Vec3 pb, Quat qb) {
    return pa == pb && qa == qb;
}

// [SECTION] Records: colliders and simulation objects ---------------------------------------

enum class ObjectKind : std::uint8_t { Static, Trigger, Controller, Kinematic, Dynamic };

// Bullet's arrays for one triangle mesh, scale baked in.
struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct ColliderRecord {
    Collider* collider = nullptr;  // null: a free slot (its id stays, for the id search)
    CharacterController* controller = nullptr;
    MeshCollider* mesh = nullptr;
    std::uint64_t id = 0;
    int object = -1;  // simulation object, -1 while not simulated (bad size)
    Rigidbody* rigidbody = nullptr;
    ShapeSpec spec;
    WorldShape shape;
    Vec3 scale{1.0f};
    std::uint64_t poseKey = 0;
    std::uint64_t structureKey = 0;
    std::uint64_t relativeKey = 0;     // body children: place within the body
    std::uint32_t revision = 0;        // bumped on every change of pose or shape
    std::uint64_t solidsSeen = ~0ULL;  // controllers: solidsMoved at their last move
    int layer = 0;
    int listedLayer = -1;  // the list of colliders by layer it is on (-1: none)
    bool trigger = false;
    bool valid = false;
    std::string loggedProblem;
    // The Bullet shape and what it was built from.
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<MeshData> meshData;
    ShapeSpec builtSpec;
    Vec3 builtScale{0.0f};
};

struct SimObject {
    ObjectKind kind = ObjectKind::Static;
    bool used = false;
    bool mesh = false;  // a triangle mesh (always a single)
    bool inWorld = false;
    bool dirty = false;          // pose or children to push before the next step or query
    bool childrenDirty = false;  // bodies: a child moved within the body
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCompoundShape> compound;  // bodies only
    std::vector<int> children;                  // record slots, in compound child order
    std::vector<int> attached;  // bodies: every record attached to the body (children and triggers)
    Rigidbody* rigidbody = nullptr;
    int layer = 0;
    std::int64_t activeUntilStep = -1;
    // Bodies.
    std::uint64_t poseKey = 0;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float mass = 1.0f;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    float dampingDt = -1.0f;
    bool massLogged = false;
    std::unique_ptr<btSphereShape> placeholder;
    // Controllers: the capsule grown by the skin width, for sweeps.
    std::unique_ptr<btCapsuleShape> sweepShape;
    std::unique_ptr<btSphereShape> sweepEnd;  // one end of it: what leads a straight rise or fall
    float sweepRadius = -1.0f;
    float sweepCylinder = -1.0f;
};

struct CachedPair {
    ColliderPair pair;
    std::uint32_t revisionA = 0;
    std::uint32_t revisionB = 0;
    bool overlapping = false;
    bool operator<(const CachedPair& o) const { return pair < o.pair; }
};

enum class TriggerEvent { Enter, Stay, Exit };

// [SECTION] Bullet callbacks ----------------------------------------------------------------------
// The pair filter and the query callbacks need the records, so they are nested in Impl.

// Triggers are handled by the trigger pass; Bullet computes contacts for the rest only.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if ((a->getCollisionFlags() | b->getCollisionFlags()) &
        btCollisionObject::CF_NO_CONTACT_RESPONSE)
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// [SECTION] Impl: shapes, objects, attachment ------------------------------------------------

struct PhysicsWorld::Impl {
    PhysicsWorld& owner;

    // Bullet, in construction order (destroyed in reverse).
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::unique_ptr<btOverlapFilterCallback> pairFilter;

    std::vector<ColliderRecord> records;
    std::vector<std::uint64_t> marks;  // one bit per record: candidates of the running query
    btNodeStack nodeStack;
    int freeRecords = 0;
    std::uint64_t nextId = 1;
    std::vector<SimObject> objects;
    std::vector<int> freeObjects;
    std::vector<int> dirtyObjects;
    std::vector<int> activeObjects;
    std::vector<int> meshObjects;  // controller sweeps treat these apart

    std::uint32_t layerMasks[32];
    // Live records by the layer they were last read on, in slot order: a query masked to a few
    // sparsely filled layers looks at these instead of walking the broadphase (see overlapFew).
    std::vector<int> layerSlots[32];
    std::vector<int> fewSlots;         // scratch: the records of several masked layers
    std::uint64_t layersSeen = ~0ULL;  // SceneObject::layerChangeStamp() at the last full sync
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::int64_t stepCount = 0;
    float lastDt = Time::kDefaultFixedDeltaTime;
    std::uint64_t syncedStamp = ~0ULL;
    int lastPlaced = -1;  // the record of the controller placed last, while it stays in sync
    int addedSinceOptimize = 0;
    std::uint64_t refits = 0;
    // Bumped whenever something a controller could end up inside moves, appears or changes:
    // a controller whose count is unchanged since its last move need not look for overlaps.
    std::uint64_t solidsMoved = 0;
    bool recordsDirty = true;
    int dispatching = 0;  // trigger events running: no compaction

    TriggerTracker tracker;
    std::vector<CachedPair> pairCache;
    std::vector<CachedPair> nextPairCache;
    std::vector<ColliderPair> currentPairs;
    std::vector<ColliderPair> entered;
    std::vector<ColliderPair> exited;
    std::vector<ColliderPair> dispatchList;

    // --- Helpers -----------------------------------------------------------------------------
    [[nodiscard]] bool layersCollide(int a, int b) const noexcept {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && (layerMasks[a] & (1u << b)) != 0;
    }
    [[nodiscard]] int findSlot(std::uint64_t id) const {
        auto it =
            std::lower_bound(records.begin(), records.end(), id,
                             [](const ColliderRecord& r, std::uint64_t v) { return r.id < v; });
        if (it == records.end() || it->id != id || !it->collider) return -1;
        return static_cast<int>(it - records.begin());
    }
    [[nodiscard]] static bool isBody(ObjectKind k) {
        return k == ObjectKind::Kinematic || k == ObjectKind::Dynamic;
    }
    [[nodiscard]] static ObjectKind bodyKind(const Rigidbody& rb) {
        return rb.isKinematic ? ObjectKind::Kinematic : ObjectKind::Dynamic;
    }

    // Said once per problem, not at every look.
    void logProblem(ColliderRecord& r, const std::string& problem, bool outOfWorld = true) {
        if (r.loggedProblem == problem) return;
        r.loggedProblem = problem;
        Log::warning("{}: {} {}{}", r.collider->object().name(), r.collider->typeName(), problem,
                     outOfWorld ? "; it takes no part in physics until fixed" : "");
    }

    // Pose and scaled size of a collider from its fields and transform; false with a reason
    // when the size is not usable.
    bool computeShape(ColliderRecord& r, WorldShape& out, Vec3& scaleOut,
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
                    !(size.x > kNoSize && size.y > kNoSize && size.z > kNoSize)) {
                    problem = "has a size that is not above 0 on every axis";
                    return false;
                }
                out.position = t.transformPoint(spec.center);
                out.halfExtents = size * 0.5f;
                break;
            }
            case ShapeKind::Sphere: {
                float radius = spec.radius * std::max({s.x, s.y, s.z});
                if (!std::isfinite(radius) || !(radius > kNoSize)) {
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
                if (!std::isfinite(radius) || !std::isfinite(height) || !(radius > kNoSize) ||
                    !(height > kNoSize)) {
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
    bool buildShape(ColliderRecord& r, std::string& problem) {
        r.btShape.reset();
        r.meshData.reset();
        const WorldShape& s = r.shape;
        switch (s.kind) {
            case ShapeKind::Box: {
                auto box = std::make_unique<btBoxShape>(toBt(s.halfExtents));
                float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
                box->setMargin(std::min(0.04f, smallest * 0.1f));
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
    [[nodiscard]] static bool shapeOutdated(const ColliderRecord& r) {
        if (!r.btShape) return true;
        ShapeSpec a = r.spec, b = r.builtSpec;
        a.center = b.center = Vec3{0.0f};
        return !(a == b) || r.scale != r.builtScale;
    }

    int newObject(ObjectKind kind) {
        int index;
        if (!freeObjects.empty()) {
            index = freeObjects.back();
            freeObjects.pop_back();
        } else {
            index = static_cast<int>(objects.size());
            objects.emplace_back();
        }
        SimObject& o = objects[static_cast<std::size_t>(index)];
        o = SimObject{};
        o.used = true;
        o.kind = kind;
        if (isBody(kind)) o.compound = std::make_unique<btCompoundShape>(false, 4);
        return index;
    }

    // Our filters replace every use Bullet makes of a proxy's filter group, so the group holds
    // the record of a single-collider object: queries then go from a tree leaf to the record
    // without touching the object (-1 for bodies).
    [[nodiscard]] int proxyTag(const SimObject& o) const {
        return isBody(o.kind) || o.children.size() != 1 ? -1 : o.children.front();
    }

    void addToWorld(int index) {
        SimObject& o = objects[static_cast<std::size_t>(index)];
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

    void removeFromWorld(int index) {
        SimObject& o = objects[static_cast<std::size_t>(index)];
        if (!o.inWorld) return;
        if (auto* body = btRigidBody::upcast(o.object.get()))
            world.removeRigidBody(body);
        else
            world.removeCollisionObject(o.object.get());
        o.inWorld = false;
    }

    void freeObject(int index) {
        removeFromWorld(index);
        SimObject& o = objects[static_cast<std::size_t>(index)];
        if (o.mesh) std::erase(meshObjects, index);
        o = SimObject{};
        freeObjects.push_back(index);
    }

    // A non-dynamic object stays awake until the step after its last move, so Bullet looks at
    // its pairs with dynamic bodies exactly when something may have changed.
    void activateForStep(int index) {
        SimObject& o = objects[static_cast<std::size_t>(index)];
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
    void refit(btCollisionObject& obj) {
        world.updateSingleAabb(&obj);
        ++refits;
        const SimObject& o = objects[static_cast<std::size_t>(obj.getUserIndex())];
        if (o.kind != ObjectKind::Trigger && o.kind != ObjectKind::Controller) ++solidsMoved;
    }

    void markDirty(int index) {
        SimObject& o = objects[static_cast<std::size_t>(index)];
        if (o.dirty) return;
        o.dirty = true;
        dirtyObjects.push_back(index);
    }

    // A single-collider object: static collider, trigger or character controller.
    void makeSingle(int slot, ObjectKind kind) {
        ColliderRecord& r = records[static_cast<std::size_t>(slot)];
        int index = newObject(kind);
        SimObject& o = objects[static_cast<std::size_t>(index)];
        o.rigidbody = r.rigidbody;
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
    void rebuildBody(int index) {
        SimObject& o = objects[static_cast<std::size_t>(index)];
        removeFromWorld(index);
        const Rigidbody& rb = *o.rigidbody;
        o.compound = std::make_unique<btCompoundShape>(false, 4);
        o.children.clear();
        std::sort(o.attached.begin(), o.attached.end());  // slots are in id order
        btTransform inverseBody = toBt(o.position, o.rotation).inverse();
        for (int slot : o.attached) {
            ColliderRecord& r = records[static_cast<std::size_t>(slot)];
            if (r.object != index) continue;
            o.children.push_back(slot);
            o.compound->addChildShape(inverseBody * toBt(r.shape.position, r.shape.rotation),
                                      r.btShape.get());
            r.relativeKey = relativeKey(r.collider->transform(), rb.transform(), r.spec.center);
        }
        if (o.children.empty()) {
            // Bullet needs a shape; this one never pairs with anything (see mayPair).
            if (!o.placeholder) o.placeholder = std::make_unique<btSphereShape>(0.05f);
            o.compound->addChildShape(btTransform::getIdentity(), o.placeholder.get());
        }
        auto* body = static_cast<btRigidBody*>(o.object.get());
        body->setCollisionShape(o.compound.get());
        applyMass(index);
        addToWorld(index);
    }

    void applyMass(int index) {
        SimObject& o = objects[static_cast<std::size_t>(index)];
        auto* body = static_cast<btRigidBody*>(o.object.get());
        if (o.kind == ObjectKind::Kinematic) {
            body->setMassProps(0.0f, btVector3(0, 0, 0));
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(0, 0, 0);
            o.compound->calculateLocalInertia(o.mass, inertia);
            body->setMassProps(o.mass, inertia);
            body->setCollisionFlags(body->getCollisionFlags() &
                                    ~btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        body->updateInertiaTensor();
    }

    // The nearest enabled rigid body on the collider's object or above it.
    Rigidbody* findRigidbody(const Collider& c, const Rigidbody* except = nullptr) const {
        for (const Transform* t = &c.transform(); t; t = t->parent()) {
            for (const auto& comp : t->object().components()) {
                auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                if (rb && rb != except && rb->world_ == &owner && rb->body_ >= 0) return rb;
            }
        }
        return nullptr;
    }

    // Puts a valid record into the simulation: into its body's compound, or on its own.
    void attach(int slot) {
        ColliderRecord& r = records[static_cast<std::size_t>(slot)];
        if (!r.valid || r.object >= 0) return;
        if (r.rigidbody)
            objects[static_cast<std::size_t>(r.rigidbody->body_)].attached.push_back(slot);
        if (r.controller) return makeSingle(slot, ObjectKind::Controller);
        if (r.trigger) return makeSingle(slot, ObjectKind::Trigger);
        if (r.rigidbody && r.mesh) {
            // Triangles never join a compound: on a body a mesh follows its transform alone.
            if (objects[static_cast<std::size_t>(r.rigidbody->body_)].kind == ObjectKind::Dynamic) {
                logProblem(r,
                           "cannot be part of a dynamic rigid body's shape; it follows the body's "
                           "transform "
                           "and the body passes through it",
                           false);
            }
            return makeSingle(slot, ObjectKind::Static);
        }
        if (r.rigidbody) {
            int body = r.rigidbody->body_;
            r.object = body;
            rebuildBody(body);
            return;
        }
        makeSingle(slot, ObjectKind::Static);
    }

    // Takes a record out of the simulation (its object goes too when it was its own).
    void detach(int slot) {
        ColliderRecord& r = records[static_cast<std::size_t>(slot)];
        if (r.rigidbody && r.rigidbody->body_ >= 0) {
            auto& list = objects[static_cast<std::size_t>(r.rigidbody->body_)].attached;
            std::erase(list, slot);
        }
        if (r.object < 0) return;
        int index = r.object;
        r.object = -1;
        SimObject& o = objects[static_cast<std::size_t>(index)];
        if (isBody(o.kind) && o.rigidbody == r.rigidbody)
            rebuildBody(index);
        else
            freeObject(index);
    }

    void addRecord(Collider& c) {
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
        refreshRecord(slot, true);
        recordsDirty = true;
    }

    void removeRecord(Collider& c) {
        int slot = c.slot_;
        c.world_ = nullptr;
        c.slot_ = -1;
        if (slot < 0 || static_cast<std::size_t>(slot) >= records.size()) return;
        ColliderRecord& r = records[static_cast<std::size_t>(slot)];
        if (r.collider != &c) return;
        tracker.forget(r.id);
        detach(slot);
        unlistByLayer(slot);
        if (slot == lastPlaced) lastPlaced = -1;
        std::uint64_t id = r.id;
        r = ColliderRecord{};
        r.id = id;
        ++freeRecords;
    }

    // Keeps records dense and in id order once many have gone.
    void compactIfWorthIt() {
        if (dispatching > 0 || freeRecords < 64 ||
            freeRecords * 2 < static_cast<int>(records.size()))
            return;
        std::vector<int> remap(records.size(), -1);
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

    // [SECTION] Impl: sync of transforms and fields ------------------------------------------

    // Reads a collider's fields and transform again; pushes what changed (or marks it).
    // A light look (before a query) reads the fields only of colliders whose transforms moved.
    void refreshRecord(int slot, bool force = false, bool light = false) {
        ColliderRecord& r = records[static_cast<std::size_t>(slot)];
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
            else if (moveObject && r.rigidbody && r.rigidbody->body_ >= 0)
                std::erase(objects[static_cast<std::size_t>(r.rigidbody->body_)].attached, slot);
            r.rigidbody = rb;
            r.trigger = trigger;
            r.layer = layer;
            listByLayer(slot);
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
        SimObject& o = objects[static_cast<std::size_t>(r.object)];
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
    void sync(bool full) {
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
        if (addedSinceOptimize > 256 && addedSinceOptimize * 4 > world.getNumCollisionObjects()) {
            broadphase.optimize();
            addedSinceOptimize = 0;
        }
    }

    void pushDirty() {
        for (std::size_t k = 0; k < dirtyObjects.size(); ++k) {
            int index = dirtyObjects[k];
            SimObject& o = objects[static_cast<std::size_t>(index)];
            o.dirty = false;
            if (!o.used) continue;
            if (isBody(o.kind)) {
                if (o.childrenDirty) pushBodyChildren(index);
                o.childrenDirty = false;
            } else {
                const ColliderRecord& r = records[static_cast<std::size_t>(o.children.front())];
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
    void refreshBodyPose(int index) {
        SimObject& o = objects[static_cast<std::size_t>(index)];
        Rigidbody& rb = *o.rigidbody;
        std::uint64_t key = chainKeys(rb.transform()).pose;
        if (key == o.poseKey) return;
        o.poseKey = key;
        Vec3 p = rb.transform().position();
        Quat q = rb.transform().rotation();
        if (!isFinite(p) || !isFinite(q)) return;
        o.position = p;
        o.rotation = q;
        auto* body = static_cast<btRigidBody*>(o.object.get());
        btTransform t = toBt(p, q);
        body->setWorldTransform(t);
        // A kinematic body keeps its last step's pose as the interpolation pose: Bullet takes
        // its velocity (what contacts push with) from the difference at the next step.
        if (o.kind == ObjectKind::Dynamic) {
            body->setInterpolationWorldTransform(t);
            body->activate(true);
        }
        markDirty(index);
    }

    void pushBodyChildren(int index) {
        SimObject& o = objects[static_cast<std::size_t>(index)];
        btTransform inverseBody = toBt(o.position, o.rotation).inverse();
        bool changed = false;
        for (std::size_t i = 0; i < o.children.size(); ++i) {
            const ColliderRecord& r = records[static_cast<std::size_t>(o.children[i])];
            btTransform local = inverseBody * toBt(r.shape.position, r.shape.rotation);
            const btTransform& old = o.compound->getChildTransform(static_cast<int>(i));
            if ((local.getOrigin() - old.getOrigin()).length2() > 1e-10f ||
                std::abs(std::abs(local.getRotation().dot(old.getRotation())) - 1.0f) > 1e-7f) {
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

    // [SECTION] Impl: bodies, step, write-back ------------------------------------------------

    void addBody(Rigidbody& rb) {
        int index = newObject(bodyKind(rb));
        SimObject& o = objects[static_cast<std::size_t>(index)];
        o.rigidbody = &rb;
        o.layer = rb.object().layer();
        o.position = rb.transform().position();
        o.rotation = rb.transform().rotation();
        if (!isFinite(o.position)) o.position = Vec3{0.0f};
        if (!isFinite(o.rotation)) o.rotation = kIdentity;
        o.poseKey = chainKeys(rb.transform()).pose;
        o.mass = (rb.mass > 0.0f && std::isfinite(rb.mass)) ? rb.mass : 1.0f;
        if (!(rb.mass > 0.0f && std::isfinite(rb.mass))) {
            Log::warning("{}: Rigidbody mass {} refused, mass must be above 0; using {}",
                         rb.object().name(), rb.mass, o.mass);
            o.massLogged = true;
        }
        o.placeholder = std::make_unique<btSphereShape>(0.05f);
        o.compound->addChildShape(btTransform::getIdentity(), o.placeholder.get());
        btRigidBody::btRigidBodyConstructionInfo info(o.kind == ObjectKind::Dynamic ? o.mass : 0.0f,
                                                      nullptr, o.compound.get());
        auto body = std::make_unique<btRigidBody>(info);
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setWorldTransform(toBt(o.position, o.rotation));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setSleepingThresholds(0.05f, 0.05f);
        o.object = std::move(body);
        rb.world_ = &owner;
        rb.body_ = index;
        rebuildBody(index);
        auto* bt = static_cast<btRigidBody*>(objects[static_cast<std::size_t>(index)].object.get());
        if (objects[static_cast<std::size_t>(index)].kind == ObjectKind::Dynamic) {
            bt->setLinearVelocity(toBt(rb.velocity_));
            bt->setAngularVelocity(toBt(rb.angularVelocity_));
        }
        applyBodyFields(index, lastDt);

        // Colliders already enabled below it whose nearest body it now is join it.
        for (Collider* c : rb.object().getComponentsInChildren<Collider>()) {
            if (c->world_ != &owner || c->slot_ < 0) continue;
            ColliderRecord& r = records[static_cast<std::size_t>(c->slot_)];
            if (findRigidbody(*c) != &rb || r.rigidbody == &rb) continue;
            int slot = c->slot_;
            detach(slot);
            records[static_cast<std::size_t>(slot)].rigidbody = &rb;
            attach(slot);
        }
    }

    void removeBody(Rigidbody& rb) {
        int index = rb.body_;
        if (index < 0) return;
        SimObject& o = objects[static_cast<std::size_t>(index)];
        auto* body = static_cast<btRigidBody*>(o.object.get());
        rb.velocity_ = toDw(body->getLinearVelocity());
        rb.angularVelocity_ = toDw(body->getAngularVelocity());
        std::vector<int> attached = o.attached;
        removeFromWorld(index);
        rb.body_ = -1;  // findRigidbody no longer sees it
        for (int slot : attached) {
            ColliderRecord& r = records[static_cast<std::size_t>(slot)];
            if (r.object >= 0 && r.object != index) freeObject(r.object);
            r.object = -1;
            r.rigidbody = findRigidbody(*r.collider, &rb);
        }
        objects[static_cast<std::size_t>(index)].attached.clear();
        freeObject(index);
        rb.world_ = nullptr;
        for (int slot : attached) attach(slot);
    }

    // Rigid body fields, read at every step (and when a body joins).
    void applyBodyFields(int index, float dt) {
        SimObject& o = objects[static_cast<std::size_t>(index)];
        Rigidbody& rb = *o.rigidbody;
        auto* body = static_cast<btRigidBody*>(o.object.get());
        int layer = rb.object().layer();
        ObjectKind kind = bodyKind(rb);
        if (kind != o.kind || layer != o.layer) {
            // A new kind or layer: Bullet files the body anew, pairs included.
            o.kind = kind;
            o.layer = layer;
            for (int slot : o.attached) {
                ColliderRecord& r = records[static_cast<std::size_t>(slot)];
                if (r.object >= 0 && r.object != index)
                    objects[static_cast<std::size_t>(r.object)].rigidbody = &rb;
            }
            if (kind == ObjectKind::Kinematic) {
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
            }
            rebuildBody(index);
        }
        if (o.kind == ObjectKind::Kinematic) return;
        if (rb.mass > 0.0f && std::isfinite(rb.mass)) {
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
                float kept = std::max(0.0f, 1.0f - drag * dt);
                return std::clamp(1.0f - std::pow(kept, 1.0f / dt), 0.0f, 1.0f);
            };
            body->setDamping(damping(rb.drag), damping(rb.angularDrag));
        }
        btVector3 g = rb.useGravity ? toBt(gravity) : btVector3(0, 0, 0);
        if (body->getGravity() != g) {
            body->setGravity(g);
            body->activate(true);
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
        body->setLinearFactor(linear);
        if (body->getAngularFactor() != angular) {
            body->setAngularFactor(angular);
            if (angular.isZero()) body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }

    void applyForces(int index) {
        SimObject& o = objects[static_cast<std::size_t>(index)];
        Rigidbody& rb = *o.rigidbody;
        auto* body = static_cast<btRigidBody*>(o.object.get());
        if (o.kind == ObjectKind::Dynamic) {
            Vec3 force = rb.pendingForce_ + rb.pendingAcceleration_ * o.mass;
            Vec3 torque = rb.pendingTorque_;
            if (rb.pendingAngularAcceleration_ != Vec3{0.0f}) {
                btMatrix3x3 inertia = body->getInvInertiaTensorWorld();
                if (inertia.determinant() != 0.0f)
                    torque += toDw(inertia.inverse() * toBt(rb.pendingAngularAcceleration_));
            }
            if (force != Vec3{0.0f}) {
                body->applyCentralForce(toBt(force));
                body->activate(true);
            }
            if (torque != Vec3{0.0f}) {
                body->applyTorque(toBt(torque));
                body->activate(true);
            }
        }
        // Forces on kinematic bodies are dropped: they move only by their transform.
        rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingTorque_ =
            rb.pendingAngularAcceleration_ = Vec3{0.0f};
    }

    // Dynamic bodies hand their new pose to their transforms.
    void writeBack() {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SimObject& o = objects[i];
            if (!o.used || o.kind != ObjectKind::Dynamic) continue;
            auto* body = static_cast<btRigidBody*>(o.object.get());
            const btTransform& t = body->getWorldTransform();
            Vec3 p = toDw(t.getOrigin());
            Quat q = glm::normalize(toDw(t.getRotation()));
            if (!isFinite(p) || !isFinite(q)) {
                Log::error(
                    "{}: the simulation lost this body (not a number); it is put back where it was",
                    o.rigidbody->object().name());
                body->setWorldTransform(toBt(o.position, o.rotation));
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
                continue;
            }
            if (samePose(p, q, o.position, o.rotation)) continue;
            o.position = p;
            o.rotation = q;
            o.rigidbody->transform().setPositionAndRotation(p, q);
            o.poseKey = chainKeys(o.rigidbody->transform()).pose;
            // Bullet last fitted the box before it moved the body: refit it for queries and
            // the trigger pass.
            refit(*body);
        }
    }

    void sleepIdleObjects() {
        std::size_t w = 0;
        for (std::size_t k = 0; k < activeObjects.size(); ++k) {
            int index = activeObjects[k];
            SimObject& o = objects[static_cast<std::size_t>(index)];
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

    void simulate(float dt) {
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
        world.stepSimulation(dt, 0, dt);
        ++stepCount;
        std::uint64_t refitsBefore = refits;
        writeBack();
        sync(false);
        // What moved after the step (bodies' write-back and what rides on them) may have new
        // pairs for the trigger pass.
        if (refits != refitsBefore) broadphase.calculateOverlappingPairs(&dispatcher);
        sleepIdleObjects();
        runTriggers();
        compactIfWorthIt();
    }

    // [SECTION] Impl: triggers ---------------------------------------------------------------

    // Exact overlap of two colliders' shapes.
    bool shapesOverlap(const ColliderRecord& a, const ColliderRecord& b) const {
        if (a.shape.kind == ShapeKind::Mesh && b.shape.kind == ShapeKind::Mesh) return false;
        if (b.shape.kind == ShapeKind::Mesh) return convexMeshOverlap(a.shape, b);
        if (a.shape.kind == ShapeKind::Mesh) return convexMeshOverlap(b.shape, a);
        bool boxA = a.shape.kind == ShapeKind::Box, boxB = b.shape.kind == ShapeKind::Box;
        if (boxA && boxB)
            return geometry::overlaps(geometry::boxOf(a.shape), geometry::boxOf(b.shape));
        if (boxA) return geometry::overlaps(geometry::capsuleOf(b.shape), geometry::boxOf(a.shape));
        if (boxB) return geometry::overlaps(geometry::capsuleOf(a.shape), geometry::boxOf(b.shape));
        return geometry::overlaps(geometry::capsuleOf(a.shape), geometry::capsuleOf(b.shape));
    }

    // Overlap of a convex shape (world space) with a mesh collider's triangles.
    bool convexMeshOverlap(const WorldShape& convex, const ColliderRecord& mesh) const {
        struct Callback : btTriangleCallback {
            const WorldShape* local = nullptr;
            bool found = false;
            void processTriangle(btVector3* v, int, int) override {
                if (found) return;
                geometry::Triangle t{toDw(v[0]), toDw(v[1]), toDw(v[2])};
                found = local->kind == ShapeKind::Box
                            ? geometry::overlaps(geometry::boxOf(*local), t)
                            : geometry::overlaps(geometry::capsuleOf(*local), t);
            }
        };
        Quat inv = glm::inverse(mesh.shape.rotation);
        auto toLocal = [&](Vec3 p) { return inv * (p - mesh.shape.position); };
        WorldShape local = convex;
        local.position = toLocal(convex.position);
        local.rotation = inv * convex.rotation;
        local.segmentA = toLocal(convex.segmentA);
        local.segmentB = toLocal(convex.segmentB);
        Vec3 lo, hi;
        if (local.kind == ShapeKind::Box) {
            glm::mat3 m = glm::mat3_cast(local.rotation);
            Vec3 extent = glm::abs(m[0]) * local.halfExtents.x +
                          glm::abs(m[1]) * local.halfExtents.y +
                          glm::abs(m[2]) * local.halfExtents.z;
            lo = local.position - extent;
            hi = local.position + extent;
        } else {
            lo = glm::min(local.segmentA, local.segmentB) - Vec3(local.radius);
            hi = glm::max(local.segmentA, local.segmentB) + Vec3(local.radius);
        }
        Callback cb;
        cb.local = &local;
        static_cast<const btBvhTriangleMeshShape*>(mesh.btShape.get())
            ->processAllTriangles(&cb, toBt(lo), toBt(hi));
        return cb.found;
    }

    bool colliderPairAllowed(const ColliderRecord& a, const ColliderRecord& b) const {
        if (&a.collider->object() == &b.collider->object()) return false;
        if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
        return layersCollide(a.collider->object().layer(), b.collider->object().layer());
    }

    void runTriggers() {
        currentPairs.clear();
        nextPairCache.clear();
        btBroadphasePairArray& pairs =
            broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const btBroadphasePair& pair = pairs[i];
            int ia =
                static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)->getUserIndex();
            int ib =
                static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)->getUserIndex();
            const SimObject& oa = objects[static_cast<std::size_t>(ia)];
            const SimObject& ob = objects[static_cast<std::size_t>(ib)];
            if (oa.kind != ObjectKind::Trigger && ob.kind != ObjectKind::Trigger) continue;
            for (int sa : oa.children) {
                for (int sb : ob.children) {
                    const ColliderRecord& ra = records[static_cast<std::size_t>(sa)];
                    const ColliderRecord& rb = records[static_cast<std::size_t>(sb)];
                    if (!colliderPairAllowed(ra, rb)) continue;
                    bool aFirst = ra.id < rb.id;
                    const ColliderRecord& lo = aFirst ? ra : rb;
                    const ColliderRecord& hi = aFirst ? rb : ra;
                    CachedPair entry{{lo.id, hi.id}, lo.revision, hi.revision, false};
                    auto it = std::lower_bound(pairCache.begin(), pairCache.end(), entry);
                    if (it != pairCache.end() && it->pair == entry.pair &&
                        it->revisionA == lo.revision && it->revisionB == hi.revision) {
                        entry.overlapping = it->overlapping;  // neither moved: same answer
                    } else {
                        entry.overlapping = shapesOverlap(lo, hi);
                    }
                    nextPairCache.push_back(entry);
                    if (entry.overlapping) currentPairs.push_back(entry.pair);
                }
            }
        }
        std::sort(nextPairCache.begin(), nextPairCache.end());
        pairCache.swap(nextPairCache);
        tracker.update(currentPairs, entered, exited);
        dispatchTriggers();
    }

    void dispatchTriggers() {
        ++dispatching;
        // Exits first: leaving one volume for the next reads as exit, then enter.
        dispatchList.assign(exited.begin(), exited.end());
        for (const ColliderPair& p : dispatchList) deliverPair(p, TriggerEvent::Exit);
        dispatchList.assign(tracker.overlapping().begin(), tracker.overlapping().end());
        std::size_t e = 0;
        for (const ColliderPair& p : dispatchList) {
            while (e < entered.size() && entered[e] < p) ++e;
            if (e < entered.size() && entered[e] == p) deliverPair(p, TriggerEvent::Enter);
            deliverPair(p, TriggerEvent::Stay);
        }
        --dispatching;
    }

    bool alive(int slot, std::uint64_t id) const {
        return slot >= 0 && static_cast<std::size_t>(slot) < records.size() &&
               records[static_cast<std::size_t>(slot)].id == id &&
               records[static_cast<std::size_t>(slot)].collider;
    }

    void deliverPair(const ColliderPair& p, TriggerEvent event) {
        int sa = findSlot(p.a), sb = findSlot(p.b);
        if (sa < 0 || sb < 0) return;
        deliverSide(sa, p.a, sb, p.b, event);
        deliverSide(sb, p.b, sa, p.a, event);
    }

    // Every component of `self`'s object (and of its rigid body's object) hears about `other`.
    void deliverSide(int self, std::uint64_t selfId, int other, std::uint64_t otherId,
                     TriggerEvent event) {
        if (!alive(self, selfId) || !alive(other, otherId)) return;
        Collider& me = *records[static_cast<std::size_t>(self)].collider;
        Rigidbody* rb = records[static_cast<std::size_t>(self)].rigidbody;
        SceneObject* targets[2] = {&me.object(),
                                   rb && &rb->object() != &me.object() ? &rb->object() : nullptr};
        for (SceneObject* target : targets) {
            if (!target) continue;
            for (std::size_t i = 0;; ++i) {
                // A handler may deactivate either side (or clear the scene): look again each time.
                if (!alive(self, selfId) || !alive(other, otherId)) return;
                if (i >= target->components().size()) break;
                Component& c = *target->components()[i];
                Collider& them = *records[static_cast<std::size_t>(other)].collider;
                switch (event) {
                    case TriggerEvent::Enter:
                        c.onTriggerEnter(them);
                        break;
                    case TriggerEvent::Stay:
                        c.onTriggerStay(them);
                        break;
                    case TriggerEvent::Exit:
                        c.onTriggerExit(them);
                        break;
                }
            }
        }
    }

    // [SECTION] Impl: queries ----------------------------------------------------------------

    // Marks the records of a simulation object as candidates of the running query.
    void markSlot(int slot, std::size_t& lowWord, std::size_t& highWord) {
        std::size_t word = static_cast<std::size_t>(slot) >> 6;
        marks[word] |= 1ULL << (slot & 63);
        lowWord = std::min(lowWord, word);
        highWord = std::max(highWord, word + 1);
    }
    void markObject(int index, std::size_t& lowWord, std::size_t& highWord) {
        for (int slot : objects[static_cast<std::size_t>(index)].children)
            markSlot(slot, lowWord, highWord);
    }
    void markProxy(const btBroadphaseProxy* proxy, std::size_t& lowWord, std::size_t& highWord) {
        if (proxy->m_collisionFilterGroup >= 0)
            return markSlot(proxy->m_collisionFilterGroup, lowWord, highWord);
        markObject(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex(), lowWord,
                   highWord);
    }

    // Calls fn(slot) for every marked record in id order, clearing the marks.
    template <class Fn>
    void forEachMarked(std::size_t lowWord, std::size_t highWord, Fn&& fn) {
        for (std::size_t w = lowWord; w < highWord; ++w) {
            std::uint64_t bits = marks[w];
            marks[w] = 0;
            while (bits) {
                int bit = std::countr_zero(bits);
                bits &= bits - 1;
                fn(static_cast<int>(w * 64 + static_cast<std::size_t>(bit)));
            }
        }
    }

    bool queryAccepts(const ColliderRecord& r, int layerMask, bool includeTriggers) const {
        if (!r.collider || !r.valid) return false;
        if (!includeTriggers && r.trigger) return false;
        int layer = r.collider->object().layer();
        return (static_cast<std::uint32_t>(layerMask) & (1u << layer)) != 0;
    }

    bool sphereTouches(const ColliderRecord& r, Vec3 center, float radius) const {
        WorldShape probe;
        probe.kind = ShapeKind::Sphere;
        probe.position = probe.segmentA = probe.segmentB = center;
        probe.radius = radius;
        switch (r.shape.kind) {
            case ShapeKind::Box:
                return geometry::overlaps(geometry::capsuleOf(probe), geometry::boxOf(r.shape));
            case ShapeKind::Mesh:
                return convexMeshOverlap(probe, r);
            default:
                return geometry::overlaps(geometry::capsuleOf(probe), geometry::capsuleOf(r.shape));
        }
    }

    // [SECTION] Impl: colliders by layer ---------------------------------------------------

    void listByLayer(int slot) {
        ColliderRecord& r = records[static_cast<std::size_t>(slot)];
        if (r.listedLayer == r.layer) return;
        unlistByLayer(slot);
        std::vector<int>& list = layerSlots[static_cast<std::size_t>(r.layer)];
        list.insert(std::lower_bound(list.begin(), list.end(), slot), slot);
        r.listedLayer = r.layer;
    }

    void unlistByLayer(int slot) {
        ColliderRecord& r = records[static_cast<std::size_t>(slot)];
        if (r.listedLayer < 0) return;
        std::vector<int>& list = layerSlots[static_cast<std::size_t>(r.listedLayer)];
        auto it = std::lower_bound(list.begin(), list.end(), slot);
        if (it != list.end() && *it == slot) list.erase(it);
        r.listedLayer = -1;
    }

    // After compaction moved the records: the lists again, from the records' layers.
    void relistAll() {
        for (std::vector<int>& list : layerSlots) list.clear();
        for (std::size_t i = 0; i < records.size(); ++i) {
            ColliderRecord& r = records[i];
            r.listedLayer = -1;
            if (!r.collider) continue;
            layerSlots[static_cast<std::size_t>(r.layer)].push_back(static_cast<int>(i));
            r.listedLayer = r.layer;
        }
    }

    // The records of the masked layers when they are few beside all the others (nullptr
    // otherwise), in slot order.
    const std::vector<int>* fewOnLayers(int layerMask) {
        if (layerMask == kAllLayers) return nullptr;
        const auto mask = static_cast<std::uint32_t>(layerMask);
        std::size_t masked = 0;
        int layers = 0;
        const std::vector<int>* only = nullptr;
        for (int l = 0; l < 32; ++l) {
            if (!(mask & (1u << l))) continue;
            const std::vector<int>& list = layerSlots[static_cast<std::size_t>(l)];
            if (list.empty()) continue;
            masked += list.size();
            ++layers;
            only = &list;
        }
        const std::size_t live = records.size() - static_cast<std::size_t>(freeRecords);
        if (masked * 8 > live) return nullptr;
        static const std::vector<int> kNone;
        if (layers == 0) return &kNone;
        if (layers == 1) return only;
        fewSlots.clear();
        for (int l = 0; l < 32; ++l) {
            if (mask & (1u << l))
                fewSlots.insert(fewSlots.end(), layerSlots[static_cast<std::size_t>(l)].begin(),
                                layerSlots[static_cast<std::size_t>(l)].end());
        }
        std::sort(fewSlots.begin(), fewSlots.end());
        return &fewSlots;
    }

    // The overlap over the few records of the masked layers: the same exact test, on records
    // brought up to date one by one rather than by a sync of the whole world (which would read
    // every collider after any transform anywhere changed). Its result is the broadphase walk's,
    // in the same order. A change of any object's layer or a collider joining takes the whole
    // sync first, and a candidate riding on a rigid body the usual one.
    bool overlapFew(Vec3 center, float radius, std::vector<Collider*>& out, int layerMask,
                    bool includeTriggers) {
        if (!fewOnLayers(layerMask)) return false;
        if (recordsDirty || SceneObject::layerChangeStamp() != layersSeen) sync(true);
        const std::vector<int>* slots = fewOnLayers(layerMask);
        if (!slots) return false;
        bool synced = false;
        for (int slot : *slots) {
            const ColliderRecord& r = records[static_cast<std::size_t>(slot)];
            if (!r.collider) continue;
            if (r.rigidbody && !synced) {
                sync(false);
                synced = true;
            }
            if (!r.rigidbody) refreshRecord(slot, false, true);
        }
        for (int slot : *slots) {
            const ColliderRecord& r = records[static_cast<std::size_t>(slot)];
            if (!queryAccepts(r, layerMask, includeTriggers) || r.object < 0) continue;
            if (!objects[static_cast<std::size_t>(r.object)].inWorld) continue;
            if (sphereTouches(r, center, radius)) out.push_back(r.collider);
        }
        return true;
    }

    int overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, int layerMask,
                      bool includeTriggers) {
        if (overlapFew(center, radius, out, layerMask, includeTriggers))
            return static_cast<int>(out.size());
        // The broadphase's own box query builds a node stack per call; this walks both of its
        // trees with one stack kept for good.
        struct Collector : btDbvt::ICollide {
            Impl* impl = nullptr;
            std::size_t low = std::numeric_limits<std::size_t>::max();
            std::size_t high = 0;
            void Process(const btDbvtNode* leaf) override {
                impl->markProxy(static_cast<const btBroadphaseProxy*>(leaf->data), low, high);
            }
        };
        sync(false);
        Collector collector;
        collector.impl = this;
        btDbvtVolume volume =
            btDbvtVolume::FromMM(toBt(center - Vec3(radius)), toBt(center + Vec3(radius)));
        for (btDbvt& tree : broadphase.m_sets)
            tree.collideTVNoStackAlloc(tree.m_root, volume, nodeStack, collector);
        forEachMarked(collector.low, collector.high, [&](int slot) {
            const ColliderRecord& r = records[static_cast<std::size_t>(slot)];
            if (queryAccepts(r, layerMask, includeTriggers) && sphereTouches(r, center, radius))
                out.push_back(r.collider);
        });
        return static_cast<int>(out.size());
    }

    // Exact ray against one record; false on a miss.
    bool rayRecord(const ColliderRecord& r, Vec3 origin, Vec3 dir, float maxDistance,
                   geometry::RayHit& hit) const {
        switch (r.shape.kind) {
            case ShapeKind::Box:
                return geometry::raycast(origin, dir, maxDistance, geometry::boxOf(r.shape), hit);
            case ShapeKind::Sphere:
            case ShapeKind::Capsule:
                return geometry::raycast(origin, dir, maxDistance, geometry::capsuleOf(r.shape),
                                         hit);
            case ShapeKind::Mesh:
                break;
        }
        struct Callback : btTriangleCallback {
            Vec3 o{0.0f}, d{0.0f};
            float best = 0.0f;
            bool found = false;
            geometry::RayHit hit;
            void processTriangle(btVector3* v, int, int) override {
                geometry::RayHit h;
                if (geometry::raycast(o, d, best,
                                      geometry::Triangle{toDw(v[0]), toDw(v[1]), toDw(v[2])}, h)) {
                    if (!found || h.distance < best) {
                        best = h.distance;
                        hit = h;
                        found = true;
                    }
                }
            }
        };
        Quat inv = glm::inverse(r.shape.rotation);
        Callback cb;
        cb.o = inv * (origin - r.shape.position);
        cb.d = inv * dir;
        cb.best = maxDistance;
        static_cast<btBvhTriangleMeshShape*>(r.btShape.get())
            ->performRaycast(&cb, toBt(cb.o), toBt(cb.o + cb.d * maxDistance));
        if (!cb.found) return false;
        hit.distance = cb.hit.distance;
        hit.normal = r.shape.rotation * cb.hit.normal;
        return true;
    }

    // Walks both broadphase trees along a ray: fn(object index, limit) returns the new limit
    // (the nearest hit so far), which prunes the rest of the walk. Bullet's own ray walk takes
    // its limit once, so it cannot prune as hits come in.
    template <class Fn>
    void walkRay(Vec3 origin, Vec3 dir, float maxDistance, Fn&& fn) {
        Vec3 inv;
        for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0.0f ? 1e30f : 1.0f / dir[i];
        float limit = maxDistance;
        auto enters = [&](const btDbvtNode* n) {
            Vec3 lo = (toDw(n->volume.Mins()) - origin) * inv;
            Vec3 hi = (toDw(n->volume.Maxs()) - origin) * inv;
            Vec3 near = glm::min(lo, hi), far = glm::max(lo, hi);
            float tNear = std::max({near.x, near.y, near.z, 0.0f});
            float tFar = std::min({far.x, far.y, far.z});
            return tNear <= tFar && tNear <= limit;
        };
        for (btDbvt& tree : broadphase.m_sets) {
            if (!tree.m_root) continue;
            nodeStack.resize(0);
            nodeStack.push_back(tree.m_root);
            while (nodeStack.size() > 0) {
                const btDbvtNode* n = nodeStack[nodeStack.size() - 1];
                nodeStack.pop_back();
                if (!enters(n)) continue;
                if (n->isinternal()) {
                    nodeStack.push_back(n->childs[0]);
                    nodeStack.push_back(n->childs[1]);
                    continue;
                }
                auto* proxy = static_cast<btBroadphaseProxy*>(n->data);
                limit = fn(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex(),
                           limit);
            }
        }
    }

    // Every accepted record along the ray, in id order, through visit(slot, hit).
    template <class Accept, class Visit>
    void castRayAll(Vec3 origin, Vec3 dir, float maxDistance, Accept&& accept, Visit&& visit) {
        std::size_t low = std::numeric_limits<std::size_t>::max(), high = 0;
        walkRay(origin, dir, maxDistance, [&](int index, float limit) {
            markObject(index, low, high);
            return limit;
        });
        forEachMarked(low, high, [&](int slot) {
            const ColliderRecord& r = records[static_cast<std::size_t>(slot)];
            geometry::RayHit hit;
            if (accept(r) && rayRecord(r, origin, dir, maxDistance, hit)) visit(slot, hit);
        });
    }

    static void fillHit(RaycastHit& out, Vec3 origin, Vec3 dir, const geometry::RayHit& h,
                        Collider* c) {
        out.point = origin + dir * h.distance;
        out.normal = h.normal;
        out.distance = h.distance;
        out.collider.reset(c);
    }

    template <class Accept>
    bool closestRay(Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& out, Accept&& accept) {
        int bestSlot = -1;
        geometry::RayHit best;
        walkRay(origin, dir, maxDistance, [&](int index, float limit) {
            for (int slot : objects[static_cast<std::size_t>(index)].children) {
                const ColliderRecord& r = records[static_cast<std::size_t>(slot)];
                geometry::RayHit h;
                if (!accept(r) || !rayRecord(r, origin, dir, limit, h)) continue;
                // The walk's order is the tree's: equal distances go to the lower id.
                if (bestSlot < 0 || h.distance < best.distance ||
                    (h.distance == best.distance &&
                     r.id < records[static_cast<std::size_t>(bestSlot)].id)) {
                    bestSlot = slot;
                    best = h;
                    limit = h.distance;
                }
            }
            return limit;
        });
        if (bestSlot < 0) return false;
        fillHit(out, origin, dir, best, records[static_cast<std::size_t>(bestSlot)].collider);
        return true;
    }

    // [SECTION] Impl: pair filter, character controllers, life ----------------------------------

    // Which simulation objects Bullet pairs at all: every pair with a trigger (for the trigger
    // pass) or with a dynamic body (for contacts), on layers that meet. Static, kinematic and
    // controller objects never need each other.
    [[nodiscard]] bool mayPair(int ia, int ib) const {
        const SimObject& a = objects[static_cast<std::size_t>(ia)];
        const SimObject& b = objects[static_cast<std::size_t>(ib)];
        if (!a.used || !b.used || a.children.empty() || b.children.empty()) return false;
        if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
        if (!layersCollide(a.layer, b.layer)) return false;
        if (a.kind == ObjectKind::Trigger || b.kind == ObjectKind::Trigger) return true;
        return a.kind == ObjectKind::Dynamic || b.kind == ObjectKind::Dynamic;
    }

    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->mayPair(
                static_cast<btCollisionObject*>(p0->m_clientObject)->getUserIndex(),
                static_cast<btCollisionObject*>(p1->m_clientObject)->getUserIndex());
        }
    };

    // What blocks a character controller: solid colliders on layers it meets, except its own
    // and those on its object or below it.
    struct SolidFilter {
        const Impl* impl = nullptr;
        int self = -1;
        const Transform* owner = nullptr;
        int layer = 0;
        bool meshes = true;

        [[nodiscard]] bool accepts(int index) const {
            if (index == self) return false;
            const SimObject& o = impl->objects[static_cast<std::size_t>(index)];
            if (!o.used || o.children.empty() || o.kind == ObjectKind::Trigger ||
                (o.mesh && !meshes))
                return false;
            if (!impl->layersCollide(layer, o.layer)) return false;
            const ColliderRecord& first =
                impl->records[static_cast<std::size_t>(o.children.front())];
            const Transform& t =
                isBody(o.kind) ? o.rigidbody->transform() : first.collider->transform();
            return !t.isChildOf(*owner);
        }
    };

    SolidFilter solidFilterFor(const CharacterController& cc) const {
        const ColliderRecord& r = records[static_cast<std::size_t>(cc.slot_)];
        return SolidFilter{this, r.object, &cc.transform(), cc.object().layer()};
    }

    // The collider of a hit on object `index`; compound children are told apart by Bullet's
    // child index.
    [[nodiscard]] int hitSlot(int index, const btCollisionWorld::LocalShapeInfo* info) const {
        const SimObject& o = objects[static_cast<std::size_t>(index)];
        std::size_t child = 0;
        if (o.children.size() > 1 && info && info->m_triangleIndex >= 0 &&
            static_cast<std::size_t>(info->m_triangleIndex) < o.children.size())
            child = static_cast<std::size_t>(info->m_triangleIndex);
        return o.children[child];
    }

    bool prepareController(CharacterController& cc, ControllerState& state) {
        if (cc.world_ != &owner || cc.slot_ < 0) return false;
        sync(false);
        refreshRecord(cc.slot_);
        pushDirty();
        ColliderRecord& r = records[static_cast<std::size_t>(cc.slot_)];
        if (!r.valid || r.object < 0) return false;
        SimObject& o = objects[static_cast<std::size_t>(r.object)];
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
    struct MeshSweep : btTriangleConvexcastCallback {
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
            if (len > 1e-12f) {
                n /= len;
                float da = glm::dot(start - axis * half - t.a, n),
                      db = glm::dot(start + axis * half - t.a, n);
                if ((da > 0.0f) == (db > 0.0f) && da != 0.0f && db != 0.0f) {
                    float clear = std::min(std::abs(da), std::abs(db));
                    float approach = -(da > 0.0f ? 1.0f : -1.0f) * glm::dot(motion, n);
                    if (approach <= 1e-7f ? clear >= radius - 1e-4f
                                          : clear - approach > radius + 1e-4f)
                        return true;
                }
            }
            float reach = radius + half + 1e-4f;
            return geometry::segmentTriangleDistanceSq(start, start + motion, t) > reach * reach;
        }
        void processTriangle(btVector3* v, int part, int index) override {
            if (!unreachable(v)) btTriangleConvexcastCallback::processTriangle(v, part, index);
        }
        btScalar reportHit(const btVector3& n, const btVector3& p, btScalar f, int, int) override {
            if (n.dot(direction) >= -1e-4f || (found && f >= fraction)) return m_hitFraction;
            found = true;
            fraction = f;
            point = toDw(p);
            normal = toDw(n) / std::max(1e-12f, static_cast<float>(n.length()));
            m_hitFraction = f;
            return f;
        }
    };

    bool sweepController(const CharacterController& cc, Vec3 from, Vec3 to, SweepHit& hit) {
        struct Callback : btCollisionWorld::ConvexResultCallback {
            const Impl* impl = nullptr;
            SolidFilter filter;
            btVector3 direction;
            SweepHit best;
            std::uint64_t bestId = 0;
            bool found = false;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return filter.accepts(
                    static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
            }
            void offer(float f, Vec3 point, Vec3 normal, int slot) {
                const ColliderRecord& rec = impl->records[static_cast<std::size_t>(slot)];
                if (found && (f > best.fraction || (f == best.fraction && rec.id >= bestId)))
                    return;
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
                btVector3 n = normalInWorldSpace
                                  ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                        r.m_hitNormalLocal;
                // Surfaces the capsule moves along or away from do not stop it.
                if (n.length2() < 1e-12f || n.normalized().dot(direction) >= -1e-4f)
                    return m_closestHitFraction;
                offer(r.m_hitFraction, toDw(r.m_hitPointLocal), glm::normalize(toDw(n)),
                      impl->hitSlot(r.m_hitCollisionObject->getUserIndex(), r.m_localShapeInfo));
                return r.m_hitFraction;
            }
        };
        const ColliderRecord& r = records[static_cast<std::size_t>(cc.slot_)];
        const SimObject& o = objects[static_cast<std::size_t>(r.object)];
        Callback cb;
        cb.impl = this;
        cb.filter = solidFilterFor(cc);
        cb.filter.meshes = false;
        Vec3 motion = to - from;
        if (!(glm::length(motion) > 1e-9f)) return false;
        cb.direction = toBt(motion).normalized();
        // Straight up or down the capsule can first touch only with its leading end: sweep that
        // sphere alone, which is cheaper and meets fewer triangles.
        bool vertical = motion.x == 0.0f && motion.z == 0.0f;
        const btConvexShape* shape =
            vertical ? static_cast<const btConvexShape*>(o.sweepEnd.get()) : o.sweepShape.get();
        Vec3 offset = vertical
                          ? Vec3{0.0f, (motion.y > 0.0f ? 0.5f : -0.5f) * o.sweepCylinder, 0.0f}
                          : Vec3{0.0f};
        btTransform start = toBt(from + offset, kIdentity), end = toBt(to + offset, kIdentity);
        world.convexSweepTest(shape, start, end, cb);

        // Meshes: the few there are, each through its own triangle tree.
        if (!meshObjects.empty()) {
            btVector3 shapeMin, shapeMax;
            shape->getAabb(btTransform::getIdentity(), shapeMin, shapeMax);
            btVector3 sweptMin = shapeMin + toBt(glm::min(from, to) + offset);
            btVector3 sweptMax = shapeMax + toBt(glm::max(from, to) + offset);
            SolidFilter solid = solidFilterFor(cc);
            for (int index : meshObjects) {
                const SimObject& m = objects[static_cast<std::size_t>(index)];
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
                static_cast<btBvhTriangleMeshShape*>(
                    records[static_cast<std::size_t>(m.children.front())].btShape.get())
                    ->performConvexcast(&sweep, worldToMesh * start.getOrigin(),
                                        worldToMesh * end.getOrigin(), boxMin, boxMax);
                if (sweep.found)
                    cb.offer(sweep.fraction, sweep.point, sweep.normal, m.children.front());
            }
        }
        if (!cb.found) return false;
        hit = cb.best;
        return true;
    }

    bool deepestPenetration(const CharacterController& cc, Vec3 center, Penetration& out) {
        struct Callback : btCollisionWorld::ContactResultCallback {
            SolidFilter filter;
            const btCollisionObject* self = nullptr;
            Penetration best;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return filter.accepts(
                    static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                     int, const btCollisionObjectWrapper*, int, int) override {
                float depth = -cp.getDistance();
                if (depth <= best.depth) return 0;
                Vec3 n = toDw(cp.m_normalWorldOnB);
                best.depth = depth;
                best.normal = w0->getCollisionObject() == self ? n : -n;
                return 0;
            }
        };
        const ColliderRecord& r = records[static_cast<std::size_t>(cc.slot_)];
        SimObject& o = objects[static_cast<std::size_t>(r.object)];
        o.object->setWorldTransform(toBt(center, kIdentity));
        Callback cb;
        cb.filter = solidFilterFor(cc);
        cb.self = o.object.get();
        world.contactTest(o.object.get(), cb);
        if (!(cb.best.depth > 0.0f) || glm::length(cb.best.normal) < 0.5f) return false;
        out = cb.best;
        out.normal = glm::normalize(out.normal);
        return true;
    }

    void placeController(CharacterController& cc, Vec3 center, std::uint64_t stampBeforeMove) {
        ColliderRecord& r = records[static_cast<std::size_t>(cc.slot_)];
        SimObject& o = objects[static_cast<std::size_t>(r.object)];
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
        // When the controller's own transform was the only change since the last sync, the
        // world is still in sync: the next query need not look at every collider again.
        std::uint64_t stamp = Transform::changeStamp();
        if (syncedStamp == stampBeforeMove && stamp <= stampBeforeMove + 1) syncedStamp = stamp;
        lastPlaced = syncedStamp == stamp ? cc.slot_ : -1;
    }

    // Whether the one change since the last sync was to the transform of the controller placed
    // last (the creature that moved, then turned), with no other collider hanging on it; then
    // that controller alone is read again, and the world is in sync without a look at every
    // collider. A crowd of walkers that each move and turn costs what each one costs.
    bool onlyTheLastPlacedControllerChanged() {
        if (lastPlaced < 0 || static_cast<std::size_t>(lastPlaced) >= records.size()) return false;
        const ColliderRecord& r = records[static_cast<std::size_t>(lastPlaced)];
        if (!r.collider || !r.controller) return false;
        const Transform& t = r.collider->transform();
        if (Transform::lastChanged() != &t || collidersBelow(t.object(), *r.collider)) return false;
        refreshRecord(lastPlaced, false, true);
        pushDirty();
        syncedStamp = Transform::changeStamp();
        return true;
    }

    // Whether the object or anything below it carries a collider other than `self`.
    static bool collidersBelow(const SceneObject& o, const Collider& self) {
        for (const auto& c : o.components()) {
            if (c.get() != &self && dynamic_cast<const Collider*>(c.get())) return true;
        }
        for (const Transform* child : o.transform().children()) {
            if (collidersBelow(child->object(), self)) return true;
        }
        return false;
    }

    explicit Impl(PhysicsWorld& o) : owner(o) {
        std::fill(std::begin(layerMasks), std::end(layerMasks), ~0u);
        world.setGravity(toBt(gravity));
        world.setForceUpdateAllAabbs(false);
        // New pairs are looked for once per step, tree against tree, rather than at every move.
        broadphase.m_deferedcollide = true;
        auto filter = std::make_unique<PairFilter>();
        filter->impl = this;
        pairFilter = std::move(filter);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
        dispatcher.setNearCallback(&nearCallback);
    }

    ~Impl() {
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
            removeFromWorld(static_cast<int>(i));
        }
    }
};

// [SECTION] PhysicsWorld ------------------------------------------------------------------------

namespace {

bool checkLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Log::warning("PhysicsWorld: {} layer {} refused, layers are 0 to 31", what, layer);
    return false;
}

// A usable ray length, or a negative value (with a log line) for bad input.
float rayLength(float maxDistance, const char* query) {
    if (std::isnan(maxDistance) || maxDistance < 0.0f) {
        Log::warning("PhysicsWorld: {} with a distance of {} refused", query, maxDistance);
        return -1.0f;
    }
    return std::min(maxDistance, PhysicsWorld::kLongestRay);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime), impl_(std::make_unique<Impl>(*this)) {
    phaseHandler_ = runtime_.addPhaseHandler(
        phase::kPhysicsStep, [this] { simulate(runtime_.time().fixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const noexcept {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    if (!isFinite(gravity)) {
        Log::warning("PhysicsWorld: gravity with a NaN or infinite part refused");
        return;
    }
    impl_->gravity = gravity;
    impl_->world.setGravity(toBt(gravity));
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (!checkLayer(a, "collision") || !checkLayer(b, "collision")) return;
    std::uint32_t* masks = impl_->layerMasks;
    std::uint32_t before = masks[a];
    if (collide) {
        masks[a] |= 1u << b;
        masks[b] |= 1u << a;
    } else {
        masks[a] &= ~(1u << b);
        masks[b] &= ~(1u << a);
    }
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

int PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& results,
                                int layerMask, bool includeTriggers) {
    results.clear();
    if (!isFinite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log::warning("PhysicsWorld: overlapSphere at ({}, {}, {}) with radius {} refused", center.x,
                     center.y, center.z, radius);
        return 0;
    }
    return impl_->overlapSphere(center, radius, results, layerMask, includeTriggers);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool includeTriggers) {
    float len = glm::length(direction);
    if (!isFinite(origin) || !isFinite(direction) || !(len > 1e-12f)) {
        Log::warning("PhysicsWorld: raycast from ({}, {}, {}) along ({}, {}, {}) refused", origin.x,
                     origin.y, origin.z, direction.x, direction.y, direction.z);
        return false;
    }
    float distance = rayLength(maxDistance, "raycast");
    if (distance < 0.0f) return false;
    impl_->sync(false);
    Vec3 dir = direction / len;
    return impl_->closestRay(origin, dir, distance, hit, [&](const ColliderRecord& r) {
        return impl_->queryAccepts(r, layerMask, includeTriggers);
    });
}

int PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits,
                             float maxDistance, int layerMask, bool includeTriggers) {
    hits.clear();
    float len = glm::length(direction);
    if (!isFinite(origin) || !isFinite(direction) || !(len > 1e-12f)) {
        Log::warning("PhysicsWorld: raycastAll from ({}, {}, {}) along ({}, {}, {}) refused",
                     origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
        return 0;
    }
    float distance = rayLength(maxDistance, "raycastAll");
    if (distance < 0.0f) return 0;
    impl_->sync(false);
    Vec3 dir = direction / len;
    impl_->castRayAll(
        origin, dir, distance,
        [&](const ColliderRecord& r) { return impl_->queryAccepts(r, layerMask, includeTriggers); },
        [&](int slot, const geometry::RayHit& h) {
            hits.emplace_back();
            Impl::fillHit(hits.back(), origin, dir, h,
                          impl_->records[static_cast<std::size_t>(slot)].collider);
        });
    // Hits were gathered in id order; the stable sort keeps it among equal distances.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return static_cast<int>(hits.size());
}

bool PhysicsWorld::linecast(Vec3 from, Vec3 to, RaycastHit& hit, int layerMask,
                            bool includeTriggers) {
    if (!isFinite(from) || !isFinite(to)) {
        Log::warning("PhysicsWorld: linecast with a NaN or infinite end refused");
        return false;
    }
    Vec3 d = to - from;
    float len = glm::length(d);
    if (!(len > 1e-9f)) return false;  // a line of no length meets nothing
    return raycast(from, d / len, hit, len, layerMask, includeTriggers);
}

void PhysicsWorld::syncTransforms() {
    impl_->sync(true);
}

void PhysicsWorld::simulate(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) {
        Log::warning("PhysicsWorld: a step of {} seconds refused", dt);
        return;
    }
    impl_->simulate(dt);
}

int PhysicsWorld::colliderCount() const noexcept {
    int n = 0;
    for (const ColliderRecord& r : impl_->records) n += (r.collider && r.valid) ? 1 : 0;
    return n;
}

int PhysicsWorld::simulationObjectCount() const noexcept {
    return impl_->world.getNumCollisionObjects();
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.world_ == this) return;
    impl_->addRecord(collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (collider.world_ != this) return;
    impl_->removeRecord(collider);
}

std::uint64_t PhysicsWorld::colliderId(const Collider& collider) const {
    if (collider.world_ != this || collider.slot_ < 0) return 0;
    return impl_->records[static_cast<std::size_t>(collider.slot_)].id;
}

bool PhysicsWorld::colliderInWorld(const Collider& collider) const {
    if (collider.world_ != this || collider.slot_ < 0) return false;
    const ColliderRecord& r = impl_->records[static_cast<std::size_t>(collider.slot_)];
    return r.valid && r.object >= 0;
}

Rigidbody* PhysicsWorld::attachedRigidbody(const Collider& collider) const {
    if (collider.world_ != this || collider.slot_ < 0) return nullptr;
    return impl_->records[static_cast<std::size_t>(collider.slot_)].rigidbody;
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
    if (body.world_ != this || body.body_ < 0)
        return angular ? body.angularVelocity_ : body.velocity_;
    auto* bt = static_cast<btRigidBody*>(
        impl_->objects[static_cast<std::size_t>(body.body_)].object.get());
    return toDw(angular ? bt->getAngularVelocity() : bt->getLinearVelocity());
}

void PhysicsWorld::setBodyVelocity(Rigidbody& body, Vec3 v, bool angular) {
    (angular ? body.angularVelocity_ : body.velocity_) = v;
    if (body.world_ != this || body.body_ < 0) return;
    SimObject& o = impl_->objects[static_cast<std::size_t>(body.body_)];
    if (o.kind != ObjectKind::Dynamic) return;  // a kinematic body's velocity comes from its moves
    auto* bt = static_cast<btRigidBody*>(o.object.get());
    if (angular)
        bt->setAngularVelocity(toBt(v) * bt->getAngularFactor());
    else
        bt->setLinearVelocity(toBt(v) * bt->getLinearFactor());
    bt->activate(true);
}

void PhysicsWorld::addBodyVelocity(Rigidbody& body, Vec3 dv, bool angular) {
    if (body.world_ != this || body.body_ < 0) return;
    SimObject& o = impl_->objects[static_cast<std::size_t>(body.body_)];
    if (o.kind != ObjectKind::Dynamic) return;
    auto* bt = static_cast<btRigidBody*>(o.object.get());
    if (angular)
        bt->setAngularVelocity(bt->getAngularVelocity() + toBt(dv) * bt->getAngularFactor());
    else
        bt->setLinearVelocity(bt->getLinearVelocity() + toBt(dv) * bt->getLinearFactor());
    bt->activate(true);
}

Vec3 PhysicsWorld::angularImpulseToVelocity(const Rigidbody& body, Vec3 impulse) const {
    if (body.world_ != this || body.body_ < 0) return Vec3{0.0f};
    auto* bt = static_cast<btRigidBody*>(
        impl_->objects[static_cast<std::size_t>(body.body_)].object.get());
    return toDw(bt->getInvInertiaTensorWorld() * toBt(impulse));
}

bool PhysicsWorld::bodySleeping(const Rigidbody& body) const {
    if (body.world_ != this || body.body_ < 0) return false;
    const SimObject& o = impl_->objects[static_cast<std::size_t>(body.body_)];
    return o.kind == ObjectKind::Dynamic && o.object->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::wakeBody(Rigidbody& body) {
    if (body.world_ != this || body.body_ < 0) return;
    impl_->objects[static_cast<std::size_t>(body.body_)].object->activate(true);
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

bool PhysicsWorld::raycastSolid(const CharacterController& controller, Vec3 origin, Vec3 direction,
                                float maxDistance, RaycastHit& hit) {
    Impl::SolidFilter filter = impl_->solidFilterFor(controller);
    return impl_->closestRay(origin, direction, maxDistance, hit, [&](const ColliderRecord& r) {
        return r.collider && r.valid && r.object >= 0 && filter.accepts(r.object);
    });
}

}  // namespace dw
