#pragma once
// GlImGuiBackend: draws Dear ImGui draw data with OpenGL 3.3 core / ES 3.0. Texture ids are
// `Texture2D*` (the font atlas is a Texture2D too), resolved through the back end's texture
// cache. Uses only Dear ImGui's data structures (no ImGui function is called), so it works with
// whichever library build the GUI module links.
//
// The vertex offset of each command is honoured, so the GUI may set
// ImGuiBackendFlags_RendererHasVtxOffset for draw lists over 64k vertices.

#include <imgui.h>

#include <string>

#include "engine/core/Math.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlTextureCache.h"

namespace dw {

class GlImGuiBackend {
public:
    explicit GlImGuiBackend(GlTextureCache& textures);
    ~GlImGuiBackend();
    GlImGuiBackend(const GlImGuiBackend&) = delete;
    GlImGuiBackend& operator=(const GlImGuiBackend&) = delete;

    [[nodiscard]] bool ok() const noexcept { return ok_; }
    [[nodiscard]] const std::string& error() const noexcept { return error_; }

    /// Draws over the whole framebuffer of `framebufferWidth` x `framebufferHeight` pixels.
    void render(const ImDrawData& data, int framebufferWidth, int framebufferHeight);
    [[nodiscard]] int lastDrawCalls() const noexcept { return drawCalls_; }

private:
    void setupState(const ImDrawData& data, int width, int height);
    void pointAttributes(std::size_t vertexOffset);
    /// Draws one command, its large runs of one-texel triangles with the solid program.
    void drawCommand(const ImDrawList& list, const ImDrawCmd& cmd, const Texture2D* texture,
                     GLenum indexType);
    void drawRange(unsigned first, unsigned count, GLenum indexType, bool solid, Vec4 texel);

    GlTextureCache& textures_;
    GlShader shader_;
    void buildSolidProgram();

    GlShader solid_;  // the texel as a uniform: no texture fetch
    GLint uSolidProjection_ = -1, uTexel_ = -1;
    bool solidTried_ = false, solidOk_ = false, solidBound_ = false;
    int framesDrawn_ = 0;
    bool ok_ = false;
    std::string error_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLint uProjection_ = -1, uTexture_ = -1;
    int drawCalls_ = 0;
};

}  // namespace dw
