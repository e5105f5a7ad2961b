#pragma once
// GlRenderBackend: draws the frame's draw data with OpenGL 3.3 core or OpenGL ES 3.0 (through
// libepoxy). Needs a current GL context for its whole life: the platform makes one, then this.
// Each batch is one instanced draw; instance matrices of a pass go up in one buffer.

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlTextureCache.h"

#include <memory>
#include <string>
#include <vector>

namespace dw {

class GlImGuiBackend;

class GlRenderBackend final : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;

    /// False (with `error()`) when the shaders did not build; nothing is drawn then.
    [[nodiscard]] bool ok() const noexcept { return ok_; }
    [[nodiscard]] const std::string& error() const noexcept { return error_; }

    [[nodiscard]] std::string_view name() const override { return "gl"; }
    [[nodiscard]] bool drawsPixels() const override { return true; }
    void beginFrame(int width, int height) override;
    void drawPass(const CameraPass& pass) override;
    void drawImGui(const ImDrawData& data) override;
    void endFrame() override;
    bool readPixels(FramePixels& out) override;

    [[nodiscard]] GlTextureCache& textures() noexcept { return textures_; }

private:
    void drawBatches(const CameraPass& pass, const std::vector<DrawBatch>& batches, bool transparent);
    void setMaterial(const Material& m);

    bool ok_ = false;
    std::string error_;
    GlShader shader_;
    GlTextureCache textures_;
    GlMeshCache meshes_;
    GLuint instanceBuffer_ = 0;
    std::vector<float> instanceData_;
    std::unique_ptr<GlImGuiBackend> imgui_;
    int width_ = 0, height_ = 0;
    // Uniform locations.
    GLint uViewProjection_ = -1, uColor_ = -1, uTexture_ = -1, uTexTransform_ = -1, uLit_ = -1, uFlat_ = -1;
    GLint uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uCameraPos_ = -1, uFogMode_ = -1, uFogColor_ = -1,
          uFogParams_ = -1, uUseFog_ = -1;
};

}  // namespace dw
