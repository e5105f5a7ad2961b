#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Screen.h"

namespace dw {
namespace {

// The six planes of a view-projection's frustum (Gribb & Hartmann), pointing inwards.
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    Vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    Vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    Vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    Vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

// How far the fog lets a camera see: past it the fog leaves less than 1/255 of a colour, so what
// lies there looks exactly like the fog the camera clears to. Unlimited without fog.
float fogHidesBeyond(const FogSettings& fog) {
    constexpr float kLn255 = 5.5413f;
    if (!fog.enabled) return std::numeric_limits<float>::infinity();
    switch (fog.mode) {
        case FogMode::Linear:
            return fog.end;
        case FogMode::Exponential:
            return fog.density > 0.0f ? kLn255 / fog.density
                                      : std::numeric_limits<float>::infinity();
        case FogMode::ExponentialSquared:
            return fog.density > 0.0f ? std::sqrt(kLn255) / fog.density
                                      : std::numeric_limits<float>::infinity();
    }
    return std::numeric_limits<float>::infinity();
}

// The nearest a mesh in the box can be to the eye. A box round the eye (a sky dome) counts as
// far as its nearest side is, less the eye's distance from its centre.
float nearestDistance(const Bounds& b, Vec3 eye) {
    if (!b.contains(eye)) return glm::length(glm::clamp(eye, b.min, b.max) - eye);
    const Vec3 e = b.extents();
    return std::min({e.x, e.y, e.z}) - glm::length(eye - b.center());
}

bool boxOutside(const std::array<Vec4, 6>& planes, const Bounds& b) {
    Vec3 c = b.center(), e = b.extents();
    for (const Vec4& p : planes) {
        float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
        if (glm::dot(Vec3(p), c) + p.w + r < 0.0f) return true;
    }
    return false;
}

}  // namespace

Renderer::Renderer(Runtime& runtime)
    : runtime_(runtime), backend_(std::make_unique<NullRenderBackend>()) {
    phaseHandler_ = runtime_.addPhaseHandler(phase::kSceneRender, [this] { renderFrame(); });
}

Renderer::~Renderer() = default;

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

int Renderer::addOverlay(int order, std::function<void(FrameContext&)> draw) {
    int id = nextOverlayId_++;
    Overlay o{order, id, std::move(draw)};
    auto at =
        std::upper_bound(overlays_.begin(), overlays_.end(), o,
                         [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    overlays_.insert(at, std::move(o));
    return id;
}

void Renderer::removeOverlay(int id) {
    // Cleared, not erased: an overlay may remove itself while the overlays run.
    for (Overlay& o : overlays_) {
        if (o.id == id) o.draw = nullptr;
    }
}

void Renderer::renderFrame() {
    collect(frame_);
    backend_->beginFrame(frame_.width, frame_.height);
    for (const CameraPass& pass : frame_.passes) backend_->drawPass(pass);
    FrameContext ctx{runtime_, *backend_, frame_.width, frame_.height};
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
        if (auto draw = overlays_[i].draw) draw(ctx);
    }
    std::erase_if(overlays_, [](const Overlay& o) { return !o.draw; });
    backend_->endFrame();
}

Renderer::BatchKey Renderer::batchKey(const Mesh& mesh, const Material& m) {
    const std::uint32_t flags = static_cast<std::uint32_t>(m.shading) |
                                static_cast<std::uint32_t>(m.cull) << 2 |
                                (m.flatShading ? 1u << 4 : 0u) | (m.ignoreFog ? 1u << 5 : 0u);
    return {mesh.id(), m.mainTexture ? m.mainTexture->id() : 0,
            Vec4{m.textureScale, m.textureOffset}, flags, m.renderQueue};
}

bool Renderer::drawable(const Mesh& mesh) {
    std::string reason;
    if (mesh.isValid(&reason)) return true;
    auto [it, fresh] = reportedInvalid_.try_emplace(mesh.id(), mesh.version());
    if (fresh || it->second != mesh.version()) {
        it->second = mesh.version();
        Log::error("Mesh \"{}\" is not drawn: {}", mesh.name(), reason);
    }
    return false;
}

void Renderer::collect(FrameDrawData& out) {
    const Screen& screen = runtime_.service<Screen>();
    out.width = screen.width();
    out.height = screen.height();

    cameras_.clear();
    lights_.clear();
    for (const auto& object : runtime_.objects()) {
        if (!object->activeInHierarchy()) continue;
        object->appendComponents<Camera>(cameras_);
        object->appendComponents<Light>(lights_);
    }
    std::erase_if(cameras_, [](const Camera* c) { return !c->enabled(); });
    // By depth, keeping the scene's order among equals; an insertion sort, as the few cameras
    // are not worth the buffer a library stable sort asks for every frame.
    for (std::size_t i = 1; i < cameras_.size(); ++i) {
        Camera* c = cameras_[i];
        std::size_t j = i;
        for (; j > 0 && cameras_[j - 1]->depth > c->depth; --j) cameras_[j] = cameras_[j - 1];
        cameras_[j] = c;
    }

    LightData light;
    for (const Light* l : lights_) {
        if (!l->enabled()) continue;
        light = {true, glm::normalize(l->direction()), l->color, l->intensity};
        break;
    }

    // Passes are reused from frame to frame so their vectors keep their capacity.
    out.passes.resize(cameras_.size());
    for (std::size_t i = 0; i < cameras_.size(); ++i)
        collectPass(*cameras_[i], out.passes[i], light);
}

void Renderer::collectPass(const Camera& camera, CameraPass& pass, const LightData& light) {
    const RenderSettings& settings = runtime_.service<RenderSettings>();
    pass.viewport = camera.pixelRect();
    pass.clearFlags = camera.clearFlags;
    pass.underwater = camera.underwater;
    pass.fog = settings.fogFor(camera.underwater);
    pass.caustics = camera.underwater ? settings.caustics : 0.0f;
    pass.time = runtime_.time().time();
    // Under water the distance is the sea, whatever the sky would have been.
    pass.clearColor =
        camera.underwater && pass.fog.enabled ? pass.fog.color : camera.backgroundColor;
    pass.view = camera.viewMatrix();
    pass.projection = camera.projectionMatrix();
    pass.cameraPosition = camera.transform().position();
    pass.ambient = settings.ambientLight;
    pass.light = light;
    for (auto* list : {&pass.opaque, &pass.transparent}) {
        for (DrawBatch& b : *list) {
            b.instances.clear();
            b.colors.clear();
        }
    }
    std::size_t opaqueUsed = 0;
    std::size_t transparentUsed = 0;
    std::uint32_t order = 0;
    ++passNumber_;
    if (batchIndex_.size() > kMaxBatchKeys) batchIndex_.clear();
    // The pass's batches are reused from frame to frame, with their instance lists.
    auto nextBatch = [this](std::vector<DrawBatch>& list, std::size_t& used) -> DrawBatch& {
        if (used == list.size()) {
            if (spareBatches_.empty()) {
                list.emplace_back();
            } else {
                list.push_back(std::move(spareBatches_.back()));
                spareBatches_.pop_back();
                list.back().instances.clear();
                list.back().colors.clear();
            }
        }
        // Batches change places as they are sorted, so any may be handed the most instances.
        DrawBatch& b = list[used++];
        b.instances.reserve(instancePeak_);
        b.colors.reserve(instancePeak_);
        return b;
    };

    const auto planes = frustumPlanes(pass.projection * pass.view);
    // Pixels per world unit at one unit's depth (per unit outright when orthographic).
    const bool orthographic = pass.projection[3][3] == 1.0f;
    const float pixelsPerUnit = 0.5f * pass.viewport.w * std::abs(pass.projection[1][1]);
    const Vec3 eye = pass.cameraPosition;
    // Under water everything takes the fog, so what lies past it need not be drawn at all.
    const float seen =
        pass.underwater ? fogHidesBeyond(pass.fog) : std::numeric_limits<float>::infinity();
    for (const auto& object : runtime_.objects()) {
        if (!object->activeInHierarchy()) continue;
        if ((camera.cullingMask & (1u << static_cast<unsigned>(object->layer()))) == 0) continue;
        renderers_.clear();
        object->appendComponents<MeshRenderer>(renderers_);
        for (MeshRenderer* r : renderers_) {
            if (!r->enabled() || !r->sharedMesh || !r->sharedMaterial) continue;
            const Mesh& mesh = *r->sharedMesh;
            if (mesh.triangleCount() == 0 || !drawable(mesh)) continue;
            Mat4 world = object->transform().localToWorldMatrix();
            Bounds box = mesh.bounds().transformed(world);
            if (boxOutside(planes, box)) continue;
            const float nearest = nearestDistance(box, eye);
            if (nearest > seen) continue;
            const Vec3 size = box.extents() * 2.0f;
            const float span = std::max({size.x, size.y, size.z});
            if (camera.cullSmallerThan > 0.0f && span < camera.cullSmallerThan) continue;
            // Its size on screen, as seen from its nearest point: a mesh small there is drawn
            // with its stand-in of fewer triangles.
            const float pixels =
                span * pixelsPerUnit / (orthographic ? 1.0f : std::max(nearest, 1e-3f));
            const Mesh& drawn = mesh.detailFor(pixels);
            float distance = glm::length(box.center() - eye);
            const Material& material = *r->sharedMaterial;
            if (material.transparent) {
                DrawBatch& t = nextBatch(pass.transparent, transparentUsed);
                t.mesh = &drawn;
                t.material = &material;
                t.instances.push_back(world);
                t.colors.push_back(material.color);
                t.distance = distance;
                t.order = order++;
                continue;
            }
            auto [it, fresh] = batchIndex_.try_emplace(batchKey(drawn, material),
                                                       BatchSlot{opaqueUsed, passNumber_});
            if (!fresh && it->second.pass != passNumber_) {
                it->second = {opaqueUsed, passNumber_};
                fresh = true;
            }
            if (fresh) {
                DrawBatch& b = nextBatch(pass.opaque, opaqueUsed);
                b.mesh = &drawn;
                b.material = &material;
                b.distance = distance;
                b.order = order++;
            }
            DrawBatch& b = pass.opaque[it->second.index];
            b.instances.push_back(world);
            b.colors.push_back(material.color);
            b.distance = std::min(b.distance, distance);
        }
    }
    for (auto* list : {&pass.opaque, &pass.transparent}) {
        const std::size_t used = list == &pass.opaque ? opaqueUsed : transparentUsed;
        for (std::size_t i = used; i < list->size(); ++i)
            spareBatches_.push_back(std::move((*list)[i]));
        list->resize(used);
    }
    // Near to far, so the depth test spares a software rasteriser (and a phone's GPU) the
    // pixels that nearer meshes cover; of equals, the first collected first. (A plain sort with
    // that last key: the library's stable sort asks for a buffer every frame.)
    std::sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawBatch& a, const DrawBatch& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.order < b.order;
    });
    std::sort(pass.transparent.begin(), pass.transparent.end(),
              [](const DrawBatch& a, const DrawBatch& b) {
                  if (a.material->renderQueue != b.material->renderQueue)
                      return a.material->renderQueue < b.material->renderQueue;
                  if (a.distance != b.distance) return a.distance > b.distance;
                  return a.order < b.order;
              });
    mergeNeighbours(pass.transparent);
    // Rounded up to a power of two, so a peak one higher does not grow every batch again.
    for (const auto* list : {&pass.opaque, &pass.transparent}) {
        for (const DrawBatch& b : *list) {
            if (b.instances.size() > instancePeak_)
                instancePeak_ = std::bit_ceil(b.instances.size());
        }
    }
}

void Renderer::mergeNeighbours(std::vector<DrawBatch>& sorted) {
    // Instances of one draw are blended in their order, so neighbours in the far-to-near order
    // that share mesh and material (a stream of bubbles, a cloud of sparks) become one draw. The
    // batches merged away go back to the spares with their lists.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (kept > 0 && sorted[kept - 1].mesh == sorted[i].mesh &&
            sorted[kept - 1].material == sorted[i].material) {
            auto& into = sorted[kept - 1].instances;
            into.insert(into.end(), sorted[i].instances.begin(), sorted[i].instances.end());
            auto& colours = sorted[kept - 1].colors;
            colours.insert(colours.end(), sorted[i].colors.begin(), sorted[i].colors.end());
            continue;
        }
        if (kept != i) std::swap(sorted[kept], sorted[i]);
        ++kept;
    }
    for (std::size_t i = kept; i < sorted.size(); ++i)
        spareBatches_.push_back(std::move(sorted[i]));
    sorted.resize(kept);
}

}  // namespace dw
