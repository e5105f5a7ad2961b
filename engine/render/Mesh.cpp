#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace dw {

// --- Bounds ----------------------------------------------------------------------------------

Bounds Bounds::transformed(const Mat4& m) const noexcept {
    // Arvo's method: the new box from the matrix columns, no corner loop needed.
    Vec3 c = Vec3(m * Vec4(center(), 1.0f));
    Vec3 e = extents();
    Vec3 r{0.0f};
    // Each world axis sums the absolute share of every local half-size, so signs cannot cancel.
    // Extents (1, 2, 3) turned 90 degrees about Y become (3, 2, 1).
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) r[row] += std::abs(m[col][row]) * e[col];
    }
    return {c - r, c + r};
}

// Slab test: each axis narrows the span [tMin, tMax] in which the ray is inside the box, and an
// empty span is a miss. For the box 0..1, origin (-2, 0.5, 0.5) and direction (1, 0, 0), x gives
// 2..3 and the result is 2. Distances are in lengths of `direction`, so they are metres only when
// it is normalised.
float Bounds::intersectRay(Vec3 origin, Vec3 direction) const noexcept {
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, otherwise the axis sets no limit. This also keeps the division below from dividing
        // by zero.
        if (std::abs(direction[a]) < 1e-12f) {
            if (origin[a] < min[a] || origin[a] > max[a]) return -1.0f;
            continue;
        }
        float inv = 1.0f / direction[a];
        float t0 = (min[a] - origin[a]) * inv;
        float t1 = (max[a] - origin[a]) * inv;
        // A negative direction meets the max face first, so the two are swapped to keep entry
        // before exit.
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        // tMin starts at 0, so a box wholly behind the origin ends here too: its tMax is negative.
        if (tMin > tMax) return -1.0f;
    }
    return tMin;
}

// --- Mesh ------------------------------------------------------------------------------------

std::uint64_t Mesh::nextId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Mesh::Mesh(const Mesh& other)
    : name_(other.name_),
      positions_(other.positions_),
      normals_(other.normals_),
      uvs_(other.uvs_),
      indices_(other.indices_),
      bounds_(other.bounds_) {}

// Keeps this mesh's own id and raises its versions instead of copying them, so a cache keyed on
// the id sees a change.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name_ = other.name_;
    positions_ = other.positions_;
    normals_ = other.normals_;
    uvs_ = other.uvs_;
    indices_ = other.indices_;
    ++trianglesVersion_;
    bounds_ = other.bounds_;
    changed();
    return *this;
}

void Mesh::changed() {
    ++version_;
    lods_.clear();
}

void Mesh::setVertices(std::vector<Vec3> positions) {
    positions_ = std::move(positions);
    // Only the count is repaired. Growing from 4 to 6 vertices keeps the four old normals and adds
    // two that point up; the old ones are not recomputed for the new shape.
    if (normals_.size() != positions_.size()) normals_.resize(positions_.size(), kUp);
    if (uvs_.size() != positions_.size()) uvs_.resize(positions_.size(), Vec2{0.0f});
    recalculateBounds();
    changed();
}

void Mesh::copyVertices(std::span<const Vec3> positions) {
    positions_.assign(positions.begin(), positions.end());
    if (normals_.size() != positions_.size()) normals_.resize(positions_.size(), kUp);
    if (uvs_.size() != positions_.size()) uvs_.resize(positions_.size(), Vec2{0.0f});
    recalculateBounds();
    changed();
}

// Compared with the current vertices, so set the positions first when the count changes. A refusal
// leaves the mesh and its version as they were.
bool Mesh::setNormals(std::vector<Vec3> normals) {
    if (normals.size() != positions_.size()) {
        Log::error("Mesh \"{}\": {} normals for {} vertices were refused", name_, normals.size(),
                   positions_.size());
        return false;
    }
    normals_ = std::move(normals);
    changed();
    return true;
}

bool Mesh::setUvs(std::vector<Vec2> uvs) {
    if (uvs.size() != positions_.size()) {
        Log::error("Mesh \"{}\": {} UVs for {} vertices were refused", name_, uvs.size(),
                   positions_.size());
        return false;
    }
    uvs_ = std::move(uvs);
    changed();
    return true;
}

void Mesh::setTriangles(std::vector<std::uint32_t> indices) {
    indices_ = std::move(indices);
    ++trianglesVersion_;
    changed();
}

void Mesh::set(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
               std::vector<std::uint32_t> indices) {
    positions_ = std::move(positions);
    normals_ = std::move(normals);
    uvs_ = std::move(uvs);
    indices_ = std::move(indices);
    ++trianglesVersion_;
    // Unlike setNormals and setUvs, a wrong count is not refused here: the arrays are cut or
    // padded to fit, so empty ones give up normals and zero UVs.
    if (normals_.size() != positions_.size()) normals_.resize(positions_.size(), kUp);
    if (uvs_.size() != positions_.size()) uvs_.resize(positions_.size(), Vec2{0.0f});
    recalculateBounds();
    changed();
}

// The id stays and both versions rise, so this counts as a change like any other. The empty mesh
// passes isValid().
void Mesh::clear() {
    set({}, {}, {}, {});
}

// Does not raise the version, since the box is derived from positions that have not changed. With
// no finite position the box is a point at zero.
void Mesh::recalculateBounds() {
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo{std::numeric_limits<float>::max()};
    Vec3 hi{std::numeric_limits<float>::lowest()};
    bool any = false;
    for (const Vec3& p : positions_) {
        if (!isFinite(p)) continue;  // a NaN vertex must not poison the box
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        any = true;
    }
    bounds_ = any ? Bounds{lo, hi} : Bounds{};
}

void Mesh::recalculateNormals(NormalMode mode) {
    // The sums are made in the normals' own storage, so a mesh whose normals are recomputed
    // every frame (the waving sea) allocates nothing.
    const std::size_t n = positions_.size();
    // Zeroing is needed because the faces are added up in place; it also sets the count to match
    // the vertices.
    normals_.assign(n, Vec3{0.0f});
    const std::size_t triangles = indices_.size() / 3;
    for (std::size_t t = 0; t < triangles; ++t) {
        std::uint32_t a = indices_[t * 3], b = indices_[t * 3 + 1], c = indices_[t * 3 + 2];
        if (a >= n || b >= n || c >= n) continue;  // bad triangles are skipped, not fatal
        // Clockwise front faces in a left-handed world: (b - a) x (c - a) points out.
        Vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        if (!isFinite(face)) continue;
        if (mode == NormalMode::Smooth) {
            // Unnormalised cross products weight each face by its area.
            normals_[a] += face;
            normals_[b] += face;
            normals_[c] += face;
        } else {
            // At a shared vertex the last triangle that uses it wins.
            normals_[a] = normals_[b] = normals_[c] = face;
        }
    }
    for (Vec3& normal : normals_) {
        float len = glm::length(normal);
        // Vertices that no usable triangle touches, or whose faces cancel out, have no direction
        // to normalise and point up.
        normal = len > 1e-20f ? normal / len : kUp;
    }
    changed();
}

// The new arrays are built aside, since the old ones are read until the end. A quad of 4 vertices
// and 6 indices becomes 6 vertices with indices 0 to 5. Triangles with an index out of range and a
// leftover one or two indices are dropped.
void Mesh::unshareVertices() {
    std::vector<Vec3> p, nrm;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> idx;
    const std::size_t n = positions_.size();
    p.reserve(indices_.size());
    nrm.reserve(indices_.size());
    uv.reserve(indices_.size());
    idx.reserve(indices_.size());
    const std::size_t whole = indices_.size() - indices_.size() % 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        if (indices_[i] >= n || indices_[i + 1] >= n || indices_[i + 2] >= n) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            std::uint32_t v = indices_[i + k];
            // Taken before the push, so it is the index the new vertex is about to get.
            idx.push_back(static_cast<std::uint32_t>(p.size()));
            p.push_back(positions_[v]);
            nrm.push_back(normals_.size() == n ? normals_[v] : kUp);
            uv.push_back(uvs_.size() == n ? uvs_[v] : Vec2{0.0f});
        }
    }
    set(std::move(p), std::move(nrm), std::move(uv), std::move(idx));
}

// The full scan runs once per version; later calls return the stored answer. `checkedVersion_`
// starts at 0 and `version_` at 1, so the first call always scans. Only the first fault found is
// reported.
bool Mesh::isValid(std::string* reason) const {
    if (checkedVersion_ != version_) {
        checkedVersion_ = version_;
        // Assumed invalid until every test passes, so the failing branches need only set the
        // reason.
        valid_ = false;
        const std::size_t n = positions_.size();
        if (indices_.size() % 3 != 0) {
            invalidReason_ =
                "index count " + std::to_string(indices_.size()) + " is not a multiple of 3";
        } else if (normals_.size() != n || uvs_.size() != n) {
            invalidReason_ = "normal or UV count differs from the vertex count";
        } else if (auto bad = std::find_if(indices_.begin(), indices_.end(),
                                           [n](std::uint32_t i) { return i >= n; });
                   bad != indices_.end()) {
            invalidReason_ = "index " + std::to_string(*bad) + " is past the last of " +
                             std::to_string(n) + " vertices";
        } else if (std::any_of(positions_.begin(), positions_.end(),
                               [](Vec3 v) { return !isFinite(v); })) {
            invalidReason_ = "a vertex position is not a finite number";
        } else if (std::any_of(normals_.begin(), normals_.end(),
                               [](Vec3 v) { return !isFinite(v); })) {
            invalidReason_ = "a normal is not a finite number";
        } else {
            // Clears the reason left by an earlier version, so a valid mesh reports an empty one.
            invalidReason_.clear();
            valid_ = true;
        }
    }
    if (reason) *reason = invalidReason_;
    return valid_;
}

}  // namespace dw
