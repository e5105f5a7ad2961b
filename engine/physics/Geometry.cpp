/*
 * Answers closest-point, distance, overlap and ray questions from plain values, keeping no state
 * between calls. Box tests first take points into the box's frame, where the box is axis-aligned
 * and centred on the origin. Capsule overlaps compare a squared distance from the core segment
 * with a squared radius, while box-box and box-triangle overlaps search for a separating axis. A
 * raycast writes its hit only when it returns true.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dw::geometry {
namespace {

// Mostly compared with squared lengths, where 1e-12 stands for a length of 1e-6.
constexpr float kTiny = 1e-12f;

float lengthSq(Vec3 v) {
    return glm::dot(v, v);
}

// The axes are orthonormal, so these dot products undo the box's rotation; center + axes * local
// goes back.
Vec3 toBoxLocal(Vec3 p, const Box& box) {
    Vec3 d = p - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

bool insideLocalBox(Vec3 p, Vec3 half) {
    return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y && std::abs(p.z) <= half.z;
}

// Segment p + t * d, t in [0, 1], against the axis-aligned box [-half, half].
bool segmentHitsLocalBox(Vec3 p, Vec3 d, Vec3 half) {
    // [t0, t1] is the part of the segment inside every slab seen so far. With p.x = -2, d.x = 4
    // and half.x = 1 it shrinks to [0.25, 0.75].
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab: dividing would blow up, and the segment is either between the two
        // faces for its whole length or never.
        if (std::abs(d[i]) < kTiny) {
            if (std::abs(p[i]) > half[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float a = (-half[i] - p[i]) * inv;
        float b = (half[i] - p[i]) * inv;
        // A negative direction enters through the positive face, so the two crossings come out
        // reversed.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// The cross product's length is twice the area; near zero, the triangle has no usable normal.
bool isDegenerate(const Triangle& t) {
    return lengthSq(glm::cross(t.b - t.a, t.c - t.a)) < kTiny;
}

// Two-sided: where o + k * d (k >= 0, in units of d) meets the triangle; false when it misses
// or runs parallel to it.
bool rayHitsTriangle(Vec3 o, Vec3 d, const Triangle& t, float& k) {
    // Solves o + k * d = a + u * e1 + v * e2 by Cramer's rule. The point is inside when u, v and 1
    // - u - v are all at least 0. The sign of det tells the side the ray comes from, and testing
    // only its size makes both sides count.
    Vec3 e1 = t.b - t.a, e2 = t.c - t.a;
    Vec3 h = glm::cross(d, e2);
    float det = glm::dot(e1, h);
    if (std::abs(det) < kTiny) return false;
    float inv = 1.0f / det;
    Vec3 s = o - t.a;
    float u = glm::dot(s, h) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    Vec3 q = glm::cross(s, e1);
    float v = glm::dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    k = glm::dot(e2, q) * inv;
    return k >= 0.0f;
}

// Two-sided segment (t in [0, 1]) against triangle test.
bool segmentHitsTriangle(Vec3 p, Vec3 q, const Triangle& t) {
    float k = 0.0f;
    // The direction is the whole unnormalised segment, so k is a fraction of it and 1 is its far
    // end.
    return rayHitsTriangle(p, q - p, t, k) && k <= 1.0f;
}

// Entry distance of a ray into a sphere; false when it misses or starts inside.
bool raySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
    // With d a unit vector the hits solve t * t + 2 * b * t + cc = 0, and the smaller root is the
    // entry. A centre 5 ahead with radius 1 gives b = -5, cc = 24, disc = 1 and t = 4.
    Vec3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0f) return false;
    // Outside and heading away from the centre: both roots would lie behind the origin.
    if (b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

}  // namespace

Box boxOf(const WorldShape& s) {
    return {s.position, glm::mat3_cast(s.rotation), s.halfExtents};
}

Capsule capsuleOf(const WorldShape& s) {
    return {s.segmentA, s.segmentB, s.radius};
}

Vec3 closestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len = lengthSq(ab);
    // A segment shrunk to a point would divide by zero below.
    if (len < kTiny) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f);
    return a + ab * t;
}

Vec3 closestPointOnTriangle(Vec3 p, const Triangle& t) {
    const Vec3 a = t.a, b = t.b, c = t.c;
    if (isDegenerate(t)) {
        // A sliver: the closest of its three edges.
        Vec3 best = closestPointOnSegment(p, a, b);
        for (Vec3 q : {closestPointOnSegment(p, b, c), closestPointOnSegment(p, c, a)}) {
            if (lengthSq(q - p) < lengthSq(best - p)) best = q;
        }
        return best;
    }
    // Finds which feature of the triangle p lies nearest: a corner, an edge or the face. d1 to d6
    // are the projections on ab and ac of p seen from a, b and c in turn. Corners are tested
    // before the edges that meet there, so the edge divisions run only where p projects between
    // the edge's ends.
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    Vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    // vc, vb and va are unnormalised barycentric weights of c, b and a. A weight of zero or less
    // puts p on the outer side of the opposite edge, here ab.
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    // No corner or edge claimed p, so it projects into the face and the weights, scaled to sum to
    // 1, give the point.
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

Vec3 closestPointOnBox(Vec3 p, const Box& box) {
    Vec3 local = toBoxLocal(p, box);
    // A point inside the box is left as it is, so it is its own closest point.
    Vec3 clamped = glm::clamp(local, -box.half, box.half);
    return box.center + box.axes * clamped;
}

// Minimises the distance over s along the first segment and t along the second, both kept in [0,
// 1]. Either segment may be a single point, which is how spheres come through here.
float segmentSegmentDistanceSq(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        c1 = p1;
        c2 = p2;
        return lengthSq(c1 - c2);
    }
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // denom is a * e times the squared sine of the angle between the segments, so scaling
            // the threshold by a * e makes it independent of their lengths. Near-parallel segments
            // have no single best s; 0 serves, and t is then fitted to it.
            s = denom > kTiny * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // The best t for this s. If it falls off an end, t is pinned there and s is solved
            // again for that end, since the earlier s belonged to the unclamped t.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return lengthSq(c1 - c2);
}

float segmentBoxDistanceSq(Vec3 a, Vec3 b, const Box& box) {
    Vec3 p = toBoxLocal(a, box);
    Vec3 q = toBoxLocal(b, box);
    const Vec3 h = box.half;
    // Must come first: a segment piercing two opposite faces through their middles has both ends
    // outside and every edge far away, so the tests below would report a gap.
    if (segmentHitsLocalBox(p, q - p, h)) return 0.0f;
    // Apart: the closest points pair an end of the segment with the box, or the segment with
    // one of the box's twelve edges.
    auto pointDistSq = [&](Vec3 v) { return lengthSq(v - glm::clamp(v, -h, h)); };
    float best = std::min(pointDistSq(p), pointDistSq(q));
    Vec3 c1, c2;
    for (int axis = 0; axis < 3; ++axis) {
        // The four edges parallel to `axis`: the two bits of `corner` pick the signs on the other
        // two axes. For axis 0, corner 2 gives the edge at y = -h.y, z = +h.z, running from x =
        // -h.x to h.x.
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            Vec3 e0{0.0f};
            e0[u] = (corner & 1) ? h[u] : -h[u];
            e0[v] = (corner & 2) ? h[v] : -h[v];
            Vec3 e1 = e0;
            e0[axis] = -h[axis];
            e1[axis] = h[axis];
            best = std::min(best, segmentSegmentDistanceSq(p, q, e0, e1, c1, c2));
        }
    }
    return best;
}

float segmentTriangleDistanceSq(Vec3 a, Vec3 b, const Triangle& t) {
    // A segment through the middle of the face would otherwise be measured only to its ends and
    // the triangle's edges.
    if (segmentHitsTriangle(a, b, t)) return 0.0f;
    float best = std::min(lengthSq(a - closestPointOnTriangle(a, t)),
                          lengthSq(b - closestPointOnTriangle(b, t)));
    Vec3 c1, c2;
    best = std::min(best, segmentSegmentDistanceSq(a, b, t.a, t.b, c1, c2));
    best = std::min(best, segmentSegmentDistanceSq(a, b, t.b, t.c, c1, c2));
    best = std::min(best, segmentSegmentDistanceSq(a, b, t.c, t.a, c1, c2));
    return best;
}

bool overlaps(const Capsule& a, const Capsule& b) {
    Vec3 c1, c2;
    // Capsules touch when their core segments come within the sum of the radii; squaring both
    // sides saves the root.
    float r = a.radius + b.radius;
    return segmentSegmentDistanceSq(a.a, a.b, b.a, b.b, c1, c2) <= r * r;
}

bool overlaps(const Capsule& c, const Box& box) {
    const float r2 = c.radius * c.radius;
    if (c.a == c.b) {  // a sphere: measured in the box's frame, so a point inside is at 0 exactly
        Vec3 p = toBoxLocal(c.a, box);
        return lengthSq(p - glm::clamp(p, -box.half, box.half)) <= r2;
    }
    // Far from the box's bounding sphere: no need for the edge-by-edge distance.
    float reach = c.radius + glm::length(box.half);
    if (lengthSq(box.center - closestPointOnSegment(box.center, c.a, c.b)) > reach * reach)
        return false;
    return segmentBoxDistanceSq(c.a, c.b, box) <= r2;
}

bool overlaps(const Box& a, const Box& b) {
    // Separating axes: three faces of each box and the nine edge-edge cross products.
    constexpr float kParallel = 1e-6f;
    // r holds b's axes seen from a. absR is padded because two parallel edges have a cross product
    // near zero, where rounding could pass for a gap; the padding leans towards overlap.
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallel;
        }
    }
    Vec3 d = b.center - a.center;
    float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const Vec3& ea = a.half;
    const Vec3& eb = b.half;
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i];
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // A gap shows when the centres are further apart along the axis than both half extents
        // projected on it. Aligned boxes of half 0.5 with centres 1.2 apart give 1.2 > 1.0.
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float rb = eb[j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
    }
    // Axis a.axes[i] x b.axes[j]. Each box's own edge direction is perpendicular to it and adds
    // nothing, hence two terms per box. The axis is not normalised, which scales both sides alike.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float dist = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

bool overlaps(const Capsule& c, const Triangle& t) {
    const float r2 = c.radius * c.radius;
    if (c.a == c.b) return lengthSq(c.a - closestPointOnTriangle(c.a, t)) <= r2;  // a sphere
    return segmentTriangleDistanceSq(c.a, c.b, t) <= r2;
}

bool overlaps(const Box& box, const Triangle& tri) {
    // Separating axes in the box's frame: the box's faces, the triangle's plane and the nine
    // cross products of box axes with triangle edges.
    const Vec3 h = box.half;
    Vec3 v[3] = {toBoxLocal(tri.a, box), toBoxLocal(tri.b, box), toBoxLocal(tri.c, box)};
    for (int i = 0; i < 3; ++i) {
        float lo = std::min({v[0][i], v[1][i], v[2][i]});
        float hi = std::max({v[0][i], v[1][i], v[2][i]});
        if (lo > h[i] || hi < -h[i]) return false;
    }
    Vec3 f[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    Vec3 n = glm::cross(f[0], f[1]);
    // A zero-area triangle has no plane to test; the other axes still decide.
    if (lengthSq(n) > kTiny) {
        float dist = glm::dot(n, v[0]);
        float r = h.x * std::abs(n.x) + h.y * std::abs(n.y) + h.z * std::abs(n.z);
        if (std::abs(dist) > r) return false;
    }
    for (int i = 0; i < 3; ++i) {
        Vec3 e{0.0f};
        e[i] = 1.0f;
        for (const Vec3& edge : f) {
            Vec3 axis = glm::cross(e, edge);
            // An edge parallel to the box axis gives a null axis, which can separate nothing.
            if (lengthSq(axis) < kTiny) continue;
            float p0 = glm::dot(axis, v[0]), p1 = glm::dot(axis, v[1]), p2 = glm::dot(axis, v[2]);
            float r = h.x * std::abs(axis.x) + h.y * std::abs(axis.y) + h.z * std::abs(axis.z);
            if (std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r) return false;
        }
    }
    return true;
}

bool raycast(Vec3 o, Vec3 d, float maxDistance, const Capsule& c, RayHit& hit) {
    const float r = c.radius;
    if (lengthSq(o - closestPointOnSegment(o, c.a, c.b)) <= r * r) return false;  // starts inside
    float best = std::numeric_limits<float>::infinity();
    // The side of the core cylinder.
    Vec3 ba = c.b - c.a, oa = o - c.a;
    float baba = glm::dot(ba, ba);
    if (baba > kTiny) {
        float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa), rdoa = glm::dot(d, oa),
              oaoa = glm::dot(oa, oa);
        // Coefficients of qa * t * t + 2 * qb * t + qc = 0 for the infinite cylinder, multiplied
        // through by baba to avoid a division.
        float qa = baba - bard * bard;
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oaoa - baoa * baoa - r * r * baba;
        float disc = qb * qb - qa * qc;
        // qa vanishes when the ray runs along the core, and then only the caps can be met.
        if (qa > kTiny * baba && disc >= 0.0f) {
            float t = (-qb - std::sqrt(disc)) / qa;
            float y = baoa + t * bard;
            // y is the hit's place along the core, scaled to run from 0 to baba. Beyond either end
            // the cylinder is not part of the capsule and the caps decide.
            if (t >= 0.0f && y > 0.0f && y < baba) best = t;
        }
    }
    // The two end caps.
    float t = 0.0f;
    if (raySphere(o, d, c.a, r, t)) best = std::min(best, t);
    if (raySphere(o, d, c.b, r, t)) best = std::min(best, t);
    if (!(best <= maxDistance)) return false;
    Vec3 p = o + d * best;
    Vec3 n = p - closestPointOnSegment(p, c.a, c.b);
    float len = glm::length(n);
    hit.distance = best;
    // With a zero radius the hit lies on the core itself and has no outward direction, so the
    // normal faces back along the ray.
    hit.normal = len > kTiny ? n / len : -d;
    return true;
}

bool raycast(Vec3 o, Vec3 d, float maxDistance, const Box& box, RayHit& hit) {
    Vec3 p = toBoxLocal(o, box);
    Vec3 dir{glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
    const Vec3 h = box.half;
    if (insideLocalBox(p, h)) return false;
    // Starting the exit at maxDistance builds the range limit into the slab test.
    float tEnter = 0.0f, tExit = maxDistance;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(dir[i]) < kTiny) {
            if (std::abs(p[i]) > h[i]) return false;
            continue;
        }
        float inv = 1.0f / dir[i];
        float a = (-h[i] - p[i]) * inv;
        float b = (h[i] - p[i]) * inv;
        if (a > b) std::swap(a, b);
        // The slab entered last holds the face that is struck. From x = -3 along +x against half
        // 1, a = 2 and b = 4: distance 2, normal -x.
        if (a > tEnter) {
            tEnter = a;
            enterAxis = i;
        }
        tExit = std::min(tExit, b);
        if (tEnter > tExit) return false;
    }
    if (enterAxis < 0) return false;
    Vec3 n{0.0f};
    n[enterAxis] = dir[enterAxis] > 0.0f ? -1.0f : 1.0f;
    hit.distance = tEnter;
    hit.normal = box.axes * n;
    return true;
}

bool raycast(Vec3 o, Vec3 d, float maxDistance, const Triangle& tri, RayHit& hit) {
    float t = 0.0f;
    if (!rayHitsTriangle(o, d, tri, t) || t > maxDistance) return false;
    // Zero-area triangles were already turned away by the determinant test, so there is a normal
    // to normalise.
    Vec3 n = glm::normalize(glm::cross(tri.b - tri.a, tri.c - tri.a));
    hit.distance = t;
    hit.normal = glm::dot(n, d) > 0.0f ? -n : n;
    return true;
}

}  // namespace dw::geometry
