#pragma once
// GlRenderBackend: draws the frame's draw data with OpenGL 3.3 core or OpenGL ES 3.0 (through
// libepoxy). Needs a current GL context for its whole life: the platform makes one, then this.
// Each batch is one instanced draw; instance matrices of a pass go up in one buffer.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlTextureCache.h"

namespace dw {

class GlImGuiBackend;

class GlRenderBackend final : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;

    /// False (with `error()`) when the shaders did not build; nothing is drawn then.
    [[nodiscard]] bool ok() const noexcept { return ok_; }
    [[nodiscard]] const std::string& error() const noexcept { return error_; }
    /// The context's version and renderer ("OpenGL ES 3.2 Mesa 22.3.6, llvmpipe ...").
    [[nodiscard]] const std::string& glVersion() const noexcept { return glVersion_; }

    [[nodiscard]] std::string_view name() const override { return "gl"; }
    [[nodiscard]] bool drawsPixels() const override { return true; }
    void beginFrame(int width, int height) override;
    void drawPass(const CameraPass& pass) override;
    void drawImGui(const ImDrawData& data) override;
    void endFrame() override;
    bool readPixels(FramePixels& out) override;

    [[nodiscard]] GlTextureCache& textures() noexcept { return textures_; }

private:
    struct Program {
        GlShader shader;
        GLint viewProjection = -1, texture = -1, texTransform = -1, lightDir = -1, lightColor = -1,
              ambient = -1, cameraPos = -1, fogColor = -1, fogParams = -1, fogTint = -1, water = -1;
    };
    // Shader variant bits.
    static constexpr unsigned kLit = 1u, kFlat = 2u, kFogShift = 2u;  // fog: 2 bits
    static constexpr unsigned kUnderwater = 16u, kTextured = 32u, kCaustics = 64u;

    void drawBatches(const CameraPass& pass, const std::vector<DrawBatch>& batches,
                     bool transparent);
    /// Binds the material's program, pass uniforms, texture and culling; false if it cannot draw.
    bool useMaterial(const CameraPass& pass, const Material& m);
    Program* program(unsigned variant);

    bool ok_ = false;
    std::string error_;
    std::string glVersion_;
    std::unordered_map<unsigned, std::unique_ptr<Program>> programs_;
    Program* currentProgram_ = nullptr;
    Mat4 passViewProjection_{1.0f};
    GlTextureCache textures_;
    GlMeshCache meshes_;
    GLuint instanceBuffer_ = 0;
    std::vector<float> instanceData_;
    std::unique_ptr<GlImGuiBackend> imgui_;
    int width_ = 0, height_ = 0;
};

}  // namespace dw
