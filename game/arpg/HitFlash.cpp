#include "game/arpg/HitFlash.h"

#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void HitFlash::flash(dw::SceneObject& target, dw::Vec4 color, float seconds) {
    if (!(seconds > 0.0f) || target.isDestroying()) return;
    auto* flash = target.getComponent<HitFlash>();
    if (!flash) flash = &target.addComponent<HitFlash>();
    flash->light(color, seconds);
}

std::shared_ptr<dw::Material> HitFlash::lookOf(dw::Vec4 color) {
    // A handful of colours at most (one per kind of blow): a short list serves.
    static std::vector<std::pair<dw::Vec4, std::shared_ptr<dw::Material>>> looks;
    for (const auto& [c, m] : looks) {
        if (c == color) return m;
    }
    auto m = std::make_shared<dw::Material>("hit_flash");
    m->color = color;
    m->shading = dw::Shading::Unlit;
    looks.emplace_back(color, m);
    return m;
}

void HitFlash::light(dw::Vec4 color, float seconds) {
    std::shared_ptr<dw::Material> look = lookOf(color);
    if (look_ && look_ != look) restore();  // another colour: start from the own looks
    if (swapped_.empty()) {
        // One list for every flash of the game: flashes come at every blow.
        static std::vector<dw::MeshRenderer*> renderers;
        renderers.clear();
        object().appendComponentsInChildren(renderers);
        for (dw::MeshRenderer* r : renderers) {
            if (!r->sharedMaterial) continue;
            swapped_.push_back({r, r->sharedMaterial});
            r->sharedMaterial = look;
        }
    }
    look_ = std::move(look);
    left_ = seconds;
}

void HitFlash::update() {
    if (left_ <= 0.0f) return;
    left_ -= time().unscaledDeltaTime();
    if (left_ <= 0.0f) restore();
}

void HitFlash::onDisable() {
    restore();
}

void HitFlash::restore() {
    for (const Swap& s : swapped_) {
        // A renderer that took another look meanwhile keeps it.
        if (dw::MeshRenderer* r = s.renderer.get(); r && r->sharedMaterial == look_)
            r->sharedMaterial = s.own;
    }
    swapped_.clear();
    left_ = 0.0f;
}

DW_COMPONENT(HitFlash) {}
