/*
 * Builds the vertex and index arrays of simple solids and flat shapes and hands them over as ready
 * meshes. The public functions clamp their counts, describe the shape and feed a local
 * MeshBuilder, whose finish() empties it into a new Mesh. Round shapes go through a profile that
 * lathe() turns about the Y axis, with disc() closing the flat ends. Winding is settled per
 * triangle from the vertex normals, so a wrong normal also turns its triangles round. byName()
 * maps fixed names to default sizes and gives the round meshes their coarser versions.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dw {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Collects vertices and triangles; each triangle is ordered so that its face normal agrees
// with the vertex normals, which keeps every generator's winding right by construction.
struct MeshBuilder {
    std::vector<Vec3> p, n;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> idx;

    // Returns the new vertex's index for use in triangle(). The normal may have any length but
    // zero, which cannot be normalised.
    std::uint32_t vertex(Vec3 pos, Vec3 normal, Vec2 texcoord) {
        p.push_back(pos);
        n.push_back(glm::normalize(normal));
        uv.push_back(texcoord);
        return static_cast<std::uint32_t>(p.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        // The cross product's length is twice the triangle's area. The test needs a tolerance
        // because the cosine at a pole rounds to a tiny number, not to exactly zero. The vertices
        // of a dropped triangle stay in the arrays.
        if (glm::length(face) < 1e-9f) return;  // collapsed at a pole or a cone's tip
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // The corners must follow the outline, in either direction, since the split runs along the
    // diagonal from a to c.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // Moves the arrays out, so it must be the last call on a builder.
    std::shared_ptr<Mesh> finish(std::string name) {
        auto m = std::make_shared<Mesh>(std::move(name));
        m->set(std::move(p), std::move(n), std::move(uv), std::move(idx));
        return m;
    }
};

struct ProfilePoint {
    float radius, y;
    Vec2 normal;  // (outward, up)
    float v;
};

// Turns a profile (bottom to top) about the Y axis.
void lathe(MeshBuilder& b, const std::vector<ProfilePoint>& profile, int segments) {
    // Indices count from here, so a shape can be added to a builder that already holds vertices.
    const std::uint32_t first = static_cast<std::uint32_t>(b.p.size());
    const int columns = segments + 1;  // the seam column is doubled for its own u
    for (const ProfilePoint& pt : profile) {
        for (int j = 0; j < columns; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(segments);
            float a = u * 2.0f * kPi;
            float s = std::sin(a), c = std::cos(a);
            b.vertex({pt.radius * s, pt.y, pt.radius * c},
                     {pt.normal.x * s, pt.normal.y, pt.normal.x * c}, {u, pt.v});
        }
    }
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            // Vertices lie row by row, one row per profile point. With 24 segments a row has 25,
            // so i = 1, j = 2 gives a = 27 and up = 52, and the quad is 27, 28, 53, 52.
            std::uint32_t a = first + static_cast<std::uint32_t>(i * columns + j);
            std::uint32_t up = a + static_cast<std::uint32_t>(columns);
            b.quad(a, a + 1, up + 1, up);
        }
    }
}

// The cap has vertices of its own, with normals straight up or down, so the edge to the side stays
// sharp. The sign of facing also decides the winding, through triangle().
void disc(MeshBuilder& b, float radius, float y, float facing, int segments) {
    std::uint32_t centre = b.vertex({0.0f, y, 0.0f}, {0.0f, facing, 0.0f}, {0.5f, 0.5f});
    std::uint32_t ring = static_cast<std::uint32_t>(b.p.size());
    for (int j = 0; j <= segments; ++j) {
        float a = static_cast<float>(j) / static_cast<float>(segments) * 2.0f * kPi;
        float s = std::sin(a), c = std::cos(a);
        b.vertex({radius * s, y, radius * c}, {0.0f, facing, 0.0f},
                 {0.5f + 0.5f * s, 0.5f + 0.5f * c});
    }
    for (int j = 0; j < segments; ++j) b.triangle(centre, ring + j, ring + j + 1);
}

// Appends rings + 1 points from bottom to top: equator to pole for the top half, pole to equator
// for the bottom. v follows y over the whole height: with radius 0.5 and height 2 the equators at
// -0.5 and 0.5 get 0.25 and 0.75.
void hemisphere(std::vector<ProfilePoint>& out, float radius, float centreY, bool top, int rings,
                float height) {
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings);
        float phi = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
        float y = centreY + radius * std::sin(phi);
        out.push_back(
            {radius * std::cos(phi), y, {std::cos(phi), std::sin(phi)}, y / height + 0.5f});
    }
}

}  // namespace

std::shared_ptr<Mesh> Primitives::box(Vec3 size) {
    MeshBuilder b;
    Vec3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        Vec3 nrm = f[0], u = f[1], v = f[2];
        // The product is per component, so this is the face's centre: for size 1 the +X face has c
        // = (0.5, 0, 0) and its first corner at (0.5, -0.5, -0.5). Four vertices per face keep the
        // normals flat at the edges.
        Vec3 c = nrm * h;
        Vec3 du = u * h, dv = v * h;
        std::uint32_t a = b.vertex(c - du - dv, nrm, {0, 0});
        std::uint32_t bb = b.vertex(c + du - dv, nrm, {1, 0});
        std::uint32_t cc = b.vertex(c + du + dv, nrm, {1, 1});
        std::uint32_t d = b.vertex(c - du + dv, nrm, {0, 1});
        b.quad(a, bb, cc, d);
    }
    return b.finish("Cube");
}

std::shared_ptr<Mesh> Primitives::sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // With one ring both profile points would be poles and every triangle would collapse.
    rings = std::max(rings, 2);
    MeshBuilder b;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings);
        float phi = -kPi * 0.5f + t * kPi;
        profile.push_back(
            {radius * std::cos(phi), radius * std::sin(phi), {std::cos(phi), std::sin(phi)}, t});
    }
    lathe(b, profile, segments);
    return b.finish("Sphere");
}

std::shared_ptr<Mesh> Primitives::capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // Keeps half from going negative, which would push the hemispheres through each other.
    height = std::max(height, 2.0f * radius);
    float half = height * 0.5f - radius;
    MeshBuilder b;
    std::vector<ProfilePoint> profile;
    hemisphere(profile, radius, -half, false, rings, height);
    hemisphere(profile, radius, half, true, rings, height);
    // No points are added for the straight side: it is the band lathe() makes between the two
    // equators. At height = 2 * radius they coincide and triangle() drops that band.
    lathe(b, profile, segments);
    return b.finish("Capsule");
}

std::shared_ptr<Mesh> Primitives::cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float half = height * 0.5f;
    MeshBuilder b;
    lathe(b, {{radius, -half, {1, 0}, 0.0f}, {radius, half, {1, 0}, 1.0f}}, segments);
    disc(b, radius, half, 1.0f, segments);
    disc(b, radius, -half, -1.0f, segments);
    return b.finish("Cylinder");
}

std::shared_ptr<Mesh> Primitives::cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshBuilder b;
    // Perpendicular to the slant, which runs (-radius, height): radius 0.5 and height 1 give about
    // (0.894, 0.447).
    Vec2 slope = glm::normalize(Vec2{height, radius});
    // The base lies at y = 0, whereas the cylinder is centred on the origin. The tip is a full row
    // of vertices at one point, each with its own column's normal, so each segment keeps one
    // triangle.
    lathe(b, {{radius, 0.0f, slope, 0.0f}, {0.0f, height, slope, 1.0f}}, segments);
    disc(b, radius, 0.0f, -1.0f, segments);
    return b.finish("Cone");
}

std::shared_ptr<Mesh> Primitives::gridPlane(const GridPlaneDef& def) {
    // At least one cell each way, as the counts are divisors below.
    int cx = std::max(def.cellsX, 1), cz = std::max(def.cellsZ, 1);
    MeshBuilder b;
    for (int z = 0; z <= cz; ++z) {
        for (int x = 0; x <= cx; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(cx);
            float v = static_cast<float>(z) / static_cast<float>(cz);
            b.vertex({(u - 0.5f) * def.width, 0.0f, (v - 0.5f) * def.depth}, kUp, {u, v});
        }
    }
    for (int z = 0; z < cz; ++z) {
        for (int x = 0; x < cx; ++x) {
            // Rows hold cx + 1 vertices: with 10 cells, x = 3 and z = 2 give a = 25 and up = 36.
            std::uint32_t a = static_cast<std::uint32_t>(z * (cx + 1) + x);
            std::uint32_t up = a + static_cast<std::uint32_t>(cx + 1);
            b.quad(a, up, up + 1, a + 1);
        }
    }
    auto mesh = b.finish("Plane");
    if (def.unshared) mesh->unshareVertices();
    return mesh;
}

std::shared_ptr<Mesh> Primitives::quad() {
    MeshBuilder b;
    Vec3 nrm{0, 0, -1};
    std::uint32_t a = b.vertex({-0.5f, -0.5f, 0}, nrm, {0, 0});
    std::uint32_t bb = b.vertex({0.5f, -0.5f, 0}, nrm, {1, 0});
    std::uint32_t c = b.vertex({0.5f, 0.5f, 0}, nrm, {1, 1});
    std::uint32_t d = b.vertex({-0.5f, 0.5f, 0}, nrm, {0, 1});
    b.quad(a, bb, c, d);
    return b.finish("Quad");
}

namespace {

// Stand-ins of fewer segments for the named round primitives. A circle of n segments strays
// from the true outline by r (1 - cos(180 / n degrees)); each stand-in is used only while that
// stays under about three quarters of a pixel, so the outline a player sees is the same.
std::shared_ptr<Mesh> withLods(std::shared_ptr<Mesh> mesh, std::initializer_list<MeshLod> lods) {
    mesh->setLods(std::vector<MeshLod>(lods));
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> Primitives::byName(std::string_view name) {
    if (name == "Cube") return box();
    if (name == "Sphere")
        return withLods(sphere(), {{78.0f, sphere(0.5f, 16, 11)},
                                   {44.0f, sphere(0.5f, 12, 8)},
                                   {20.0f, sphere(0.5f, 8, 6)}});
    // The renderer measures the longest side of the box, so an upright capsule at 78 pixels is
    // only 39 wide and strays about half as far as the sphere.
    if (name == "Capsule")
        return withLods(capsule(), {{78.0f, capsule(0.5f, 2.0f, 16, 6)},
                                    {44.0f, capsule(0.5f, 2.0f, 12, 4)},
                                    {20.0f, capsule(0.5f, 2.0f, 8, 3)}});
    if (name == "Cylinder")
        return withLods(cylinder(), {{78.0f, cylinder(0.5f, 2.0f, 16)},
                                     {44.0f, cylinder(0.5f, 2.0f, 12)},
                                     {20.0f, cylinder(0.5f, 2.0f, 8)}});
    if (name == "Cone")
        return withLods(cone(), {{44.0f, cone(0.5f, 1.0f, 12)}, {20.0f, cone(0.5f, 1.0f, 8)}});
    if (name == "Plane") return gridPlane();
    if (name == "Quad") return quad();
    return nullptr;
}

}  // namespace dw
