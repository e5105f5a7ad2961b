#pragma once
// RenderBackend: draws the frame's draw data. The GL back end draws with OpenGL 3.3 core /
// OpenGL ES 3.0; the null back end draws nothing (headless runs and tests) but counts the same.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"

struct ImDrawData;  // Dear ImGui's draw data; back ends that draw it include imgui.h

namespace dw {

/// Pixels read back from the frame: RGBA8, rows from the top.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    [[nodiscard]] virtual std::string_view name() const = 0;
    /// False for the null back end: nothing reaches a screen.
    [[nodiscard]] virtual bool drawsPixels() const = 0;

    virtual void beginFrame(int width, int height) = 0;
    virtual void drawPass(const CameraPass& pass) = 0;
    /// Draws Dear ImGui draw data over the frame. Each command's texture id is a `Texture2D*`
    /// (the font atlas too: make a Texture2D of the atlas pixels and give the atlas its address).
    virtual void drawImGui(const ImDrawData& /*data*/) {}
    virtual void endFrame() = 0;

    /// Reads the frame drawn so far (call before the buffers swap). False when there are no
    /// pixels to read.
    virtual bool readPixels(FramePixels& /*out*/) { return false; }

    /// Counts of the last finished frame.
    [[nodiscard]] const RenderStats& stats() const noexcept { return stats_; }

protected:
    RenderStats stats_;
    RenderStats current_;
};

}  // namespace dw
