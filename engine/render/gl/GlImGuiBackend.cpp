#include "engine/render/gl/GlImGuiBackend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace dw {
namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// With ONE_TEXEL, for triangles that read one texel only (the shapes ImGui draws with the atlas's
// white pixel): that texel comes as a uniform, and a software rasteriser is spared a texture
// fetch per pixel.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uTexel;
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef ONE_TEXEL
    fragColor = vColor * uTexel;
#else
    fragColor = vColor * texture(uTexture, vUv);
#endif
}
)";

// A run of solid triangles is drawn apart only when it covers this many pixels: each draw has a
// cost of its own, and small shapes between letters are not worth one.
constexpr float kSolidRunPixels = 1500.0f;

bool sameUv(const ImDrawVert& a, const ImDrawVert& b) {
    return a.uv.x == b.uv.x && a.uv.y == b.uv.y;
}

}  // namespace

GlImGuiBackend::GlImGuiBackend(GlTextureCache& textures) : textures_(textures) {
    if (!shader_.build(kVertexShader, kFragmentShader, error_)) return;
    uProjection_ = shader_.uniform("uProjection");
    uTexture_ = shader_.uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    pointAttributes(0);
    glBindVertexArray(0);
    ok_ = true;
}

GlImGuiBackend::~GlImGuiBackend() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
}

void GlImGuiBackend::pointAttributes(std::size_t vertexOffset) {
    // GLES 3.0 has no base-vertex draws: a command's vertex offset moves the attribute pointers.
    const std::size_t base = vertexOffset * sizeof(ImDrawVert);
    const GLsizei stride = sizeof(ImDrawVert);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(base + offsetof(ImDrawVert, col)));
}

void GlImGuiBackend::setupState(const ImDrawData& data, int width, int height) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // Pixels of the display rectangle, y down, onto clip space.
    float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    const float projection[16] = {
        2.0f / (r - l),    0, 0,    0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1.0f, 0, (r + l) / (l - r),
        (t + b) / (b - t), 0, 1.0f,
    };
    if (solidOk_) {
        glUseProgram(solid_.program());
        glUniformMatrix4fv(uSolidProjection_, 1, GL_FALSE, projection);
    }
    glUseProgram(shader_.program());
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, projection);
    glUniform1i(uTexture_, 0);
    solidBound_ = false;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void GlImGuiBackend::buildSolidProgram() {
    solidTried_ = true;
    std::string error;
    solidOk_ =
        solid_.build(kVertexShader, std::string("#define ONE_TEXEL\n") + kFragmentShader, error);
    if (!solidOk_) {
        Log::warning("GL GUI: the one-texel shader did not build, every shape is sampled: {}",
                     error);
        return;
    }
    uSolidProjection_ = solid_.uniform("uProjection");
    uTexel_ = solid_.uniform("uTexel");
}

void GlImGuiBackend::render(const ImDrawData& data, int width, int height) {
    drawCalls_ = 0;
    if (!ok_ || width <= 0 || height <= 0 || data.DisplaySize.x <= 0.0f ||
        data.DisplaySize.y <= 0.0f)
        return;
    // Built at the second frame: the first picture does not wait for a shader it can do without.
    if (!solidTried_ && framesDrawn_++ > 0) buildSolidProgram();
    setupState(data, width, height);
    const ImVec2 clipOffset = data.DisplayPos;
    // Display points to framebuffer pixels (2 on a high-DPI screen).
    const ImVec2 scale{static_cast<float>(width) / data.DisplaySize.x,
                       static_cast<float>(height) / data.DisplaySize.y};
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->VtxBuffer.Size) *
                         static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) *
                         static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        std::size_t pointedAt = 0;
        pointAttributes(0);
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
                    setupState(data, width, height);
                    pointAttributes(pointedAt);
                } else {
                    cmd.UserCallback(list, &cmd);
                }
                continue;
            }
            float x0 = (cmd.ClipRect.x - clipOffset.x) * scale.x,
                  y0 = (cmd.ClipRect.y - clipOffset.y) * scale.y;
            float x1 = (cmd.ClipRect.z - clipOffset.x) * scale.x,
                  y1 = (cmd.ClipRect.w - clipOffset.y) * scale.y;
            if (x1 <= x0 || y1 <= y0) continue;
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            if (cmd.VtxOffset != pointedAt) {
                pointedAt = cmd.VtxOffset;
                pointAttributes(pointedAt);
            }
            const auto* texture = static_cast<const Texture2D*>(cmd.TextureId);
            glBindTexture(GL_TEXTURE_2D, textures_.get(texture));
            drawCommand(*list, cmd, texture, indexType);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlImGuiBackend::drawRange(unsigned first, unsigned count, GLenum indexType, bool solid,
                               Vec4 texel) {
    if (count == 0) return;
    if (solid != solidBound_) {
        glUseProgram(solid ? solid_.program() : shader_.program());
        solidBound_ = solid;
    }
    if (solid) glUniform4f(uTexel_, texel.x, texel.y, texel.z, texel.w);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(count), indexType,
        reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(ImDrawIdx)));
    ++drawCalls_;
}

void GlImGuiBackend::drawCommand(const ImDrawList& list, const ImDrawCmd& cmd,
                                 const Texture2D* texture, GLenum indexType) {
    // Triangles whose corners share one texture coordinate read a single texel: runs of them
    // large enough go through the solid program with that texel, in their place among the rest,
    // so blending sees the same order. The texel is read from the image the GL was given.
    const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
    const ImDrawVert* vtx = list.VtxBuffer.Data + cmd.VtxOffset;
    unsigned pending = cmd.IdxOffset;  // first index not drawn yet
    const unsigned end = cmd.IdxOffset + cmd.ElemCount;
    unsigned e = 0;
    while (solidOk_ && texture && e + 2 < cmd.ElemCount) {
        // The run of triangles on the first one's texture coordinate from e (none if its own
        // corners differ).
        const ImDrawVert& a = vtx[idx[e]];
        unsigned runEnd = e;
        float pixels = 0.0f;
        while (runEnd + 2 < cmd.ElemCount) {
            const ImDrawVert& p = vtx[idx[runEnd]];
            const ImDrawVert& q = vtx[idx[runEnd + 1]];
            const ImDrawVert& r = vtx[idx[runEnd + 2]];
            if (!sameUv(a, p) || !sameUv(a, q) || !sameUv(a, r)) break;
            pixels += 0.5f * std::abs((q.pos.x - p.pos.x) * (r.pos.y - p.pos.y) -
                                      (r.pos.x - p.pos.x) * (q.pos.y - p.pos.y));
            runEnd += 3;
        }
        if (runEnd == e) {
            e += 3;
            continue;
        }
        if (pixels >= kSolidRunPixels) {
            const unsigned runFirst = cmd.IdxOffset + e;
            drawRange(pending, runFirst - pending, indexType, false, {});
            const int x = static_cast<int>(a.uv.x * static_cast<float>(texture->width()));
            const int y = static_cast<int>(a.uv.y * static_cast<float>(texture->height()));
            const Rgba8 t = texture->getPixel(std::min(x, texture->width() - 1),
                                              std::min(y, texture->height() - 1));
            Vec4 texel = Vec4(t.r, t.g, t.b, t.a) / 255.0f;
            if (texture->alphaOnly) texel = {1.0f, 1.0f, 1.0f, texel.w};
            drawRange(runFirst, runEnd - e, indexType, true, texel);
            pending = cmd.IdxOffset + runEnd;
        }
        e = runEnd;
    }
    drawRange(pending, end - pending, indexType, false, {});
}

}  // namespace dw
