#pragma once
// Procedural meshes, so the game needs no model files. Sizes follow the usual unit primitives:
// a 1 m cube, a sphere of diameter 1, a capsule and a cylinder 2 m tall and 1 m wide (along
// +Y), a cone 1 m tall on a base of diameter 1, and a grid plane in the X-Z plane facing +Y.
// Every triangle is clockwise seen from the side its normals point to.

#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"

namespace dw {

struct GridPlaneDef {
    float width = 10.0f;  // along X
    float depth = 10.0f;  // along Z
    int cellsX = 10;
    int cellsZ = 10;
    /// Every triangle with its own vertices: flat normals then light whole facets.
    bool unshared = false;
};

class Primitives {
public:
    static std::shared_ptr<Mesh> box(Vec3 size = Vec3{1.0f});
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f,
                                         int segments = 24, int rings = 8);
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f,
                                          int segments = 24);
    static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static std::shared_ptr<Mesh> gridPlane(const GridPlaneDef& def = {});
    /// A 1 x 1 square in the X-Y plane facing -Z (towards a camera that looks along +Z).
    static std::shared_ptr<Mesh> quad();

    /// The named primitives: "Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad";
    /// nullptr for any other name. Each call makes a fresh mesh; the round ones come with
    /// stand-ins of fewer segments for when they are small on screen (`Mesh::setLods`).
    static std::shared_ptr<Mesh> byName(std::string_view name);
};

}  // namespace dw
