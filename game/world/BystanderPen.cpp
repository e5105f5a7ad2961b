/*
 * Builds four box walls as children of the pen's object when it awakes, after setting which layers
 * they collide with. size is read only then, so changing it later does not move the walls.
 */
#include "game/world/BystanderPen.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/common/Layers.h"

void BystanderPen::awake() {
    dw::Runtime& rt = runtime();
    dw::PhysicsWorld& physics = rt.service<dw::PhysicsWorld>();
    // Sets all 32 layers, switching off every pair but pens with bystanders. The setting belongs
    // to the physics world, so each further pen just repeats it.
    for (int layer = 0; layer < 32; ++layer)
        physics.setLayerCollision(layers::kPens, layer, layer == layers::kBystanders);

    // Half a wall is added so the inner face lies on the edge of size: for 10 wide, the centre is
    // at 5.25 and the face at 5.
    const float halfX = 0.5f * (size.x + kWallThickness);
    const float halfZ = 0.5f * (size.z + kWallThickness);
    struct Wall {
        const char* name;
        dw::Vec3 at;
        dw::Vec3 extent;
    };
    // North and south are longer by two thicknesses, which closes the corners.
    const Wall walls[] = {
        {"PenNorth", {0.0f, 0.0f, halfZ}, {size.x + 2.0f * kWallThickness, size.y, kWallThickness}},
        {"PenSouth",
         {0.0f, 0.0f, -halfZ},
         {size.x + 2.0f * kWallThickness, size.y, kWallThickness}},
        {"PenEast", {halfX, 0.0f, 0.0f}, {kWallThickness, size.y, size.z}},
        {"PenWest", {-halfX, 0.0f, 0.0f}, {kWallThickness, size.y, size.z}},
    };
    for (const Wall& w : walls) {
        dw::SceneObject& wall = rt.createObject(w.name, &transform());
        wall.setLayer(layers::kPens);
        wall.transform().setLocalPosition(w.at);
        wall.addComponent<dw::BoxCollider>().size = w.extent;
    }
}

DW_COMPONENT(BystanderPen) {
    c.field("size", &BystanderPen::size);
}
