#pragma once
// Service: a per-runtime module (physics world, stored settings, input, UI events, ...).
// Services are made on first use by Runtime::service<S>(), which calls S(Runtime&).

namespace dw {

class Service {
public:
    virtual ~Service() = default;
};

/// The places in the frame where modules run their work (ARCHITECTURE.md section 4).
enum class Phase {
    Input,       // 1: platform events and scripted input, then the input state of the frame
    FixedStep,   // 3: after fixedUpdate and fixed-step routines: the physics step and triggers
    Pointer,     // 4: UI pointer events
    Animate,     // 8: animation advance, audio
    Render,      // 9: cameras, retained UI, the GUI pass
    EndOfFrame,  // 10: after destroys and the scene load: stored-settings flush and the like
    Quit,        // once, when the runtime shuts down, before the objects are destroyed
};

}  // namespace dw
