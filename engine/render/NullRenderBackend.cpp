/*
 * Tallies each pass without drawing it: beginFrame zeroes a running count, drawPass adds to it
 * batch by batch, and endFrame publishes it, so `stats_` is not touched here while a frame is
 * under way.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/render/Mesh.h"

namespace dw {

void NullRenderBackend::beginFrame(int, int) {
    current_ = {};
}

void NullRenderBackend::drawPass(const CameraPass& pass) {
    current_.passes += 1;
    for (const auto* list : {&pass.opaque, &pass.transparent}) {
        for (const DrawBatch& b : *list) {
            current_.drawCalls += 1;
            current_.instances += static_cast<int>(b.instances.size());
            // Widened before multiplying, so the product cannot overflow an int: 10 instances of
            // 12 triangles add 120.
            current_.triangles += static_cast<std::int64_t>(b.mesh->triangleCount()) *
                                  static_cast<std::int64_t>(b.instances.size());
        }
    }
}

void NullRenderBackend::endFrame() {
    stats_ = current_;
}

}  // namespace dw
