/*
 * Draws the debug window and applies its edits straight to the live objects. Each frame the
 * renderer's overlay handles the toggle key, then draws the object tree, then the details of the
 * selected object. The tree sets the selection that the details read, so a click shows its object
 * in the same frame. Drawing needs an ImGui frame that is already open; this code never opens one
 * itself.
 */
#include "engine/gui/Inspector.h"

#include <imgui.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/gui/GuiContext.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace dw {

Inspector::Inspector(Runtime& runtime) : runtime_(runtime) {
    overlay_ = runtime.service<Renderer>().addOverlay(overlay::kInspector,
                                                      [this](FrameContext&) { run(); });
}

Inspector::~Inspector() {
    if (Renderer* renderer = runtime_.findService<Renderer>()) renderer->removeOverlay(overlay_);
}

void Inspector::run() {
    // Read before the visibility test, or a hidden window could not be opened again. A runtime
    // without an Input service just has no toggle key.
    if (const Input* input = runtime_.findService<Input>();
        input && input->getKeyDown(KeyCode::F12)) {
        visible_ = !visible_;
    }
    if (!visible_) return;
    GuiContext& context = runtime_.service<GuiContext>();
    if (!context.inFrame()) return;
    // Several runtimes may each have a context, and the ImGui calls below go to whichever is
    // current.
    context.makeCurrent();

    ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420.0f, 560.0f), ImGuiCond_FirstUseEver);
    // Passing the flag gives the window a close button that clears it. Begin returns false when
    // the window is collapsed, but End must be called either way.
    if (ImGui::Begin("Inspector", &visible_)) {
        ImGui::Text("Scene %d \"%s\", frame %lld, %zu objects", runtime_.currentSceneIndex(),
                    runtime_.currentSceneName().c_str(),
                    static_cast<long long>(runtime_.time().frameCount()),
                    runtime_.objects().size());
        drawHierarchy();
        if (SceneObject* object = selected_.get()) drawDetails(*object);
    }
    ImGui::End();
}

void Inspector::drawHierarchy() {
    ImGui::BeginChild("hierarchy", ImVec2(0.0f, 260.0f), true);
    for (SceneObject* root : runtime_.rootObjects()) drawNode(*root);
    ImGui::EndChild();
}

void Inspector::drawNode(SceneObject& object) {
    // Returning here leaves out the whole subtree, not just this object.
    if (object.isDestroying() || object.hiddenInHierarchy()) return;
    const auto& children = object.transform().children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf pushes nothing on the tree stack, so the TreePop below is skipped for it; the two
    // conditions must stay in step.
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;

    // Inactive objects are greyed, as they are absent from the game.
    bool inactive = !object.activeInHierarchy();
    if (inactive)
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object's address is the node's id, which keeps objects of the same name apart. The name
    // goes through "%s" so that a percent sign in it is not read as a format.
    bool open =
        ImGui::TreeNodeEx(static_cast<const void*>(&object), flags, "%s", object.name().c_str());
    // Popped before the children are drawn, so each one picks its own colour.
    if (inactive) ImGui::PopStyleColor();
    // A click on the arrow opens or closes the node without changing the selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_.reset(&object);

    if (open && !children.empty()) {
        for (Transform* child : children) drawNode(child->object());
        ImGui::TreePop();
    }
}

void Inspector::drawDetails(SceneObject& object) {
    ImGui::Separator();
    ImGui::TextUnformatted(object.path().c_str());
    ImGui::Text("tag \"%s\", layer %d", object.tag().c_str(), object.layer());
    bool active = object.activeSelf();
    if (ImGui::Checkbox("active", &active)) object.setActive(active);

    Transform& t = object.transform();
    // The widgets edit a copy, and the setter runs only when a value changed, so merely showing an
    // object never writes to its transform. DragFloat3 reads three floats from x onwards, so Vec3
    // must keep x, y and z next to each other. At this speed a drag of 20 pixels moves the object
    // by 1.
    Vec3 position = t.localPosition();
    if (ImGui::DragFloat3("position", &position.x, 0.05f)) t.setLocalPosition(position);
    Vec3 euler = t.localEulerAngles();
    if (ImGui::DragFloat3("rotation", &euler.x, 0.5f)) t.setLocalEulerAngles(euler);
    Vec3 scale = t.localScale();
    if (ImGui::DragFloat3("scale", &scale.x, 0.01f)) t.setLocalScale(scale);
    Vec3 world = t.position();
    ImGui::Text("world %.2f, %.2f, %.2f", world.x, world.y, world.z);

    ImGui::Separator();
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        // Every checkbox below has the same hidden label, so the index is pushed to give each its
        // own id, even for two components of one type.
        ImGui::PushID(static_cast<int>(i));
        bool enabled = c.enabled();
        if (ImGui::Checkbox("##enabled", &enabled)) c.setEnabled(enabled);
        ImGui::SameLine();
        ImGui::TextUnformatted(c.typeName().c_str());
        ImGui::PopID();
    }
}

}  // namespace dw
