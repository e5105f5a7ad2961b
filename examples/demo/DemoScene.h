#pragma once
// The render demo: a stretch of coastal sea made only of generated meshes and textures (sky
// dome, sandy floor with rocks, a faceted water surface that moves, a school of fish drawn
// instanced, a bobbing buoy) and a button that can be clicked. It shows the renderer working
// until the game's own scenes take over, and is the scene the render benchmark draws.

#include <string>

namespace dw {

class Runtime;

struct DemoSceneOptions {
    /// Fish in the school: one mesh and one material, so one instanced draw.
    int schoolSize = 60;
};

/// Builds the demo's objects into the runtime (call it from a scene builder or a build scope).
void buildDemoScene(Runtime& runtime, const DemoSceneOptions& options = {});
/// Adds the scene "demo" to the runtime's scene list.
void addDemoScene(Runtime& runtime, const DemoSceneOptions& options = {});

}  // namespace dw
