#pragma once
// FramePhases: the places in the frame where modules run their work, and the one table of who
// runs where. Runtime::step runs the frame in this order (ARCHITECTURE.md section 4):
//   1 Input, 2 main-thread queue, 3 fixed steps (fixedUpdate, fixed-step routines, then the
//   FixedStep phase), 4 Pointer, 5 start and update, 6 routines and timers, 7 lateUpdate,
//   8 Animate, 9 Render, 10 destroys and the scene load, then EndOfFrame; Quit once at shutdown.
//
// Within a phase, handlers run by order, lower first; equal orders run in the order they were
// added. Every slot below names one handler, so the whole frame reads from this page: a new
// handler gets its slot here, between the ones it must follow and precede.

namespace dw {

enum class Phase {
    Input,       // 1: platform events and scripted input, then the input state of the frame
    FixedStep,   // 3: after fixedUpdate and fixed-step routines: the physics step and triggers
    Pointer,     // 4: UI pointer events
    Animate,     // 8: animation advance, audio
    Render,      // 9: cameras, retained UI, the GUI pass
    EndOfFrame,  // 10: after destroys and the scene load: stored-settings flush and the like
    Quit,        // once, when the runtime shuts down, before the objects are destroyed
};

/// A place in the frame: a phase, and an order within it (lower first).
struct PhaseSlot {
    Phase phase;
    int order = 0;
};

namespace phase {

// 1 Input: events first, then what scripts and fingers make of them, then the settled state.
inline constexpr PhaseSlot kPlatformEvents{Phase::Input, 0};   // window, keys, fingers, pads
inline constexpr PhaseSlot kAdNetworks{Phase::Input, 5};       // ad loads due, ad card clocks
inline constexpr PhaseSlot kInputScript{Phase::Input, 10};     // the frame's scripted events
inline constexpr PhaseSlot kPointerRouting{Phase::Input, 50};  // fingers to touch controls
inline constexpr PhaseSlot kInputSettle{Phase::Input, 100};    // pressed / held / released

// 3 FixedStep
inline constexpr PhaseSlot kPhysicsStep{Phase::FixedStep, 0};  // Bullet, write-back, triggers

// 4 Pointer
inline constexpr PhaseSlot kPointerEvents{Phase::Pointer, 0};  // UI down / up / click hooks

// 8 Animate: animation first, since it may start sounds.
inline constexpr PhaseSlot kAnimation{Phase::Animate, 0};
inline constexpr PhaseSlot kAudio{Phase::Animate, 50};

// 9 Render: the scene with its overlays (below), then what must see the finished frame.
inline constexpr PhaseSlot kSceneRender{Phase::Render, 0};
inline constexpr PhaseSlot kScreenshot{Phase::Render, 1000};

// 10 EndOfFrame: what a failed scene load leads to, first; the settings commit late, since other
// end-of-frame work may still write settings.
inline constexpr PhaseSlot kSceneLoadCheck{Phase::EndOfFrame, 0};
inline constexpr PhaseSlot kSettingsCommit{Phase::EndOfFrame, 1000};

// Quit: the window and its back ends close first; the settings commit what is left last.
inline constexpr PhaseSlot kAppClose{Phase::Quit, 0};
inline constexpr PhaseSlot kSettingsCommitAtQuit{Phase::Quit, 1000};

}  // namespace phase

/// Orders of the renderer's overlays, drawn within kSceneRender after the 3D cameras.
namespace overlay {

inline constexpr int kGuiFrameBegin = 900;  // opens the ImGui frame the 2D layers draw into
inline constexpr int kRetainedUi = 1000;    // canvases, images, texts, buttons
inline constexpr int kGuiPass = 1100;       // the components' onGui
inline constexpr int kUiOverGui = 1150;     // canvases that cover the GUI pass too (ads)
inline constexpr int kInspector = 1200;     // the debug inspector's windows, over the game
inline constexpr int kGuiFrameEnd = 1900;   // closes the frame and hands it to the back end

}  // namespace overlay

}  // namespace dw
