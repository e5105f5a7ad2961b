// PhysicsWorld: the trigger pass. After each step the broadphase pairs that involve a trigger
// are tested exactly (pairs whose sides did not change keep their last answer), and enter, stay
// and exit go to both sides' components.

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace dw {

// Exact overlap of two colliders' shapes.
bool PhysicsWorld::Impl::shapesOverlap(const ColliderRecord& a, const ColliderRecord& b) const {
    // Mesh against mesh answers false, because the triangle test needs one convex side. Past the
    // next two lines neither shape is a mesh, and whatever is not a box is read as a capsule.
    if (a.shape.kind == ShapeKind::Mesh && b.shape.kind == ShapeKind::Mesh) return false;
    if (b.shape.kind == ShapeKind::Mesh) return convexMeshOverlap(a.shape, b);
    if (a.shape.kind == ShapeKind::Mesh) return convexMeshOverlap(b.shape, a);
    bool boxA = a.shape.kind == ShapeKind::Box, boxB = b.shape.kind == ShapeKind::Box;
    if (boxA && boxB) return geometry::overlaps(geometry::boxOf(a.shape), geometry::boxOf(b.shape));
    if (boxA) return geometry::overlaps(geometry::capsuleOf(b.shape), geometry::boxOf(a.shape));
    if (boxB) return geometry::overlaps(geometry::capsuleOf(a.shape), geometry::boxOf(b.shape));
    return geometry::overlaps(geometry::capsuleOf(a.shape), geometry::capsuleOf(b.shape));
}

// Overlap of a convex shape (world space) with a mesh collider's triangles.
bool PhysicsWorld::Impl::convexMeshOverlap(const WorldShape& convex,
                                           const ColliderRecord& mesh) const {
    // Receives the triangles Bullet finds near the query box. The callback returns nothing and so
    // cannot end the walk early; once `found` is set, later triangles return at once and cannot
    // overwrite the hit.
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
    // The convex shape is brought into the mesh's frame, so one shape is transformed instead of
    // every triangle. Only position and rotation are undone, so half extents and radius keep their
    // world size.
    Quat inv = glm::inverse(mesh.shape.rotation);
    auto toLocal = [&](Vec3 p) { return inv * (p - mesh.shape.position); };
    WorldShape local = convex;
    local.position = toLocal(convex.position);
    local.rotation = inv * convex.rotation;
    local.segmentA = toLocal(convex.segmentA);
    local.segmentB = toLocal(convex.segmentB);
    Vec3 lo, hi;
    if (local.kind == ShapeKind::Box) {
        // Box around the turned box: each axis column, made positive, is weighted by its half
        // extent. Half extents (2, 1, 1) turned 90 degrees about y give (1, 1, 2).
        glm::mat3 m = glm::mat3_cast(local.rotation);
        Vec3 extent = glm::abs(m[0]) * local.halfExtents.x + glm::abs(m[1]) * local.halfExtents.y +
                      glm::abs(m[2]) * local.halfExtents.z;
        lo = local.position - extent;
        hi = local.position + extent;
    } else {
        // Segment ends (0, -1, 0) and (0, 1, 0) with radius 0.5 give a box from (-0.5, -1.5, -0.5)
        // to (0.5, 1.5, 0.5).
        lo = glm::min(local.segmentA, local.segmentB) - Vec3(local.radius);
        hi = glm::max(local.segmentA, local.segmentB) + Vec3(local.radius);
    }
    Callback cb;
    cb.local = &local;
    // The box only narrows down which triangles are visited; the answer comes from the exact test
    // in the callback.
    meshShape(mesh).processAllTriangles(&cb, toBt(lo), toBt(hi));
    return cb.found;
}

// Rejects colliders of one object or one body before asking the layers. Two colliders without a
// rigid body both hold null there, which must not count as a shared body, hence the null test.
bool PhysicsWorld::Impl::colliderPairAllowed(const ColliderRecord& a,
                                             const ColliderRecord& b) const {
    if (&a.collider->object() == &b.collider->object()) return false;
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
    return layersCollide(a.collider->object().layer(), b.collider->object().layer());
}

// Builds the list of overlapping pairs from nothing on each pass. A pair the broadphase no longer
// reports is simply absent from it, and that absence is what lets the tracker report an exit.
void PhysicsWorld::Impl::runTriggers() {
    currentPairs.clear();
    nextPairCache.clear();
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& pair = pairs[i];
        int ia = objectIndex(*pair.m_pProxy0);
        int ib = objectIndex(*pair.m_pProxy1);
        const SimObject& oa = simObject(ia);
        const SimObject& ob = simObject(ib);
        if (oa.kind != ObjectKind::Trigger && ob.kind != ObjectKind::Trigger) continue;
        // One broadphase pair can stand for several collider pairs: a trigger with one collider
        // against a body with three gives three candidates, each filtered and tested separately.
        for (int sa : oa.children) {
            for (int sb : ob.children) {
                const ColliderRecord& ra = record(sa);
                const ColliderRecord& rb = record(sb);
                if (!colliderPairAllowed(ra, rb)) continue;
                // Ordering by id gives a pair the same key whichever proxy came first: ids 7 and 4
                // become {4, 7}, and the revisions are stored in that same order so they compare
                // side by side.
                bool aFirst = ra.id < rb.id;
                const ColliderRecord& lo = aFirst ? ra : rb;
                const ColliderRecord& hi = aFirst ? rb : ra;
                CachedPair entry{{lo.id, hi.id}, lo.revision, hi.revision, false};
                // The binary search depends on the sort done at the end of the previous pass. A
                // cached answer counts only if both revisions match, and refreshRecord raises a
                // revision whenever it takes in a change.
                auto it = std::lower_bound(pairCache.begin(), pairCache.end(), entry);
                if (it != pairCache.end() && it->pair == entry.pair &&
                    it->revisionA == lo.revision && it->revisionB == hi.revision) {
                    entry.overlapping = it->overlapping;  // neither moved: same answer
                } else {
                    entry.overlapping = shapesOverlap(lo, hi);
                }
                // Misses are cached too, so neighbours that stay close without touching are not
                // tested again while both rest.
                nextPairCache.push_back(entry);
                if (entry.overlapping) currentPairs.push_back(entry.pair);
            }
        }
    }
    std::sort(nextPairCache.begin(), nextPairCache.end());
    pairCache.swap(nextPairCache);
    // Must come before the dispatch, which reads the `entered` and `exited` lists handed over
    // here.
    tracker.update(currentPairs, entered, exited);
    dispatchTriggers();
}

void PhysicsWorld::Impl::dispatchTriggers() {
    ++dispatching;
    // Exits first: leaving one volume for the next reads as exit, then enter.
    dispatchList.assign(exited.begin(), exited.end());
    for (const ColliderPair& p : dispatchList) deliverPair(p, TriggerEvent::Exit);
    // Delivery walks a copy, so handlers never run while the tracker's own list is being iterated.
    dispatchList.assign(tracker.overlapping().begin(), tracker.overlapping().end());
    // Both lists are walked in step, which needs both in ascending order. With A, B, C overlapping
    // and only B entered, A gets stay, B gets enter then stay, and C gets stay.
    std::size_t e = 0;
    for (const ColliderPair& p : dispatchList) {
        while (e < entered.size() && entered[e] < p) ++e;
        if (e < entered.size() && entered[e] == p) deliverPair(p, TriggerEvent::Enter);
        deliverPair(p, TriggerEvent::Stay);
    }
    --dispatching;
}

// A slot number alone is not enough: the id must match too, or a slot since given to another
// collider would pass. The range check comes first so that `record` is not indexed out of bounds.
bool PhysicsWorld::Impl::alive(int slot, std::uint64_t id) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < records.size() && record(slot).id == id &&
           record(slot).collider;
}

// Slots are looked up by id at delivery time. If either collider is gone, neither side hears the
// event, exits included. The second call checks again, since handlers run by the first may have
// removed a side.
void PhysicsWorld::Impl::deliverPair(const ColliderPair& p, TriggerEvent event) {
    int sa = findSlot(p.a), sb = findSlot(p.b);
    if (sa < 0 || sb < 0) return;
    deliverSide(sa, p.a, sb, p.b, event);
    deliverSide(sb, p.b, sa, p.a, event);
}

// Every component of `self`'s object (and of its rigid body's object) hears about `other`.
void PhysicsWorld::Impl::deliverSide(int self, std::uint64_t selfId, int other,
                                     std::uint64_t otherId, TriggerEvent event) {
    if (!alive(self, selfId) || !alive(other, otherId)) return;
    Collider& me = *record(self).collider;
    Rigidbody* rb = record(self).rigidbody;
    // The body's object is a second target only when it differs from the collider's own, so no
    // component is told twice.
    SceneObject* targets[2] = {&me.object(),
                               rb && &rb->object() != &me.object() ? &rb->object() : nullptr};
    for (SceneObject* target : targets) {
        if (!target) continue;
        // Indexing with the size read anew each round survives handlers that add or remove
        // components, where an iterator could dangle.
        for (std::size_t i = 0;; ++i) {
            // A handler may deactivate either side (or clear the scene): look again each time.
            if (!alive(self, selfId) || !alive(other, otherId)) return;
            if (i >= target->components().size()) break;
            Component& c = *target->components()[i];
            Collider& them = *record(other).collider;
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

}  // namespace dw
