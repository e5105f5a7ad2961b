#pragma once
// NullRenderBackend: draws nothing and needs no GPU, but counts passes, draw calls, instances
// and triangles exactly as the GL back end would, so tests can check batching headless.

#include "engine/render/RenderBackend.h"

namespace dw {

class NullRenderBackend final : public RenderBackend {
public:
    [[nodiscard]] std::string_view name() const override { return "null"; }
    [[nodiscard]] bool drawsPixels() const override { return false; }
    void beginFrame(int width, int height) override;
    void drawPass(const CameraPass& pass) override;
    void endFrame() override;
};

}  // namespace dw
