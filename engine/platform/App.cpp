#include "engine/platform/App.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/GamepadMapping.h"
#include "engine/input/Input.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/SdlGamepads.h"
#include "engine/platform/SdlInputRouter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderBackend.h"

namespace dw {
namespace {

std::uint64_t nowNanoseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

/// The audio device as opened on its own thread: the device, or why there is none.
struct AudioOpening {
    std::unique_ptr<AudioBackend> device;
    std::string error;
};

struct App::Window {
    explicit Window(Runtime& runtime) : input(runtime) {}
    ~Window() {
        // The device's thread ends (and a device not handed over closes) before SDL goes.
        if (audio.valid()) audio.get();
        gamepads.closeAll();  // while the controller subsystem is still up
        if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool cursorLocked = false;
    bool controllers = false;
    SdlInputRouter input;
    // Every controller plugged in, read into the one mapping that feeds Input's gamepad source.
    SdlGamepads gamepads;
    GamepadMapping gamepad;
    // Opening the audio device probes the sound servers and takes about as long as making the
    // window, so it runs meanwhile, from after SDL's other subsystems are up (their counts are
    // not shared with another thread) until a frame finds it open and takes it; the voices
    // started before then go on from their start on the device.
    std::future<AudioOpening> audio;
};

App::App(AppConfig config) : config_(std::move(config)) {}

App::~App() {
    close();
}

bool App::isOpen() const noexcept {
    return runtime_ != nullptr;
}

std::string App::noDisplayMessage(const std::string& detail) {
    std::string line = "No display to open a window on";
    if (!detail.empty()) line += " (" + detail + ")";
    return line + ": run with --headless, or under a virtual display with xvfb-run -a deepwake";
}

bool App::displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

int App::open(Runtime& runtime) {
    close();
    error_.clear();
    openedAt_ = nowNanoseconds();
    runtime.service<Screen>().setSize(config_.width, config_.height);

    if (config_.headless) {
        if (!config_.screenshotPath.empty()) {
            error_ =
                "A screenshot needs a window: run without --headless (under xvfb-run -a when there "
                "is no display)";
            return kNoDisplayExitCode;
        }
        runtime_ = &runtime;
        return 0;
    }

    if (!displayAvailable()) {
        error_ = noDisplayMessage();
        return kNoDisplayExitCode;
    }
    // X11 makes ES contexts through EGL, as phones do; set on every open, so a desktop window
    // after an ES one (tests) goes back to GLX. The environment variable still wins.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, config_.gles ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = noDisplayMessage(SDL_GetError());
        return kNoDisplayExitCode;
    }
    auto w = std::make_unique<Window>(runtime);
    // Controllers are welcome but not needed: plugged-in ones arrive as device-added events.
    w->controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (config_.audio) {
        w->audio = std::async(std::launch::async, [] {
            AudioOpening opening;
            opening.device = SdlAudioBackend::open(opening.error);
            return opening;
        });
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Desktop GL 3.3 core first, then GLES 3.0 (some embedded drivers); only GLES 3.0 when
    // asked for: the shaders are written for both.
    struct Attempt {
        int profile, major, minor;
    };
    const Attempt desktop{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3};
    const Attempt es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0};
    std::vector<Attempt> attempts{es};
    if (!config_.gles) attempts.insert(attempts.begin(), desktop);
    std::string glError;
    for (const Attempt& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        w->window = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, config_.width, config_.height, flags);
        if (!w->window) {
            error_ = noDisplayMessage(SDL_GetError());
            return kNoDisplayExitCode;
        }
        w->context = SDL_GL_CreateContext(w->window);
        if (w->context) break;
        glError = SDL_GetError();
        SDL_DestroyWindow(w->window);
        w->window = nullptr;
    }
    if (!w->context) {
        error_ = config_.gles ? "OpenGL ES 3.0 is not available: " + glError
                              : "Neither OpenGL 3.3 nor OpenGL ES 3.0 is available: " + glError;
        return 1;
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    SDL_GL_SetSwapInterval(config_.vsync ? 1 : 0);

    auto gl = std::make_unique<GlRenderBackend>();
    if (!gl->ok()) {
        error_ = "The renderer could not start: " + gl->error();
        return 1;
    }
    glVersion_ = gl->glVersion();
    Log::info("Rendering with {}", glVersion_);
    window_ = std::move(w);
    runtime_ = &runtime;
    runtime.service<Renderer>().setBackend(std::move(gl));
    syncDrawableSize(runtime);

    // Sounds play in real time: a voice whose clip is still being made starts when it is ready.
    runtime.service<AudioSystem>().setWaitForClips(false);

    inputHandler_ =
        runtime.addPhaseHandler(phase::kPlatformEvents, [this, &runtime] { pollEvents(runtime); });
    if (!config_.screenshotPath.empty()) {
        screenshotHandler_ = runtime.addPhaseHandler(phase::kScreenshot, [this, &runtime] {
            if (runtime.time().frameCount() == config_.screenshotFrame) takeScreenshot(runtime);
        });
    }
    // The GL and audio back ends go while their context and device still exist, whichever of
    // the runtime and the app ends first.
    quitHandler_ = runtime.addPhaseHandler(phase::kAppClose, [this] { close(); });
    return 0;
}

void App::takeAudioDevice(Runtime& runtime) {
    if (!window_ || !window_->audio.valid()) return;
    if (window_->audio.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    AudioOpening opening = window_->audio.get();
    if (opening.device)
        runtime.service<AudioSystem>().setBackend(std::move(opening.device));
    else
        Log::warning("Sound is off: {}", opening.error);
}

void App::close() {
    if (runtime_) {
        Runtime& runtime = *runtime_;
        runtime_ = nullptr;
        if (window_) {
            if (Renderer* renderer = runtime.findService<Renderer>()) renderer->setBackend(nullptr);
            if (AudioSystem* audio = runtime.findService<AudioSystem>()) audio->setBackend(nullptr);
        }
        inputHandler_.reset();
        screenshotHandler_.reset();
        quitHandler_.reset();
    }
    window_.reset();
}

int App::run(Runtime& runtime) {
    while (runFrame(runtime)) {
    }
    if (!config_.screenshotPath.empty() && !screenshotWritten_) {
        if (!screenshotFailed_) {
            Log::error("The screenshot of frame {} was not taken: the run ended after frame {}",
                       config_.screenshotFrame, frames_);
        }
        return 1;
    }
    return 0;
}

bool App::runFrame(Runtime& runtime) {
    const std::uint64_t now = nowNanoseconds();
    float dt = config_.headless ? kHeadlessFrameDt : 1.0f / 60.0f;  // the first frame has no past
    if (config_.frameDt) {
        dt = *config_.frameDt;
    } else if (!config_.headless && lastFrameAt_ != 0) {
        dt = static_cast<float>(static_cast<double>(now - lastFrameAt_) * 1e-9);
    }
    lastFrameAt_ = now;

    takeAudioDevice(runtime);
    runtime.step(dt);
    if (window_) SDL_GL_SwapWindow(window_->window);
    ++frames_;
    const std::uint64_t done = nowNanoseconds();
    if (frames_ == 1)
        firstFrameSeconds_ = static_cast<double>(done - openedAt_) * 1e-9;
    else
        frameTimes_.add(static_cast<double>(done - now) * 1e-6);
    if (runtime.quitRequested()) return false;
    return config_.maxFrames <= 0 || frames_ < config_.maxFrames;
}

void App::setPaused(Runtime& runtime, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // No key, button or finger stays held while away.
    if (paused && window_) window_->input.releaseAll();
    runtime.notifyApplicationPause(paused);
}

void App::syncDrawableSize(Runtime& runtime) {
    if (!window_) return;
    int w = 0, h = 0, points = 0, unused = 0;
    SDL_GL_GetDrawableSize(window_->window, &w, &h);
    SDL_GetWindowSize(window_->window, &points, &unused);
    Screen& screen = runtime.service<Screen>();
    screen.setSize(w, h);
    screen.setPixelScale(points > 0 ? static_cast<float>(w) / static_cast<float>(points) : 1.0f);
}

void App::pollEvents(Runtime& runtime) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                runtime.quit();
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    const bool full =
                        (SDL_GetWindowFlags(window_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                    SDL_SetWindowFullscreen(window_->window,
                                            full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                window_->input.handle(e);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        setPaused(runtime, true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        setPaused(runtime, false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        syncDrawableSize(runtime);
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        window_->input.mouseLeftWindow();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                window_->gamepads.open(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                window_->gamepads.close(e.cdevice.which);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setPaused(runtime, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setPaused(runtime, false);
                break;
            default:
                // Keys, mouse and fingers; the controllers' own events are not needed, their
                // state is read below.
                window_->input.handle(e);
                break;
        }
    }
    window_->input.finishEvents();

    // Away from the game (focus lost, background) the controllers rest: SDL stops updating them.
    if (paused_)
        window_->gamepad.reset();
    else
        window_->gamepads.read(window_->gamepad);
    Input& input = runtime.service<Input>();
    window_->gamepad.apply(input);
    if (input.cursorLocked() != window_->cursorLocked) {
        window_->cursorLocked = input.cursorLocked();
        SDL_SetRelativeMouseMode(window_->cursorLocked ? SDL_TRUE : SDL_FALSE);
    }
}

void App::takeScreenshot(Runtime& runtime) {
    FramePixels pixels;
    if (!runtime.service<Renderer>().backend().readPixels(pixels)) {
        screenshotFailed_ = true;
        Log::error("The screenshot of frame {} could not be read from the GPU",
                   config_.screenshotFrame);
        return;
    }
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(pixels.width);
    image.height = static_cast<std::uint32_t>(pixels.height);
    image.pixels = std::move(pixels.rgba);
    std::string err = ImageCodec::savePngFile(config_.screenshotPath, image);
    if (!err.empty()) {
        screenshotFailed_ = true;
        Log::error("The screenshot could not be written to {}: {}", config_.screenshotPath, err);
        return;
    }
    screenshotWritten_ = true;
    Log::info("Screenshot of frame {} written to {}", config_.screenshotFrame,
              config_.screenshotPath);
}

}  // namespace dw
