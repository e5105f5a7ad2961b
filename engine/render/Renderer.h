#pragma once
// Renderer: the scene render of the frame's Render phase. It collects, for every enabled camera
// in order of depth, the visible mesh renderers into batches (same mesh and material: one
// instanced draw, materials that differ only in colour together; see-through ones far to near, one
// draw for each run of the same mesh and material in that order), hands them to the back end, then
// runs the overlays (retained UI, GUI pass) in order within the same frame. A mesh small on screen
// is drawn as its stand-in of fewer triangles (`Mesh::detailFor`).
//
// Made on first use as a service with the null back end; the platform's App installs the GL
// back end once it has a GL context.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/PhaseHandle.h"
#include "engine/core/Service.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace dw {

class Camera;
class Light;
class MeshRenderer;
class Runtime;

/// What an overlay is given: the frame's back end and the drawable size in pixels.
struct FrameContext {
    Runtime& runtime;
    RenderBackend& backend;
    int width = 0;
    int height = 0;
};

class Renderer final : public Service {
public:
    explicit Renderer(Runtime& runtime);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setBackend(std::unique_ptr<RenderBackend> backend);
    [[nodiscard]] RenderBackend& backend() noexcept { return *backend_; }

    /// Runs `draw` after the cameras of every frame, lower `order` first. Returns an id.
    int addOverlay(int order, std::function<void(FrameContext&)> draw);
    void removeOverlay(int id);

    /// The draw data of the last frame (tests, the inspector).
    [[nodiscard]] const FrameDrawData& lastDrawData() const noexcept { return frame_; }
    /// The back end's counts for the last frame.
    [[nodiscard]] const RenderStats& stats() const noexcept { return backend_->stats(); }

    /// Builds the draw data of the scene as it stands now.
    void collect(FrameDrawData& out);
    /// One whole frame: collect, draw the passes, the overlays. The Render phase calls it.
    void renderFrame();

private:
    struct Overlay {
        int order;
        int id;
        std::function<void(FrameContext&)> draw;
    };
    // An opaque batch: one mesh and everything of a material but its colour (each instance
    // brings its own colour).
    struct BatchKey {
        std::uint64_t mesh = 0, texture = 0;
        Vec4 textureTransform{0.0f};
        std::uint32_t flags = 0;
        int renderQueue = 0;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        std::size_t operator()(const BatchKey& k) const noexcept {
            std::uint64_t h = k.mesh * 0x9e3779b97f4a7c15ull ^ k.texture;
            h = h * 0x9e3779b97f4a7c15ull ^ (static_cast<std::uint64_t>(k.flags) << 32 ^
                                             static_cast<std::uint32_t>(k.renderQueue));
            return std::hash<std::uint64_t>()(h);
        }
    };
    static BatchKey batchKey(const class Mesh& mesh, const class Material& material);

    /// Mesh-and-material keys kept before the table starts afresh (meshes and materials of
    /// scenes gone stay in it until then).
    static constexpr std::size_t kMaxBatchKeys = 8192;

    void collectPass(const Camera& camera, CameraPass& pass, const LightData& light);
    /// Joins the neighbours of a sorted transparent list that share mesh and material.
    void mergeNeighbours(std::vector<DrawBatch>& sorted);
    bool drawable(const class Mesh& mesh);

    Runtime& runtime_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    PhaseHandle phaseHandler_;
    FrameDrawData frame_;
    // The batch of each mesh and material in the pass being collected: an entry is this pass's
    // when its pass number is; older entries stay, so steady frames add no entry.
    struct BatchSlot {
        std::size_t index;
        std::uint64_t pass;
    };
    std::unordered_map<BatchKey, BatchSlot, BatchKeyHash> batchIndex_;
    std::uint64_t passNumber_ = 0;
    // Batches a pass needed no more, kept with their capacity for the next that needs more.
    std::vector<DrawBatch> spareBatches_;
    // The most instances one batch has held: every batch handed out can hold as many, so the
    // batches trading places from frame to frame do not each grow in turn.
    std::size_t instancePeak_ = 0;
    // Scratch lists of collect, kept so a frame in steady state makes none.
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    // Meshes already reported as undrawable, by id, with the version that was reported.
    std::unordered_map<std::uint64_t, std::uint32_t> reportedInvalid_;
};

}  // namespace dw
