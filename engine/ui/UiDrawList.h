#pragma once
// UiDrawList: what the retained UI draws in one frame, as records in draw order (later ones
// over earlier ones), in screen pixels from the top-left. Tests read it; the painter turns it
// into ImGui geometry. Texture pointers hold for the frame.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/draw2d/Rect.h"
#include "engine/draw2d/TextAlignment.h"
#include "engine/draw2d/Vertex2D.h"

namespace dw {

class SceneObject;
class Texture2D;

enum class UiDrawType : std::uint8_t {
    Quad,  // the texture's uv rect over `rect` (a plain colour without texture)
    Fan,   // a triangle fan in `vertices`: the hub first, then the rim in order
    Text,
};

struct UiDrawCommand {
    UiDrawType type = UiDrawType::Quad;
    const SceneObject* object = nullptr;
    Rect rect;
    const Texture2D* texture = nullptr;
    /// u0, v0 (top-left), u1, v1 (bottom-right).
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    Vec4 color{1.0f};
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::string text;
    /// Pixels.
    float fontSize = 0.0f;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    /// Texts: the rim's colour (none while its alpha is 0).
    Vec4 outline{0.0f};
};

struct UiDrawList {
    std::vector<UiDrawCommand> commands;
    std::vector<Vertex2D> vertices;

    /// Empties the list; the texts' buffers are kept for the next frame's texts.
    void clear() {
        for (UiDrawCommand& c : commands) {
            if (!c.text.empty()) spareTexts_.push_back(std::move(c.text));
        }
        commands.clear();
        vertices.clear();
    }
    /// Sets a command's text in a buffer kept from an earlier frame, when there is one: a steady
    /// screen draws its texts without allocating.
    void setText(UiDrawCommand& c, const std::string& text) {
        if (!spareTexts_.empty()) {
            c.text = std::move(spareTexts_.back());
            spareTexts_.pop_back();
        }
        c.text.assign(text);
    }
    [[nodiscard]] std::span<const Vertex2D> fan(const UiDrawCommand& c) const {
        return std::span<const Vertex2D>(vertices).subspan(c.firstVertex, c.vertexCount);
    }

private:
    std::vector<std::string> spareTexts_;
};

}  // namespace dw
