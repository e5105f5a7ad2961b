#pragma once
// Mesh: triangles with positions, normals and texture coordinates, readable and writable from
// game code (the water surface rewrites its vertices every frame). It holds no GPU state: a back
// end uploads it on first use and again whenever `version()` changes.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace dw {

/// Axis-aligned box.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    [[nodiscard]] Vec3 center() const noexcept { return (min + max) * 0.5f; }
    [[nodiscard]] Vec3 size() const noexcept { return max - min; }
    [[nodiscard]] Vec3 extents() const noexcept { return (max - min) * 0.5f; }
    [[nodiscard]] bool contains(Vec3 p) const noexcept {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
               p.z <= max.z;
    }
    /// The box around this one after an affine transform.
    [[nodiscard]] Bounds transformed(const Mat4& m) const noexcept;
    /// Distance along the ray to the box (0 when the origin is inside), or a negative value.
    [[nodiscard]] float intersectRay(Vec3 origin, Vec3 direction) const noexcept;
};

/// How recalculateNormals shades: `Smooth` averages the faces around a shared vertex; `Flat`
/// gives every vertex the normal of its triangle (faceted looks need unshared vertices, see
/// `unshareVertices`).
enum class NormalMode { Smooth, Flat };

class Mesh;

/// A simpler stand-in for a mesh, drawn in its place while the mesh spans fewer than
/// `belowPixels` pixels on screen (its box's largest side), where the detail cannot be seen.
struct MeshLod {
    float belowPixels = 0.0f;
    std::shared_ptr<const Mesh> mesh;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}
    /// A copy has its own identity (a new id), so it is uploaded on its own, and no stand-ins
    /// (it is made to be changed).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // --- Reading ----------------------------------------------------------------------------
    [[nodiscard]] const std::vector<Vec3>& vertices() const noexcept { return positions_; }
    [[nodiscard]] const std::vector<Vec3>& normals() const noexcept { return normals_; }
    [[nodiscard]] const std::vector<Vec2>& uvs() const noexcept { return uvs_; }
    [[nodiscard]] const std::vector<std::uint32_t>& indices() const noexcept { return indices_; }
    [[nodiscard]] int vertexCount() const noexcept { return static_cast<int>(positions_.size()); }
    [[nodiscard]] int triangleCount() const noexcept {
        return static_cast<int>(indices_.size() / 3);
    }
    /// The box around the positions, as of the last change.
    [[nodiscard]] const Bounds& bounds() const noexcept { return bounds_; }

    /// The mesh to draw when this one spans `pixels` on screen: the coarsest stand-in whose
    /// threshold it is below, or the mesh itself.
    [[nodiscard]] const Mesh& detailFor(float pixels) const noexcept {
        const Mesh* chosen = this;
        for (const MeshLod& lod : lods_) {
            if (pixels < lod.belowPixels) chosen = lod.mesh.get();
        }
        return *chosen;
    }
    [[nodiscard]] const std::vector<MeshLod>& lods() const noexcept { return lods_; }
    /// Simpler stand-ins, finest first (falling thresholds). Any later change of the mesh drops
    /// them: they would show the old shape.
    void setLods(std::vector<MeshLod> lods) { lods_ = std::move(lods); }

    // --- Writing ----------------------------------------------------------------------------
    /// New positions. With the same count the normals, UVs and triangles stay; with another
    /// count normals and UVs are resized (new entries up and zero).
    void setVertices(std::vector<Vec3> positions);
    /// New positions copied into the mesh's own storage, which keeps its capacity: a mesh
    /// rewritten every frame with the same count allocates nothing.
    void copyVertices(std::span<const Vec3> positions);
    /// Normals and UVs must match the vertex count; a wrong count is refused with a log line.
    bool setNormals(std::vector<Vec3> normals);
    bool setUvs(std::vector<Vec2> uvs);
    /// Three indices per triangle, clockwise seen from the front (the left-handed world's
    /// convention). Not checked here: `isValid` tells the renderer whether it can draw.
    void setTriangles(std::vector<std::uint32_t> indices);
    /// Everything at once, for generators.
    void set(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
             std::vector<std::uint32_t> indices);
    void clear();

    void recalculateNormals(NormalMode mode = NormalMode::Smooth);
    void recalculateBounds();
    /// Gives every triangle its own three vertices, so flat normals light whole facets.
    void unshareVertices();

    /// Drawable: indices a multiple of three and in range, positions and normals finite,
    /// attribute counts matching. `reason` says what is wrong.
    [[nodiscard]] bool isValid(std::string* reason = nullptr) const;

    /// Process-unique id: back ends key their caches on it.
    [[nodiscard]] std::uint64_t id() const noexcept { return id_; }
    /// Bumped on every change.
    [[nodiscard]] std::uint32_t version() const noexcept { return version_; }
    /// Bumped when the triangles are set: a mesh whose vertices alone move (the sea's) need not
    /// send its triangles again.
    [[nodiscard]] std::uint32_t trianglesVersion() const noexcept { return trianglesVersion_; }

private:
    void changed();

    std::string name_;
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::vector<MeshLod> lods_;
    std::uint64_t id_ = nextId();
    std::uint32_t version_ = 1;
    std::uint32_t trianglesVersion_ = 1;
    // Validity is asked every frame by the renderer: kept per version.
    mutable std::uint32_t checkedVersion_ = 0;
    mutable bool valid_ = false;
    mutable std::string invalidReason_;

    static std::uint64_t nextId();
};

}  // namespace dw
