/*
 * Keeps an object's layer, active switch and components, and passes messages to those components.
 * Activation changes and new components are reported straight to the runtime, while a layer change
 * only raises a counter shared by all objects, which readers compare with the value they last saw.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw {

SceneObject::SceneObject(Runtime& runtime, std::string name)
    : runtime_(runtime), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

namespace {
std::uint64_t gLayerChangeStamp = 0;
}  // namespace

std::uint64_t SceneObject::layerChangeStamp() noexcept {
    return gLayerChangeStamp;
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::warning("{}: layer {} refused, layers are 0 to 31", name_, layer);
        return;
    }
    // Setting the same layer again leaves the stamp alone, so readers do not look again for
    // nothing.
    if (layer == layer_) return;
    layer_ = layer;
    ++gLayerChangeStamp;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    hierarchyChanged();
}

void SceneObject::hierarchyChanged() {
    if (!live_ || destroyed_) return;
    runtime_.refreshActive(*this);
}

std::string SceneObject::path() const {
    std::string p;
    // Walks from leaf to root, inserting in front: "/Leaf", then "/Child/Leaf", then
    // "/Root/Child/Leaf".
    for (const Transform* t = &transform_; t; t = t->parent())
        p.insert(0, "/" + t->object().name());
    return p;
}

Component& SceneObject::addComponent(std::unique_ptr<Component> c, std::uint32_t hookMask) {
    Component& ref = *c;
    attach(std::move(c), hookMask);
    return ref;
}

void SceneObject::attach(std::unique_ptr<Component> c, std::uint32_t hookMask) {
    // Owner and hook mask are set before the runtime hears of the component.
    c->object_ = this;
    c->hooks_ = hookMask;
    Component& ref = *c;
    components_.push_back(std::move(c));
    runtime_.componentAttached(ref);
}

bool SceneObject::sendMessage(std::string_view name, const MessageArg& arg, bool requireReceiver) {
    int answered = 0;
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // Fetched by index on each pass, since an added component may reallocate the list;
        // components added meanwhile get the message too.
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        answered += Messages::deliver(*c, name, arg);
    }
    if (answered == 0 && requireReceiver)
        Log::error("{}: message \"{}\" has no receiver", name_, name);
    return answered > 0;
}

}  // namespace dw
