#pragma once
// Inspector: the debug inspector, an ImGui window over the game toggled with F12 (off at
// start). It lists the loaded objects as a tree and shows the selected one's transform and
// components, which can be switched on and off and moved. Built only with DW_INSPECTOR.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Service.h"

namespace dw {

class Runtime;

class Inspector final : public Service {
public:
    explicit Inspector(Runtime& runtime);
    ~Inspector() override;
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    [[nodiscard]] bool visible() const noexcept { return visible_; }
    void setVisible(bool visible) noexcept { visible_ = visible; }
    [[nodiscard]] SceneObject* selected() const noexcept { return selected_.get(); }
    void select(SceneObject* object) { selected_.reset(object); }

    /// One frame: the F12 toggle, then the window when shown.
    void run();

private:
    void drawHierarchy();
    void drawNode(SceneObject& object);
    void drawDetails(SceneObject& object);

    Runtime& runtime_;
    Ref<SceneObject> selected_;
    bool visible_ = false;
    int overlay_ = 0;
};

}  // namespace dw
