/*
 * Turns a frame's camera passes into instanced GL draws. A frame runs from beginFrame(), which
 * resets the counters in current_, through drawPass() and drawImGui() to endFrame(), which
 * publishes them. drawPass() sets the viewport and clears, then hands the opaque and the
 * transparent list to drawBatches(), which packs the instance data and, batch by batch, lets
 * useMaterial() choose a shader variant and meshes_ bind the geometry. program() compiles variants
 * on demand and caches them. The size given to beginFrame() also serves the viewport flip, the GUI
 * and readPixels().
 */
#include "engine/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GlImGuiBackend.h"

namespace dw {
namespace {

// Instance attributes: the world matrix in four columns, the normal matrix in three, the colour.
constexpr GLuint kModel0 = 3;
// A matrix attribute takes one location per column, so the world matrix fills 3 to 6, the normal
// matrix 7 to 9, and the colour follows at 10.
constexpr GLuint kNormal0 = 7;
constexpr GLuint kInstanceColor = 10;
// 29 floats, 116 bytes: world matrix at float 0, normal matrix at 16, colour at 25. drawBatches()
// writes and points at these same offsets.
constexpr int kFloatsPerInstance = 16 + 9 + 4;

// The literal locations must agree with GlMeshCache's kPosition, kNormal and kUv and with the
// instance constants above; nothing checks them against each other.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uTexTransform;  // scale xy, offset zw
uniform vec3 uLightDir;      // the way the light travels
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vShade;  // the normal's cosine towards the light, and its upward part
flat out vec4 vColor;
void main() {
    vColor = aColor;
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    // Lit per vertex: with one far light and no highlight, the meshes' vertices are close
    // enough that this looks as lighting per pixel does, at a fraction of a software
    // rasteriser's cost.
    vec3 n = normalize(vNormal);
    vShade = vec2(dot(n, -uLightDir), n.y);
    vec2 uv = aUv * uTexTransform.xy + uTexTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);  // mesh v runs up, image rows run down
    gl_Position = uViewProjection * world;
}
)";

// Compiled once per variant (lit, flat, fog mode, under water, caustics, textured) with #define
// lines: a software rasteriser pays for every instruction and every interpolated input of every
// pixel, so features a material does not use cost nothing. Inputs a variant does not read are
// dropped by the compiler.
constexpr const char* kFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vShade;
flat in vec4 vColor;  // the material's colour
uniform sampler2D uTexture;
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColor;  // colour times intensity; zero without a light
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec3 uFogParams;   // density, start, end
uniform vec3 uFogTint;
uniform vec2 uWater;       // strength of the caustics, game seconds
layout(location = 0) out vec4 fragColor;
#ifdef CAUSTICS
// sin(x) to within 0.1 %, from a parabola over each period and one correction: a software
// rasteriser's sin reduces the range and runs a long polynomial for every pixel.
float wave(float x) {
    float t = x * 0.15915494;
    t -= floor(t + 0.5);  // -0.5 to 0.5 of a period
    float y = 8.0 * t * (1.0 - 2.0 * abs(t));
    return y + 0.225 * (y * abs(y) - y);
}
#endif
void main() {
#ifdef TEXTURED
    vec4 albedo = texture(uTexture, vUv) * vColor;
#else
    vec4 albedo = vColor;
#endif
    vec3 colour = albedo.rgb;
#ifdef LIT
#ifdef FLAT
    // The facet's own normal from the screen-space change of the position, turned to the
    // side the mesh's normals point to.
    vec3 facet = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 n = dot(facet, vNormal) < 0.0 ? -facet : facet;
    if (!gl_FrontFacing) n = -n;
    float towards = dot(n, -uLightDir);
    float up = n.y;
#else
    float towards = gl_FrontFacing ? vShade.x : -vShade.x;
    float up = gl_FrontFacing ? vShade.y : -vShade.y;
#endif
    float diffuse = max(towards, 0.0);
#ifdef UNDERWATER
    // A thin surface seen from below (the sea's) glows with the light coming through it.
    if (!gl_FrontFacing) diffuse = abs(towards);
#endif
    colour = albedo.rgb * (uAmbient + uLightColor * diffuse);
#ifdef CAUSTICS
    // Light playing on what faces up: two warped waves whose meeting lines shine and drift.
    vec2 p = vWorld.xz * 0.45;
    float t = uWater.y;
    float w1 = wave(p.x * 2.3 + wave(p.y * 1.9 + t) * 1.2 + t * 0.8);
    float w2 = wave(p.y * 2.1 + wave(p.x * 1.7 - t * 0.9) * 1.3 - t * 0.6);
    float c = 1.0 - abs(w1 + w2) * 0.5;
    c *= c;
    colour += albedo.rgb * uLightColor * (c * c * uWater.x * max(up, 0.0));
#endif
#endif
#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)
    vec3 toEye = vWorld - uCameraPos;
#if defined(FOG_LINEAR)
    float d = length(toEye);
    float keep = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
#elif defined(FOG_EXP)
    float keep = exp(-uFogParams.x * length(toEye));
#else
    float keep = exp(-(uFogParams.x * uFogParams.x) * dot(toEye, toEye));
#endif
    colour = mix(uFogColor.rgb, colour * uFogTint, keep);
#endif
    fragColor = vec4(colour, albedo.a);
}
)";

}  // namespace

// Needs a current context, as it queries strings, creates a buffer and compiles shaders straight
// away.
GlRenderBackend::GlRenderBackend() {
    // glGetString returns null on an error, which must not reach the std::string constructor.
    auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    // ES drivers say "OpenGL ES 3.2 ...", desktop ones only "4.5 (Core Profile) ...".
    glVersion_ = text(GL_VERSION);
    // rfind with position 0 can match only at the start, so it tests for a prefix without
    // searching the rest.
    if (glVersion_.rfind("OpenGL", 0) != 0) glVersion_.insert(0, "OpenGL ");
    glVersion_ += ", ";
    glVersion_ += text(GL_RENDERER);
    glGenBuffers(1, &instanceBuffer_);
    // The plainest and the busiest variants now: a driver that cannot build them says so at once.
    ok_ = program(0) != nullptr && program(kLit | kFlat | (1u << kFogShift) | kTextured) != nullptr;
}

// Returns the cached program of a variant, compiling it on first request. The pointer stays good
// for the back end's life, since the map holds programs by unique_ptr and none is erased.
GlRenderBackend::Program* GlRenderBackend::program(unsigned variant) {
    auto it = programs_.find(variant);
    if (it != programs_.end()) return it->second.get();
    std::string defines;
    if (variant & kLit) defines += "#define LIT\n";
    if (variant & kFlat) defines += "#define FLAT\n";
    // Indexed by the two fog bits, 0 meaning no fog. Variant 39 is 32 + 4 + 2 + 1: its fog bits
    // are (39 >> 2) & 3 = 1, so it gets FOG_LINEAR besides TEXTURED, FLAT and LIT.
    static const char* const kFogDefines[] = {"", "#define FOG_LINEAR\n", "#define FOG_EXP\n",
                                              "#define FOG_EXP2\n"};
    defines += kFogDefines[(variant >> kFogShift) & 3u];
    if (variant & kUnderwater) defines += "#define UNDERWATER\n";
    if (variant & kCaustics) defines += "#define CAUSTICS\n";
    if (variant & kTextured) defines += "#define TEXTURED\n";
    auto p = std::make_unique<Program>();
    // The defines must precede the body whose #ifdefs they steer; GlShader puts the #version line
    // in front of both, where GLSL demands it.
    std::string fragment = defines + kFragmentShader;
    if (!p->shader.build(kVertexShader, fragment, error_)) {
        Log::error("GL back end: a mesh shader did not build: {}", error_);
        // A null entry remembers the failure, so later draws with this variant neither compile it
        // again nor repeat the log line.
        programs_[variant] = nullptr;
        return nullptr;
    }
    GLuint id = p->shader.program();
    // A uniform the variant does not use has location -1, which glUniform calls silently ignore,
    // so useMaterial() can set them all without asking which exist.
    p->viewProjection = glGetUniformLocation(id, "uViewProjection");
    p->texture = glGetUniformLocation(id, "uTexture");
    p->texTransform = glGetUniformLocation(id, "uTexTransform");
    p->lightDir = glGetUniformLocation(id, "uLightDir");
    p->lightColor = glGetUniformLocation(id, "uLightColor");
    p->ambient = glGetUniformLocation(id, "uAmbient");
    p->cameraPos = glGetUniformLocation(id, "uCameraPos");
    p->fogColor = glGetUniformLocation(id, "uFogColor");
    p->fogParams = glGetUniformLocation(id, "uFogParams");
    p->fogTint = glGetUniformLocation(id, "uFogTint");
    p->water = glGetUniformLocation(id, "uWater");
    // Taken before the move, which leaves p empty.
    Program* raw = p.get();
    programs_[variant] = std::move(p);
    return raw;
}

// The body runs before the members are destroyed, so the GUI back end goes while the texture cache
// it was given still exists. The context must still be current here and for the members' own GL
// deletes.
GlRenderBackend::~GlRenderBackend() {
    imgui_.reset();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

void GlRenderBackend::beginFrame(int width, int height) {
    current_ = {};
    width_ = width;
    height_ = height;
    // glClear obeys the scissor box and the write masks. drawPass() leaves the scissor test on,
    // which would otherwise confine this clear to the last pass's rectangle.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one camera's view into its rectangle. The pass is counted even when the shaders failed or
// the rectangle is empty.
void GlRenderBackend::drawPass(const CameraPass& pass) {
    current_.passes += 1;
    if (!ok_) return;
    // GL counts viewport rows from the bottom; our rects from the top.
    GLint x = static_cast<GLint>(pass.viewport.x);
    // The viewport's z and w hold width and height. In a window 720 high, a rectangle 200 high
    // starting 100 from the top gets y = 720 - 100 - 200 = 420.
    GLint w = static_cast<GLint>(pass.viewport.z), h = static_cast<GLint>(pass.viewport.w);
    GLint y = height_ - static_cast<GLint>(pass.viewport.y) - h;
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    // The viewport does not limit glClear; the scissor box does, so a pass drawn over part of the
    // window leaves the rest as it was.
    glEnable(GL_SCISSOR_TEST);
    GLbitfield clear = 0;
    // A skybox pass is cleared to its colour too. Other modes keep the colours already drawn, and
    // the depth is kept only with Nothing.
    if (pass.clearFlags == CameraClearFlags::SolidColor ||
        pass.clearFlags == CameraClearFlags::Skybox) {
        glClearColor(pass.clearColor.x, pass.clearColor.y, pass.clearColor.z, pass.clearColor.w);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);

    passViewProjection_ = pass.projection * pass.view;
    // Forgetting the program makes the first useMaterial() of this pass send the pass uniforms
    // again; without it, a program left over from the last pass would keep that pass's camera and
    // light.
    currentProgram_ = nullptr;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Clockwise front faces: the left-handed world's winding, kept through a left-handed view.
    glFrontFace(GL_CW);
    // Opaque surfaces go first so that their colour and depth are in place when the transparent
    // ones blend over them and are hidden behind them.
    drawBatches(pass, pass.opaque, false);
    drawBatches(pass, pass.transparent, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Call it before each batch, after drawPass() has set passViewProjection_. On false, the GL state
// is unchanged and the batch must be skipped.
bool GlRenderBackend::useMaterial(const CameraPass& pass, const Material& m) {
    unsigned variant = 0;
    if (m.shading == Shading::Lit) variant |= kLit;
    // The shader reads FLAT only inside LIT, so leaving the bit off unlit materials avoids
    // compiling a second, identical program.
    if (m.shading == Shading::Lit && m.flatShading) variant |= kFlat;
    // Under water everything is in the sea's fog, the sky and far effects too.
    if (pass.fog.enabled && (!m.ignoreFog || pass.underwater))
        variant |= (static_cast<unsigned>(pass.fog.mode) + 1u) << kFogShift;
    if (pass.underwater) variant |= kUnderwater;
    // The play of light shows on the ground and what stands on it; the sea's surface above,
    // seen from below, and the see-through effects would spend it on every pixel for nothing.
    if (pass.underwater && !m.transparent) variant |= kCaustics;
    if (m.mainTexture) variant |= kTextured;
    Program* p = program(variant);
    if (!p) return false;
    // Only the latest program is remembered: materials whose variants alternate A, B, A send the
    // pass uniforms three times, so batches grouped by variant cost less.
    if (p != currentProgram_) {
        currentProgram_ = p;
        glUseProgram(p->shader.program());
        // Uniforms of the pass, set once per program per pass.
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(passViewProjection_));
        // Without a light the colour is zero, which leaves lit materials with the ambient term
        // alone and needs no variant of its own.
        Vec3 lightColour =
            pass.light.present ? Vec3(pass.light.color) * pass.light.intensity : Vec3{0.0f};
        glUniform3fv(p->lightDir, 1, glm::value_ptr(pass.light.direction));
        glUniform3fv(p->lightColor, 1, glm::value_ptr(lightColour));
        glUniform3f(p->ambient, pass.ambient.x, pass.ambient.y, pass.ambient.z);
        glUniform3fv(p->cameraPos, 1, glm::value_ptr(pass.cameraPosition));
        glUniform4fv(p->fogColor, 1, glm::value_ptr(pass.fog.color));
        glUniform3f(p->fogParams, pass.fog.density, pass.fog.start, pass.fog.end);
        glUniform3f(p->fogTint, pass.fog.tint.x, pass.fog.tint.y, pass.fog.tint.z);
        glUniform2f(p->water, pass.caustics, pass.time);
        glUniform1i(p->texture, 0);
    }
    // Set outside the block above because materials that share a program can differ in scale and
    // offset.
    glUniform4f(p->texTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                m.textureOffset.y);
    // A material without a texture runs a variant that never samples, so whatever is still bound
    // does no harm.
    if (m.mainTexture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures_.get(m.mainTexture.get()));
    }
    // Front and back follow the clockwise winding set in drawPass(). With culling off, back faces
    // reach the fragment shader, which turns their normal round.
    switch (m.cull) {
        case CullMode::Back:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        case CullMode::Front:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case CullMode::Off:
            glDisable(GL_CULL_FACE);
            break;
    }
    return true;
}

// Draws one list in its given order, in two walks over the batches: the first packs the instances,
// the second draws. Both must visit them in the same order, since an instance's place in the
// buffer is found by counting.
void GlRenderBackend::drawBatches(const CameraPass& pass, const std::vector<DrawBatch>& batches,
                                  bool transparent) {
    if (batches.empty()) return;
    // One upload of every instance of this list; each batch then points at its slice.
    std::size_t total = 0;
    for (const DrawBatch& b : batches) total += b.instances.size();
    instanceData_.resize(total * kFloatsPerInstance);
    float* out = instanceData_.data();
    for (const DrawBatch& b : batches) {
        for (std::size_t i = 0; i < b.instances.size(); ++i) {
            const Mat4& m = b.instances[i];
            std::memcpy(out, glm::value_ptr(m), 16 * sizeof(float));
            // The inverse transpose keeps normals perpendicular under uneven scaling: a world
            // matrix stretching x by 2 gives a normal matrix that scales x by 0.5. The shader
            // normalises the length afterwards.
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
            std::memcpy(out + 16, glm::value_ptr(normal), 9 * sizeof(float));
            // Per-instance colours may be fewer than the instances or absent; the remainder take
            // the material's colour.
            const Vec4 colour = i < b.colors.size() ? b.colors[i] : b.material->color;
            std::memcpy(out + 25, glm::value_ptr(colour), 4 * sizeof(float));
            out += kFloatsPerInstance;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Allocating with null first gives the buffer fresh storage, so the driver need not wait for
    // draws still reading the previous list's instances from it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                    instanceData_.data());

    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against the depth but do not write it, so one
        // drawn early cannot hide another drawn later behind it.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // Index of the current batch's first instance in the shared buffer. It must advance for
    // skipped batches too, or the later ones would read their neighbours' matrices.
    std::size_t first = 0;
    const GLsizei stride = kFloatsPerInstance * sizeof(float);
    for (const DrawBatch& b : batches) {
        if (!useMaterial(pass, *b.material)) {
            first += b.instances.size();
            continue;
        }
        const GlMeshCache::Buffers& buffers = meshes_.bind(*b.mesh);
        // glVertexAttribPointer captures the buffer bound at the time, and bind() may have left
        // the mesh's vertex buffer there after an upload.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // The draw call below has no first-instance argument, so the pointers are moved instead: a
        // batch after 3 instances starts at 3 * 29 * 4 = 348 bytes.
        const std::size_t base = first * kFloatsPerInstance * sizeof(float);
        // These settings go into the mesh's own vertex array, which may be drawn again with other
        // instances, so they are set anew for each batch. A divisor of 1 advances an attribute
        // once per instance rather than per vertex.
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(kModel0 + c);
            glVertexAttribPointer(kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
            glVertexAttribDivisor(kModel0 + c, 1);
        }
        // Three tightly packed columns after the 16 floats of the world matrix: bytes 64, 76 and
        // 88 from the instance's start.
        for (GLuint c = 0; c < 3; ++c) {
            glEnableVertexAttribArray(kNormal0 + c);
            glVertexAttribPointer(
                kNormal0 + c, 3, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<const void*>(base + (16 + c * 3) * sizeof(float)));
            glVertexAttribDivisor(kNormal0 + c, 1);
        }
        glEnableVertexAttribArray(kInstanceColor);
        glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + 25 * sizeof(float)));
        glVertexAttribDivisor(kInstanceColor, 1);
        const GLsizei count = static_cast<GLsizei>(b.instances.size());
        // The null pointer is an offset of 0 into the element buffer that the mesh's vertex array
        // carries.
        glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr, count);
        current_.drawCalls += 1;
        current_.instances += count;
        // Widened before the multiplication, so many instances of a large mesh do not overflow an
        // int.
        current_.triangles += static_cast<std::int64_t>(buffers.indexCount / 3) * count;
        first += b.instances.size();
    }
}

// The GUI back end is made on first use, so a program that draws no GUI never builds its shader,
// and a failed build is logged once.
void GlRenderBackend::drawImGui(const ImDrawData& data) {
    if (!imgui_) {
        imgui_ = std::make_unique<GlImGuiBackend>(textures_);
        if (!imgui_->ok())
            Log::error("GL back end: the GUI shader did not build: {}", imgui_->error());
    }
    imgui_->render(data, width_, height_);
    current_.drawCalls += imgui_->lastDrawCalls();
}

// Call once per frame: both caches measure how long an entry has been idle by counting these
// calls.
void GlRenderBackend::endFrame() {
    textures_.endFrame();
    meshes_.endFrame();
    stats_ = current_;
}

// Reads the whole frame as RGBA, top row first. Even when it returns false for a GL error, out has
// been resized and overwritten.
bool GlRenderBackend::readPixels(FramePixels& out) {
    if (width_ <= 0 || height_ <= 0) return false;
    while (glGetError() != GL_NO_ERROR) {
    }  // only the read's own errors count below
    out.width = width_;
    out.height = height_;
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
    // Rows are then packed without padding, as the row size above assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    out.rgba.resize(bottomUp.size());
    // GL delivers the bottom row first: with a height of 3, output row 0 comes from row 2, and row
    // 1 stays in place.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height_ - 1 - y) * row, row);
    }
    // The window's alpha is whatever blending left; a screenshot is opaque.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace dw
