#pragma once
// The draw data of one frame: what each camera sees, grouped into batches of one mesh and one
// material with the world matrix of every instance. The scene render makes it; a back end draws
// it. Mesh and material pointers stay valid for the frame (the renderers hold them).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace dw {

class Mesh;
class Material;

struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    /// World matrices, one per instance.
    std::vector<Mat4> instances;
    /// The colour of each instance: opaque materials that differ only in colour share a batch
    /// (`material` is the first of them), each instance drawn in its own material's colour.
    std::vector<Vec4> colors;
    /// Opaque: the nearest instance's distance from the camera (batches draw near to far);
    /// transparent: the instance's distance (drawn far to near).
    float distance = 0.0f;
    /// Its place in the collect: of two batches at one distance, the earlier draws first.
    std::uint32_t order = 0;
};

struct LightData {
    bool present = false;
    Vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
    Vec4 color{1.0f};
    float intensity = 1.0f;
};

struct CameraPass {
    /// Pixels: x, y of the top-left corner, width, height.
    Vec4 viewport{0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec4 ambient{0.0f};
    LightData light;
    FogSettings fog;
    /// Drawn with the under-water look (RenderSettings), whose strength of caustics this is.
    bool underwater = false;
    float caustics = 0.0f;
    /// Game seconds, for what moves by itself in the shaders (the play of light under water).
    float time = 0.0f;
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;
};

struct FrameDrawData {
    int width = 0;
    int height = 0;
    std::vector<CameraPass> passes;
};

/// What a frame cost, as the back end counted it.
struct RenderStats {
    int passes = 0;
    int drawCalls = 0;
    int instances = 0;
    std::int64_t triangles = 0;
};

}  // namespace dw
