#pragma once
// App: the game's window and main loop on SDL2. It opens a resizable, high-DPI aware window
// with an OpenGL 3.3 core context (OpenGL ES 3.0 when asked, or without desktop GL), installs the
// GL render back end and the audio device (opened on a thread of its own while the window and the
// first scene are made, and taken by the first frame that finds it open), and runs the frames:
// platform events into Input, `runtime.step(dt)` with real (or fixed) frame times, buffer swap. F11
// switches full screen. Losing focus or going to the background pauses the application
// (`onApplicationPause(true)`) and lifts every key, button and finger; coming back resumes it.
//
// Input (see SdlInputRouter): keys and mouse buttons feed Input; fingers and the left mouse
// button reach the UI's EventSystem in drawable pixels (a click on a UI element does not also
// press "Fire1"); the debug inspector's ImGui windows see the mouse and keep its clicks from the
// game. Every game controller plugged in feeds the gamepad source of Input (see SdlGamepads).
//
// Headless, it opens nothing (no window, GL context or audio device) and steps the runtime
// with the fixed frame time. Without a display and without headless, `open` returns
// kNoDisplayExitCode and `error()` is the one line that says how to run.
//
//   dw::App app(config);
//   if (int code = app.open(runtime)) { std::cerr << app.error() << "\n"; return code; }
//   return app.run(runtime);

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/PhaseHandle.h"
#include "engine/platform/FrameTimes.h"

namespace dw {

class Runtime;

struct AppConfig {
    int width = 1280;  // window points
    int height = 720;
    std::string title = "Deepwake";
    bool headless = false;
    bool fullscreen = false;
    /// Sync to the display's refresh (windowed only).
    bool vsync = true;
    /// Open the audio device (windowed only); without it sounds run silently.
    bool audio = true;
    /// Ask for OpenGL ES 3.0, the phones' render path, instead of desktop OpenGL 3.3 core (on
    /// X11 through EGL, which Mesa serves under a virtual display too).
    bool gles = false;
    /// Unscaled time of every frame; unset: real time windowed, 1/60 s headless.
    std::optional<float> frameDt;
    /// Write frame `screenshotFrame` (frames count from 1) as a PNG to this path.
    std::string screenshotPath;
    std::int64_t screenshotFrame = 1;
    /// Quit after this frame; 0 runs until the window closes or the game quits.
    std::int64_t maxFrames = 0;
};

class App {
public:
    static constexpr int kNoDisplayExitCode = 2;
    static constexpr float kHeadlessFrameDt = 1.0f / 60.0f;

    explicit App(AppConfig config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Opens the window, GL context and audio (nothing when headless). 0 on success, else the
    /// exit code, with the reason in `error()` (one line).
    int open(Runtime& runtime);
    /// Runs frames until the game quits, the window closes or `maxFrames`. Returns the exit
    /// code: 0, or 1 when a requested screenshot was not written.
    int run(Runtime& runtime);
    /// One frame: events, step, swap. False once the loop should end.
    bool runFrame(Runtime& runtime);
    /// Closes the window and devices (the destructor does it too).
    void close();

    [[nodiscard]] const std::string& error() const noexcept { return error_; }
    [[nodiscard]] bool isOpen() const noexcept;
    [[nodiscard]] bool headless() const noexcept { return config_.headless; }
    [[nodiscard]] std::int64_t framesRun() const noexcept { return frames_; }
    /// The GL context's version line ("OpenGL ES 3.2 Mesa ..."); empty when headless.
    [[nodiscard]] const std::string& glVersion() const noexcept { return glVersion_; }
    /// Seconds from `open` to the end of the first frame (the first picture on screen).
    [[nodiscard]] double secondsToFirstFrame() const noexcept { return firstFrameSeconds_; }
    /// The wall-clock time of every frame after the first (which also builds shaders and the
    /// like): events, step and buffer swap.
    [[nodiscard]] const FrameTimes& frameTimes() const noexcept { return frameTimes_; }
    /// Whether the screenshot asked for was written.
    [[nodiscard]] bool screenshotWritten() const noexcept { return screenshotWritten_; }

    /// The line printed when there is no display.
    static std::string noDisplayMessage(const std::string& detail = {});
    /// A display to open a window on: an X11 or Wayland display, or an explicit SDL video
    /// driver. Checked before SDL is asked, so no window system is probed without one.
    static bool displayAvailable();

private:
    struct Window;
    void pollEvents(Runtime& runtime);
    void takeScreenshot(Runtime& runtime);
    void setPaused(Runtime& runtime, bool paused);
    void syncDrawableSize(Runtime& runtime);
    /// Hands the audio device opened meanwhile to the runtime, once it is open (at the start of a
    /// frame, never waiting for it).
    void takeAudioDevice(Runtime& runtime);

    AppConfig config_;
    std::unique_ptr<Window> window_;
    std::string error_;
    std::string glVersion_;
    std::int64_t frames_ = 0;
    std::uint64_t openedAt_ = 0;
    std::uint64_t lastFrameAt_ = 0;
    double firstFrameSeconds_ = 0.0;
    FrameTimes frameTimes_;
    bool paused_ = false;
    bool screenshotWritten_ = false;
    bool screenshotFailed_ = false;
    PhaseHandle inputHandler_;
    PhaseHandle screenshotHandler_;
    PhaseHandle quitHandler_;
    Runtime* runtime_ = nullptr;
};

}  // namespace dw
