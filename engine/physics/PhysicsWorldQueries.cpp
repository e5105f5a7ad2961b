// PhysicsWorld: queries. Candidates come from the broadphase trees, are marked in a bit set in
// record (id) order and tested exactly with our own geometry, so results repeat exactly and a
// query allocates nothing in steady state.

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace dw {

// Marks the records of a simulation object as candidates of the running query.
void PhysicsWorld::Impl::markSlot(int slot, std::size_t& lowWord, std::size_t& highWord) {
    std::size_t word = static_cast<std::size_t>(slot) >> 6;
    marks[word] |= 1ULL << (slot & 63);
    lowWord = std::min(lowWord, word);
    highWord = std::max(highWord, word + 1);
}

void PhysicsWorld::Impl::markObject(int index, std::size_t& lowWord, std::size_t& highWord) {
    for (int slot : simObject(index).children) markSlot(slot, lowWord, highWord);
}

void PhysicsWorld::Impl::markProxy(const btBroadphaseProxy* proxy, std::size_t& lowWord,
                                   std::size_t& highWord) {
    if (proxy->m_collisionFilterGroup >= 0)
        return markSlot(proxy->m_collisionFilterGroup, lowWord, highWord);
    markObject(objectIndex(*proxy), lowWord, highWord);
}

// Calls fn(slot) for every marked record in id order, clearing the marks.
template <class Fn>
void PhysicsWorld::Impl::forEachMarked(std::size_t lowWord, std::size_t highWord, Fn&& fn) {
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

bool PhysicsWorld::Impl::queryAccepts(const ColliderRecord& r, int layerMask,
                                      bool includeTriggers) const {
    if (!r.collider || !r.valid) return false;
    if (!includeTriggers && r.trigger) return false;
    int layer = r.collider->object().layer();
    return (static_cast<std::uint32_t>(layerMask) & (1u << layer)) != 0;
}

bool PhysicsWorld::Impl::sphereTouches(const ColliderRecord& r, Vec3 center, float radius) const {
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

// --- Colliders by layer ---------------------------------------------------------------------

void PhysicsWorld::Impl::listByLayer(int slot) {
    ColliderRecord& r = record(slot);
    if (r.listedLayer == r.layer) return;
    unlistByLayer(slot);
    std::vector<int>& list = layerSlots[static_cast<std::size_t>(r.layer)];
    list.insert(std::lower_bound(list.begin(), list.end(), slot), slot);
    r.listedLayer = r.layer;
}

void PhysicsWorld::Impl::unlistByLayer(int slot) {
    ColliderRecord& r = record(slot);
    if (r.listedLayer < 0) return;
    std::vector<int>& list = layerSlots[static_cast<std::size_t>(r.listedLayer)];
    auto it = std::lower_bound(list.begin(), list.end(), slot);
    if (it != list.end() && *it == slot) list.erase(it);
    r.listedLayer = -1;
}

// After compaction moved the records: the lists again, from the records' layers.
void PhysicsWorld::Impl::relistAll() {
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
const std::vector<int>* PhysicsWorld::Impl::fewOnLayers(int layerMask) {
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
    if (masked * kFewOnLayersShare > live) return nullptr;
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
bool PhysicsWorld::Impl::overlapFew(Vec3 center, float radius, std::vector<Collider*>& out,
                                    int layerMask, bool includeTriggers) {
    if (!fewOnLayers(layerMask)) return false;
    if (recordsDirty || SceneObject::layerChangeStamp() != layersSeen) sync(true);
    const std::vector<int>* slots = fewOnLayers(layerMask);
    if (!slots) return false;
    bool synced = false;
    for (int slot : *slots) {
        const ColliderRecord& r = record(slot);
        if (!r.collider) continue;
        if (r.rigidbody && !synced) {
            sync(false);
            synced = true;
        }
        if (!r.rigidbody) refreshRecord(slot, false, true);
    }
    for (int slot : *slots) {
        const ColliderRecord& r = record(slot);
        if (!queryAccepts(r, layerMask, includeTriggers) || r.object < 0) continue;
        if (!simObject(r.object).inWorld) continue;
        if (sphereTouches(r, center, radius)) out.push_back(r.collider);
    }
    return true;
}

// --- Queries ---------------------------------------------------------------------------------

int PhysicsWorld::Impl::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                      int layerMask, bool includeTriggers) {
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
        const ColliderRecord& r = record(slot);
        if (queryAccepts(r, layerMask, includeTriggers) && sphereTouches(r, center, radius))
            out.push_back(r.collider);
    });
    return static_cast<int>(out.size());
}

// Exact ray against one record; false on a miss.
bool PhysicsWorld::Impl::rayRecord(const ColliderRecord& r, Vec3 origin, Vec3 dir,
                                   float maxDistance, geometry::RayHit& hit) const {
    switch (r.shape.kind) {
        case ShapeKind::Box:
            return geometry::raycast(origin, dir, maxDistance, geometry::boxOf(r.shape), hit);
        case ShapeKind::Sphere:
        case ShapeKind::Capsule:
            return geometry::raycast(origin, dir, maxDistance, geometry::capsuleOf(r.shape), hit);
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
    meshShape(r).performRaycast(&cb, toBt(cb.o), toBt(cb.o + cb.d * maxDistance));
    if (!cb.found) return false;
    hit.distance = cb.hit.distance;
    hit.normal = r.shape.rotation * cb.hit.normal;
    return true;
}

// Walks both broadphase trees along a ray: fn(object index, limit) returns the new limit
// (the nearest hit so far), which prunes the rest of the walk. Bullet's own ray walk takes
// its limit once, so it cannot prune as hits come in.
template <class Fn>
void PhysicsWorld::Impl::walkRay(Vec3 origin, Vec3 dir, float maxDistance, Fn&& fn) {
    Vec3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0.0f ? kParallel : 1.0f / dir[i];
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
            limit = fn(objectIndex(*proxy), limit);
        }
    }
}

// Every accepted record along the ray, in id order, through visit(slot, hit).
template <class Accept, class Visit>
void PhysicsWorld::Impl::castRayAll(Vec3 origin, Vec3 dir, float maxDistance, Accept&& accept,
                                    Visit&& visit) {
    std::size_t low = std::numeric_limits<std::size_t>::max(), high = 0;
    walkRay(origin, dir, maxDistance, [&](int index, float limit) {
        markObject(index, low, high);
        return limit;
    });
    forEachMarked(low, high, [&](int slot) {
        const ColliderRecord& r = record(slot);
        geometry::RayHit hit;
        if (accept(r) && rayRecord(r, origin, dir, maxDistance, hit)) visit(slot, hit);
    });
}

void PhysicsWorld::Impl::fillHit(RaycastHit& out, Vec3 origin, Vec3 dir, const geometry::RayHit& h,
                                 Collider* c) {
    out.point = origin + dir * h.distance;
    out.normal = h.normal;
    out.distance = h.distance;
    out.collider.reset(c);
}

template <class Accept>
bool PhysicsWorld::Impl::closestRay(Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& out,
                                    Accept&& accept) {
    int bestSlot = -1;
    geometry::RayHit best;
    walkRay(origin, dir, maxDistance, [&](int index, float limit) {
        for (int slot : simObject(index).children) {
            const ColliderRecord& r = record(slot);
            geometry::RayHit h;
            if (!accept(r) || !rayRecord(r, origin, dir, limit, h)) continue;
            // The walk's order is the tree's: equal distances go to the lower id.
            if (bestSlot < 0 || h.distance < best.distance ||
                (h.distance == best.distance && r.id < record(bestSlot).id)) {
                bestSlot = slot;
                best = h;
                limit = h.distance;
            }
        }
        return limit;
    });
    if (bestSlot < 0) return false;
    fillHit(out, origin, dir, best, record(bestSlot).collider);
    return true;
}

namespace {

// A usable ray length, or a negative value (with a log line) for bad input.
float rayLength(float maxDistance, const char* query) {
    if (std::isnan(maxDistance) || maxDistance < 0.0f) {
        Log::warning("PhysicsWorld: {} with a distance of {} refused", query, maxDistance);
        return -1.0f;
    }
    return std::min(maxDistance, PhysicsWorld::kLongestRay);
}

}  // namespace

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
    if (!isFinite(origin) || !isFinite(direction) || !(len > Impl::kNoDirection)) {
        Log::warning("PhysicsWorld: raycast from ({}, {}, {}) along ({}, {}, {}) refused", origin.x,
                     origin.y, origin.z, direction.x, direction.y, direction.z);
        return false;
    }
    float distance = rayLength(maxDistance, "raycast");
    if (distance < 0.0f) return false;
    impl_->sync(false);
    Vec3 dir = direction / len;
    return impl_->closestRay(origin, dir, distance, hit, [&](const Impl::ColliderRecord& r) {
        return impl_->queryAccepts(r, layerMask, includeTriggers);
    });
}

int PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits,
                             float maxDistance, int layerMask, bool includeTriggers) {
    hits.clear();
    float len = glm::length(direction);
    if (!isFinite(origin) || !isFinite(direction) || !(len > Impl::kNoDirection)) {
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
        [&](const Impl::ColliderRecord& r) {
            return impl_->queryAccepts(r, layerMask, includeTriggers);
        },
        [&](int slot, const geometry::RayHit& h) {
            hits.emplace_back();
            Impl::fillHit(hits.back(), origin, dir, h, impl_->record(slot).collider);
        });
    // Hits were gathered in id order; an insertion sort keeps it among equal distances. A ray
    // meets a few colliders, and the library's stable sort would ask for a buffer on every cast
    // (the camera casts one each frame).
    for (std::size_t i = 1; i < hits.size(); ++i) {
        for (std::size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j)
            std::swap(hits[j], hits[j - 1]);
    }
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
    if (!(len > Impl::kNoMotion)) return false;  // a line of no length meets nothing
    return raycast(from, d / len, hit, len, layerMask, includeTriggers);
}

bool PhysicsWorld::raycastSolid(const CharacterController& controller, Vec3 origin, Vec3 direction,
                                float maxDistance, RaycastHit& hit) {
    impl_->flushRebuilds();
    Impl::SolidFilter filter = impl_->solidFilterFor(controller);
    return impl_->closestRay(
        origin, direction, maxDistance, hit, [&](const Impl::ColliderRecord& r) {
            return r.collider && r.valid && r.object >= 0 && filter.accepts(r.object);
        });
}

}  // namespace dw
