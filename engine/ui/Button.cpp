/*
 * Loads a button's click calls from scene data, runs them on a click from code, and paints the
 * button's state on its target graphic. The pressed state is not stored here: isPressed() asks the
 * EventSystem, which tracks the fingers. applyTransition() works out the whole look from the
 * current fields each time it is called, and onDisable() puts the plain look back.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace dw {
namespace {

// "onClick": [{"target": "/Canvas/gameplay", "message": "textures", "arg": 2}, ...]; a call may
// name "targetTag" instead of "target".
void readSceneCalls(Button& b, const Json& v, LoadContext& ctx) {
    if (!v.is_array()) {
        return ctx.error(
            "expected an array of calls such as {\"target\": \"/Canvas/menu\", \"message\": "
            "\"Buy\"}");
    }
    auto& calls = b.onClick.sceneCalls;
    // Cleared before resizing, so every slot starts from defaults and nothing of an earlier list
    // is left.
    calls.clear();
    calls.resize(v.size());  // sized first: the deferred targets point into stable elements
    for (std::size_t i = 0; i < v.size(); ++i) {
        LoadPathScope at(ctx, std::to_string(i));
        const Json& e = v[i];
        ClickCall& call = calls[i];
        if (!e.is_object()) {
            ctx.error("expected an object with \"target\" (or \"targetTag\") and \"message\"");
            // The faulty entry keeps its slot with default values, so the later entries still
            // match their index in the file.
            continue;
        }
        for (const auto& [key, value] : e.items()) {
            LoadPathScope member(ctx, key);
            if (key == "target") {
                if (!value.is_string())
                    ctx.error("expected an object path such as \"/Canvas/menu\"");
                else
                    FieldCodec<Ref<SceneObject>>::read(call.target, value, ctx);
            } else if (key == "targetTag") {
                if (!value.is_string() || value.get<std::string>().empty())
                    ctx.error("expected a tag such as \"Player\"");
                else
                    call.targetTag = value.get<std::string>();
            } else if (key == "message") {
                if (!value.is_string() || value.get<std::string>().empty())
                    ctx.error("expected an operation name");
                else
                    call.message = value.get<std::string>();
            } else if (key == "arg") {
                // The integer test must come before is_number(), which is also true for integers:
                // 2 is stored as an int and 2.5 as a float. A null leaves the argument at its
                // default.
                if (value.is_boolean())
                    call.arg = value.get<bool>();
                else if (value.is_number_integer())
                    call.arg = value.get<int>();
                else if (value.is_number())
                    call.arg = value.get<float>();
                else if (value.is_string())
                    call.arg = value.get<std::string>();
                else if (!value.is_null())
                    ctx.error("expected a number, true or false, or a string");
            } else {
                ctx.error(
                    "unknown member (a call has \"target\" or \"targetTag\", \"message\" and "
                    "\"arg\")");
            }
        }
        // The two sides are equal when both members are present or both are absent, and either
        // case is an error.
        if (e.contains("target") == e.contains("targetTag"))
            ctx.error("a call needs a \"target\" or a \"targetTag\" (one of them)");
        if (!e.contains("message")) ctx.error("a call needs a \"message\"");
    }
}

}  // namespace

DW_ENUM(Button::Transition, {{"None", Button::Transition::None},
                             {"ColorTint", Button::Transition::ColorTint},
                             {"SpriteSwap", Button::Transition::SpriteSwap}});

DW_COMPONENT(Button) {
    c.field("interactable", &Button::interactable)
        .field("transition", &Button::transition)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("pressedSprite", &Button::pressedSprite)
        .field("disabledSprite", &Button::disabledSprite)
        .field("targetGraphic", &Button::targetGraphic)
        .custom("onClick", &readSceneCalls);
}

bool Button::isPressed() const {
    // findService may give null; without an event system no finger is tracked, so the button
    // counts as not pressed.
    const EventSystem* events = runtime().findService<EventSystem>();
    return events && events->isPressed(object());
}

void Button::click() {
    if (isInteractable()) onClick.invoke(&runtime());
}

Graphic* Button::target() const {
    // An explicit graphic wins; when the reference gives null, the one on the button's own object
    // is used.
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Button::applyTransition() {
    Graphic* g = target();
    if (!g) return;
    // Switching interactable off under a held finger shows the disabled look at once, not the
    // pressed one.
    bool pressed = interactable && isPressed();
    // White and no sprite are the plain look, and they stay as they are for Transition::None.
    Vec4 tint{1.0f};
    std::shared_ptr<Sprite> swap;
    if (transition == Transition::ColorTint) {
        tint = !interactable ? disabledColor : (pressed ? pressedColor : normalColor);
    } else if (transition == Transition::SpriteSwap) {
        // Null in the normal state means no override, so the image shows its own sprite.
        swap = !interactable ? disabledSprite : (pressed ? pressedSprite : nullptr);
    }
    g->setStateTint(tint);
    // Done for every transition, so a sprite left over from SpriteSwap is cleared after a change
    // to ColorTint or None.
    if (auto* image = dynamic_cast<Image*>(g)) image->setOverrideSprite(std::move(swap));
}

void Button::onDisable() {
    // A disabled button shows its plain look; its listeners stay.
    if (Graphic* g = target()) {
        g->setStateTint(Vec4{1.0f});
        if (auto* image = dynamic_cast<Image*>(g)) image->setOverrideSprite(nullptr);
    }
}

}  // namespace dw
