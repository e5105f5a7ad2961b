#pragma once
// The inside of PhysicsWorld, shared by the files that implement it (never included outside
// engine/physics). One part per file:
//   PhysicsWorld.cpp            the public calls, the pair filter, life of the Bullet world
//   PhysicsWorldObjects.cpp     collider records, Bullet shapes, simulation objects, attachment
//   PhysicsWorldTracking.cpp    change tracking: what moved or changed since the last look
//   PhysicsWorldBodies.cpp      rigid bodies, the step, the write-back
//   PhysicsWorldTriggers.cpp    the trigger pass and its events
//   PhysicsWorldQueries.cpp     sphere overlap, rays and lines
//   PhysicsWorldController.cpp  the character controller's sweeps and overlaps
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

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerTracker.h"

namespace dw {

class Collider;
class CharacterController;
class MeshCollider;

struct PhysicsWorld::Impl {
    // --- Tolerances -----------------------------------------------------------------------------
    /// A collider size at or below this (metres) is no size: the collider is refused.
    static constexpr float kSmallestSize = 1e-6f;
    /// Bullet's collision margin of a box: at most this (metres), and at most kBoxMarginShare
    /// of its smallest half extent, so a thin box keeps its shape.
    static constexpr float kBoxMargin = 0.04f;
    static constexpr float kBoxMarginShare = 0.1f;
    /// The shape of a body without colliders (Bullet needs one); it never pairs with anything.
    static constexpr float kPlaceholderRadius = 0.05f;
    /// Linear (m/s) and angular (rad/s) speeds under which a dynamic body may fall asleep.
    static constexpr float kSleepSpeed = 0.05f;
    /// A body's child collider that moved less than this within the body (squared metres)...
    static constexpr float kChildMovedSq = 1e-10f;
    /// ...and turned less than this (1 - |cos| of half the angle) keeps its place in the compound.
    static constexpr float kChildTurned = 1e-7f;
    /// A normal or a direction whose length (or squared length) is under this has none.
    static constexpr float kNoDirection = 1e-12f;
    /// A controller's sweep or a line shorter than this (metres) goes nowhere.
    static constexpr float kNoMotion = 1e-9f;
    /// A sweep hit whose normal has a dot product with the motion of -kGrazing or more is a
    /// surface the capsule moves along or away from: it does not stop it.
    static constexpr float kGrazing = 1e-4f;
    /// Slack (metres) of the cheap look that throws out triangles a sweep cannot reach, so it
    /// never throws out one it touches.
    static constexpr float kReachSlack = 1e-4f;
    /// A sweep approaching a triangle's plane by less than this (metres) runs along it.
    static constexpr float kNoApproach = 1e-7f;
    /// The inverse of a ray direction's zero component: far beyond any distance in the world.
    static constexpr float kParallel = 1e30f;
    /// A penetration normal shorter than this is not a direction to push out along.
    static constexpr float kShortestNormal = 0.5f;
    /// Slack (metres) of the cheap look that throws out spheres and capsules a controller's
    /// sweep passes clear of: far beyond the contact distance of Bullet's sweep (1 mm).
    static constexpr float kSweepSlack = 0.01f;
    /// A controller's sweep whose motion turns away from a sphere's or capsule's core by more
    /// than this (cosine) leaves it: far beyond the error of Bullet's own direction.
    static constexpr float kLeaving = 1e-3f;
    /// The broadphase tree is rebuilt once this many objects joined since the last rebuild,
    /// and they are at least 1 / kTreeRebuildShare of all objects (a scene just built).
    static constexpr int kTreeRebuildAfter = 256;
    static constexpr int kTreeRebuildShare = 4;
    /// Records are compacted once this many are free, and at least half of them.
    static constexpr int kCompactAfter = 64;
    /// A masked sphere overlap looks at the lists of its layers rather than the broadphase when
    /// they hold at most 1 / kFewOnLayersShare of all colliders.
    static constexpr std::size_t kFewOnLayersShare = 8;

    // --- Records: colliders and simulation objects ----------------------------------------------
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
        // On a rigid body: the body's object and its place in that object's attached list.
        int attachedTo = -1;
        int attachedAt = -1;
        // Its Bullet shape went into a body's compound (which may hold it until rebuilt).
        bool inCompound = false;
        // It hangs on a character controller (on its object or below it), as last read.
        bool onController = false;
        // Controllers: whether other colliders hang on it, read when controllersLoaded was
        // loadSeen.
        bool othersOn = false;
        std::uint64_t loadSeen = ~0ULL;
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
        bool dirty = false;           // pose or children to push before the next step or query
        bool childrenDirty = false;   // bodies: a child moved within the body
        bool rebuildPending = false;  // bodies: colliders joined or left since the last build
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btCompoundShape> compound;  // bodies only
        std::vector<int> children;                  // record slots, in compound child order
        // Bodies: every record attached to the body (children and triggers), in no order.
        std::vector<int> attached;
        Rigidbody* rigidbody = nullptr;
        const SceneObject* sceneObject = nullptr;  // single-collider objects: its collider's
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
        // One end of it: what leads a straight rise or fall.
        std::unique_ptr<btSphereShape> sweepEnd;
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

    /// Bullet's pools of contact manifolds and pair algorithms, made and written through whole at
    /// the start: by default 4,096 of each, 4.4 MB, where our worlds keep a handful alive (their
    /// sweeps and queries make none); past the pools Bullet asks the heap.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    // --- State ----------------------------------------------------------------------------------
    PhysicsWorld& owner;

    // Bullet, in construction order (destroyed in reverse).
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::unique_ptr<btOverlapFilterCallback> pairFilter;

    std::vector<ColliderRecord> records;
    std::vector<std::uint64_t> marks;  // one bit per record: candidates of the running query
    btNodeStack nodeStack;
    int freeRecords = 0;
    std::vector<int> compactRemap;  // scratch of compactIfWorthIt: old record slot to new
    std::uint64_t nextId = 1;
    std::vector<SimObject> objects;
    std::vector<int> freeObjects;
    std::vector<int> dirtyObjects;
    std::vector<int> activeObjects;
    std::vector<int> meshObjects;      // controller sweeps treat these apart
    std::vector<int> pendingRebuilds;  // bodies whose compound is rebuilt at the next look
    // Shapes of colliders gone from bodies whose compounds may still hold them: freed once
    // every pending compound is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    // The rigid bodies in the world by their object, in the order of the object's components.
    // Pooled: blows come and go with bodies of their own all through play.
    std::unordered_map<const SceneObject*, PoolVector<Rigidbody*>, std::hash<const SceneObject*>,
                       std::equal_to<>,
                       PoolAllocator<std::pair<const SceneObject* const, PoolVector<Rigidbody*>>>>
        bodiesByObject;
    // Kept between calls, so adding and removing bodies makes no lists of its own.
    std::vector<int> detachedScratch;
    std::vector<Collider*> colliderScratch;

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
    // Bumped whenever a collider that hangs on a character controller joins, leaves or hangs
    // elsewhere: controllers then look again at what hangs on them.
    std::uint64_t controllersLoaded = 0;
    // The character controllers in the world by their object.
    std::unordered_map<const SceneObject*, int> controllersByObject;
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

    // --- Typed access ---------------------------------------------------------------------------
    [[nodiscard]] ColliderRecord& record(int slot) {
        return records[static_cast<std::size_t>(slot)];
    }
    [[nodiscard]] const ColliderRecord& record(int slot) const {
        return records[static_cast<std::size_t>(slot)];
    }
    [[nodiscard]] SimObject& simObject(int index) {
        return objects[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] const SimObject& simObject(int index) const {
        return objects[static_cast<std::size_t>(index)];
    }
    /// The Bullet body of a rigid body's simulation object.
    [[nodiscard]] static btRigidBody& rigidBody(const SimObject& o) {
        return *static_cast<btRigidBody*>(o.object.get());
    }
    /// The triangle tree of a mesh collider's record.
    [[nodiscard]] static btBvhTriangleMeshShape& meshShape(const ColliderRecord& r) {
        return *static_cast<btBvhTriangleMeshShape*>(r.btShape.get());
    }
    /// The simulation object a Bullet object or a broadphase proxy stands for.
    [[nodiscard]] static int objectIndex(const btCollisionObject& o) { return o.getUserIndex(); }
    [[nodiscard]] static int objectIndex(const btBroadphaseProxy& p) {
        return objectIndex(*static_cast<const btCollisionObject*>(p.m_clientObject));
    }

    // --- Conversions and keys -------------------------------------------------------------------
    static btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
    static Vec3 toDw(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
    static btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
    static Quat toDw(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
    static btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

    // Transform::version counts changes of one transform only; a collider moves when any
    // transform above it changes, so its key folds in every version up the chain. The structure
    // key changes only when the chain itself does (re-parenting), which is when attachment is
    // looked at again.
    struct ChainKeys {
        std::uint64_t pose = 0;
        std::uint64_t structure = 0;
    };
    static ChainKeys chainKeys(const Transform& t);
    /// Key of a body's child collider relative to the body: its centre and the transforms
    /// between it and the body. Unchanged while it only rides along with the body.
    static std::uint64_t relativeKey(const Transform& t, const Transform& body, Vec3 center);

    // --- Helpers --------------------------------------------------------------------------------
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
    void markDirty(int index) {
        SimObject& o = simObject(index);
        if (o.dirty) return;
        o.dirty = true;
        dirtyObjects.push_back(index);
    }

    // --- Shapes, simulation objects, attachment (PhysicsWorldObjects.cpp) -----------------------
    void logProblem(ColliderRecord& r, const std::string& problem, bool outOfWorld = true);
    bool computeShape(ColliderRecord& r, WorldShape& out, Vec3& scaleOut,
                      std::string& problem) const;
    bool buildShape(ColliderRecord& r, std::string& problem);
    [[nodiscard]] static bool shapeOutdated(const ColliderRecord& r);
    int newObject(ObjectKind kind);
    static void resetObject(SimObject& o);
    [[nodiscard]] int proxyTag(const SimObject& o) const;
    void addToWorld(int index);
    void removeFromWorld(int index);
    void freeObject(int index);
    void activateForStep(int index);
    void refit(btCollisionObject& obj);
    void makeSingle(int slot, ObjectKind kind);
    void rebuildBody(int index);
    void requestRebuild(int index);
    void flushRebuilds();
    void retireShape(ColliderRecord& r);
    void applyMass(int index);
    void listOnBody(int slot, int body);
    void unlistFromBody(int slot);
    void listBody(Rigidbody& rb);
    void unlistBody(Rigidbody& rb);
    Rigidbody* findRigidbody(const Collider& c, const Rigidbody* except = nullptr) const;
    void attach(int slot);
    void detach(int slot);
    void addRecord(Collider& c);
    void removeRecord(Collider& c);
    void compactIfWorthIt();

    // --- Change tracking (PhysicsWorldTracking.cpp) ---------------------------------------------
    void refreshRecord(int slot, bool force = false, bool light = false);
    void sync(bool full);
    void pushDirty();
    void refreshBodyPose(int index);
    void pushBodyChildren(int index);
    bool onlyTheLastPlacedControllerChanged();
    /// Whether other colliders hang on the controller of record `slot`, which then moves them.
    bool othersHangOn(int slot);
    static bool collidersBelow(const SceneObject& o, const Collider& self);
    [[nodiscard]] bool hangsOnController(const ColliderRecord& r) const;

    // --- Bodies, step, write-back (PhysicsWorldBodies.cpp) --------------------------------------
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void applyBodyFields(int index, float dt);
    void applyForces(int index);
    void writeBack();
    void sleepIdleObjects();
    void simulate(float dt);

    // --- Triggers (PhysicsWorldTriggers.cpp) ----------------------------------------------------
    bool shapesOverlap(const ColliderRecord& a, const ColliderRecord& b) const;
    bool convexMeshOverlap(const WorldShape& convex, const ColliderRecord& mesh) const;
    bool colliderPairAllowed(const ColliderRecord& a, const ColliderRecord& b) const;
    void runTriggers();
    void dispatchTriggers();
    bool alive(int slot, std::uint64_t id) const;
    void deliverPair(const ColliderPair& p, TriggerEvent event);
    void deliverSide(int self, std::uint64_t selfId, int other, std::uint64_t otherId,
                     TriggerEvent event);

    // --- Colliders by layer (PhysicsWorldQueries.cpp) ------------------------------------------
    void listByLayer(int slot);
    void unlistByLayer(int slot);
    void relistAll();
    const std::vector<int>* fewOnLayers(int layerMask);
    bool overlapFew(Vec3 center, float radius, std::vector<Collider*>& out, int layerMask,
                    bool includeTriggers);

    // --- Queries (PhysicsWorldQueries.cpp) ------------------------------------------------------
    void markSlot(int slot, std::size_t& lowWord, std::size_t& highWord);
    void markObject(int index, std::size_t& lowWord, std::size_t& highWord);
    void markProxy(const btBroadphaseProxy* proxy, std::size_t& lowWord, std::size_t& highWord);
    template <class Fn>
    void forEachMarked(std::size_t lowWord, std::size_t highWord, Fn&& fn);
    bool queryAccepts(const ColliderRecord& r, int layerMask, bool includeTriggers) const;
    bool sphereTouches(const ColliderRecord& r, Vec3 center, float radius) const;
    int overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, int layerMask,
                      bool includeTriggers);
    bool rayRecord(const ColliderRecord& r, Vec3 origin, Vec3 dir, float maxDistance,
                   geometry::RayHit& hit) const;
    template <class Fn>
    void walkRay(Vec3 origin, Vec3 dir, float maxDistance, Fn&& fn);
    template <class Accept, class Visit>
    void castRayAll(Vec3 origin, Vec3 dir, float maxDistance, Accept&& accept, Visit&& visit);
    static void fillHit(RaycastHit& out, Vec3 origin, Vec3 dir, const geometry::RayHit& h,
                        Collider* c);
    template <class Accept>
    bool closestRay(Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& out, Accept&& accept);

    // --- Pair filter (PhysicsWorld.cpp) ---------------------------------------------------------
    // Which simulation objects Bullet pairs at all: every pair with a trigger (for the trigger
    // pass) or with a dynamic body (for contacts), on layers that meet. Static, kinematic and
    // controller objects never need each other, nor do colliders of one object or one body
    // (Bullet would keep their pairs, and every removal of a collider looks through them all).
    [[nodiscard]] bool mayPair(int ia, int ib) const;
    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->mayPair(objectIndex(*p0), objectIndex(*p1));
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
            const SimObject& o = impl->simObject(index);
            if (!o.used || o.children.empty() || o.kind == ObjectKind::Trigger ||
                (o.mesh && !meshes))
                return false;
            if (!impl->layersCollide(layer, o.layer)) return false;
            const ColliderRecord& first = impl->record(o.children.front());
            const Transform& t =
                isBody(o.kind) ? o.rigidbody->transform() : first.collider->transform();
            return !t.isChildOf(*owner);
        }
    };

    // --- Character controllers (PhysicsWorldController.cpp) -------------------------------------
    struct MeshSweep;
    SolidFilter solidFilterFor(const CharacterController& cc) const;
    [[nodiscard]] int hitSlot(int index, const btCollisionWorld::LocalShapeInfo* info) const;
    bool prepareController(CharacterController& cc, ControllerState& state);
    bool sweepController(const CharacterController& cc, Vec3 from, Vec3 to, SweepHit& hit);
    /// An upright capsule swept from `from` to `to` (the centre of its core segment).
    struct SweptCapsule {
        Vec3 from{0.0f}, to{0.0f};
        float radius = 0.0f;
        float half = 0.0f;  // half its core segment
    };
    /// Whether the sweep may touch simulation object `index`: false only for a sphere or a
    /// capsule it passes clear of or moves away from.
    [[nodiscard]] bool sweepMayTouch(int index, const SweptCapsule& swept) const;
    bool deepestPenetration(const CharacterController& cc, Vec3 center, Penetration& out);
    void placeController(CharacterController& cc, Vec3 center, std::uint64_t stampBeforeMove);

    explicit Impl(PhysicsWorld& o);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
};

}  // namespace dw
