// App: headless runs, the missing-display outcome, key mapping, and (with a display, or under
// xvfb-run) a real window: a screenshot of the demo scene on desktop GL and on GLES, the pause on
// focus loss, fingers and the mouse on a button, a game controller plugged in and out.

#include "engine/platform/App.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/SdlKeyMap.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "examples/demo/DemoScene.h"
#include "tests/engine/ui/UiTestScene.h"

namespace dw {
namespace {

// Sets environment variables for one test and puts them back afterwards.
class EnvScope {
public:
    // Each call records the value first and then removes the variable. A variable that was not set
    // is recorded as nullopt, so the destructor can tell it from one set to an empty string.
    void unset(const char* name) {
        const char* v = std::getenv(name);
        // The value is copied into a std::string here because the pointer from getenv may no
        // longer be valid once unsetenv has changed the environment.
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        ::unsetenv(name);
    }
    // A variable that was absent needs no work, since unset() never adds one. Were a name unset
    // twice, its second entry would hold nullopt and the first would still bring the value back.
    ~EnvScope() {
        for (auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// With maxFrames 0 the run isn't cut off by a count: the quit test passes 0 and gets to frame 3
// before its own handler ends the run.
AppConfig headlessConfig(std::int64_t maxFrames) {
    AppConfig c;
    c.headless = true;
    c.maxFrames = maxFrames;
    return c;
}

// Without vsync the frames don't wait for the display, and the fixed 1/60 s step keeps game time
// the same however fast the machine draws. Audio stays off unless a test turns it on.
AppConfig windowConfig() {
    AppConfig c;
    c.vsync = false;
    c.audio = false;
    c.frameDt = 1.0f / 60.0f;
    return c;
}

// Fingers as 0..1 of the window, the mouse in window points (the same as pixels under xvfb).
SDL_Event fingerEvent(Uint32 type, Vec2 normalised) {
    SDL_Event e{};
    e.type = type;
    // The ids are the same in each event made here, so an up event belongs to the finger that an
    // earlier down event put on the window.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 4;
    e.tfinger.x = normalised.x;
    e.tfinger.y = normalised.y;
    return e;
}

SDL_Event mouseEvent(Uint32 type, Vec2 points) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    // The state has to agree with the type: a button-down event is marked pressed, any other type
    // passed in is marked released.
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(points.x);
    e.button.y = static_cast<Sint32>(points.y);
    return e;
}

// A finger on the button of the windowed UI cases: canvas {100, 100, 200, 100} on a
// 1280 x 720 window.
SDL_Event fingerOnButton(Uint32 type) {
    // The middle of the button is x = 100 + 200 / 2 = 200 and y = 100 + 100 / 2 = 150. Divided by
    // the window size that gives about 0.156 and 0.208.
    return fingerEvent(type, {200.0f / 1280.0f, 150.0f / 720.0f});
}

// Keeps the pause calls in the order they arrive, true for a pause and false for a resume, so that
// a test can compare the whole sequence and notice a repeated or missing call.
struct PauseListener : Component {
    std::vector<bool> heard;
    void onApplicationPause(bool paused) override { heard.push_back(paused); }
};

TEST(App, HeadlessRunsTheFramesWithTheFixedFrameTime) {
    Runtime runtime;
    App app(headlessConfig(5));
    ASSERT_EQ(app.open(runtime), 0) << app.error();
    EXPECT_EQ(app.run(runtime), 0);
    EXPECT_EQ(app.framesRun(), 5);
    EXPECT_EQ(runtime.time().frameCount(), 5);
    // The config sets no frameDt, so the step is the one a headless run uses by itself: 5 frames
    // of 1/60 s make about 0.083 s.
    EXPECT_NEAR(runtime.time().time(), 5.0f / 60.0f, 1e-5f);
    EXPECT_EQ(runtime.service<Renderer>().backend().name(), "null");
    EXPECT_EQ(runtime.service<Screen>().width(), 1280);
    // SDL_WasInit reports on the whole process, so a subsystem left open by an earlier test in the
    // same process would fail this check as well.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "a headless run opens nothing of SDL";
}

TEST(App, HeadlessStopsWhenTheGameQuits) {
    Runtime runtime;
    AppConfig config = headlessConfig(0);
    config.frameDt = 0.1f;
    App app(config);
    ASSERT_EQ(app.open(runtime), 0);
    // The handler runs in the EndOfFrame phase, so the frame that quits is still counted:
    // framesRun() is 3 and the time is 3 x 0.1 = 0.3 s.
    PhaseHandle quitAtFrame3 = runtime.addPhaseHandler({Phase::EndOfFrame, 0}, [&runtime] {
        if (runtime.time().frameCount() == 3) runtime.quit();
    });
    EXPECT_EQ(app.run(runtime), 0);
    EXPECT_EQ(app.framesRun(), 3);
    EXPECT_NEAR(runtime.time().unscaledTime(), 0.3f, 1e-5f);
}

TEST(App, WithoutADisplayItSaysHowToRunAndGivesExitCode2) {
    // Declared first and so destroyed last: the variables come back after the app and the runtime
    // are gone.
    EnvScope env;
    // SDL_VIDEODRIVER goes too, because it could name a driver that needs no display, and then
    // open() might succeed.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) env.unset(v);
    Runtime runtime;
    App app(AppConfig{});
    EXPECT_EQ(app.open(runtime), App::kNoDisplayExitCode);
    EXPECT_EQ(app.error().find('\n'), std::string::npos) << "one line";
    EXPECT_NE(app.error().find("No display"), std::string::npos);
    EXPECT_NE(app.error().find("--headless"), std::string::npos);
    EXPECT_NE(app.error().find("xvfb-run"), std::string::npos);
    EXPECT_FALSE(app.isOpen());
}

// A headless run draws with the null backend and has no frame to save. The combination is refused
// in open(), before any frame, with the exit code of a missing display and a message naming the
// option to drop.
TEST(App, AHeadlessScreenshotIsRefused) {
    Runtime runtime;
    AppConfig config = headlessConfig(0);
    config.screenshotPath = "/tmp/never.png";
    App app(config);
    EXPECT_EQ(app.open(runtime), App::kNoDisplayExitCode);
    EXPECT_NE(app.error().find("--headless"), std::string::npos);
}

TEST(SdlKeyMap, KeysUseTheGamesNumbering) {
    struct Case {
        SDL_Keycode sdl;
        int code;
    };
    // Letters, digits, space, return and escape keep their ASCII codes. The others have numbers of
    // their own: F1 is 282, so F12 is 282 + 11 = 293, and the right-hand modifiers come just
    // before the left-hand ones. Caps lock stands for a key without a mapping, which gives 0.
    const Case cases[] = {
        {SDLK_a, 97},       {SDLK_z, 122},     {SDLK_m, 109},     {SDLK_0, 48},
        {SDLK_9, 57},       {SDLK_SPACE, 32},  {SDLK_RETURN, 13}, {SDLK_ESCAPE, 27},
        {SDLK_UP, 273},     {SDLK_DOWN, 274},  {SDLK_RIGHT, 275}, {SDLK_LEFT, 276},
        {SDLK_F1, 282},     {SDLK_F2, 283},    {SDLK_F12, 293},   {SDLK_RSHIFT, 303},
        {SDLK_LSHIFT, 304}, {SDLK_RCTRL, 305}, {SDLK_LCTRL, 306}, {SDLK_RALT, 307},
        {SDLK_LALT, 308},   {SDLK_CAPSLOCK, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(SdlKeyMap::fromSdlKey(c.sdl)), c.code) << SDL_GetKeyName(c.sdl);
    EXPECT_EQ(SdlKeyMap::fromSdlMouseButton(SDL_BUTTON_LEFT), KeyCode::Mouse0);
    EXPECT_EQ(SdlKeyMap::fromSdlMouseButton(SDL_BUTTON_RIGHT), KeyCode::Mouse1);
    EXPECT_EQ(SdlKeyMap::fromSdlMouseButton(SDL_BUTTON_MIDDLE), KeyCode::Mouse2);

    // The result comes back through the second argument and the return value says whether there is
    // a mapping, so the argument is compared after a true return and ignored for the guide button.
    GamepadButton button{};
    ASSERT_TRUE(SdlKeyMap::fromSdlControllerButton(SDL_CONTROLLER_BUTTON_A, button));
    EXPECT_EQ(button, GamepadButton::South);
    ASSERT_TRUE(SdlKeyMap::fromSdlControllerButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, button));
    EXPECT_EQ(button, GamepadButton::DpadLeft);
    EXPECT_FALSE(SdlKeyMap::fromSdlControllerButton(SDL_CONTROLLER_BUTTON_GUIDE, button));
    GamepadAxis axis{};
    ASSERT_TRUE(SdlKeyMap::fromSdlControllerAxis(SDL_CONTROLLER_AXIS_RIGHTY, axis));
    EXPECT_EQ(axis, GamepadAxis::RightY);
}

// --- With a display -------------------------------------------------------------------------

class WindowedApp : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests below may assume that a
    // display was found. Opening the window can still fail, which they check for themselves.
    void SetUp() override {
        if (!App::displayAvailable())
            GTEST_SKIP() << "no display (the xvfb-run entry of this test runs it)";
        // Log::contains still finds lines with the echo off; the audio test depends on that.
        Log::setEcho(false);
    }
};

// Filled through a reference because shootDemoScene has to return void: the ASSERT and GTEST_SKIP
// macros leave a function with a plain return.
struct Shot {
    RgbaImage image;
    std::string glVersion;
};

// Frame 3 of the demo scene in a window on desktop GL or on GLES. Skips the calling test when
// no window opens; the caller checks IsSkipped() and HasFailure().
void shootDemoScene(bool gles, Shot& shot) {
    // The process id keeps test processes that run at the same time from writing to the same file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("deepwake_demo_" + std::to_string(::getpid()) + ".png");
    Runtime runtime;
    AppConfig config = windowConfig();
    config.gles = gles;
    config.screenshotPath = path.string();
    // The frame to save is also the last one, so run() ends by itself. A maxFrames below
    // screenshotFrame would stop before the picture is taken.
    config.screenshotFrame = 3;
    config.maxFrames = 3;
    App app(config);
    int opened = app.open(runtime);
    if (opened == App::kNoDisplayExitCode) GTEST_SKIP() << app.error();
    ASSERT_EQ(opened, 0) << app.error();
    shot.glVersion = app.glVersion();
    buildDemoScene(runtime);
    EXPECT_EQ(app.run(runtime), 0);
    EXPECT_TRUE(app.screenshotWritten());
    EXPECT_EQ(runtime.service<Renderer>().backend().name(), "gl");
    // A frame that was merely cleared would have no draw calls, so this shows that the scene
    // reached the renderer.
    EXPECT_GE(runtime.service<Renderer>().stats().drawCalls, 5);

    ImageDecodeResult png = ImageCodec::loadPngFile(path);
    // Removed before the assertion, which returns on failure and would otherwise leave the file
    // behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(png.ok()) << png.error;
    shot.image = std::move(png.image);
}

// Looks at one pixel in 97, about 9500 of the 921600. As 1280 is not a multiple of 97, the samples
// fall in different columns from row to row. Alpha is left out, so it can't add colours.
void expectWholeFrameNotOneColour(const RgbaImage& image) {
    EXPECT_EQ(image.width, 1280u);
    EXPECT_EQ(image.height, 720u);
    std::set<std::uint32_t> colours;
    const auto& px = image.pixels;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4 * 97)
        colours.insert(px[i] | (px[i + 1] << 8) | (px[i + 2] << 16));
    EXPECT_GT(colours.size(), 50u) << "the frame is (nearly) a single colour";
}

TEST_F(WindowedApp, AScreenshotOfTheDemoSceneIsTheWholeFrameAndNotOneColour) {
    Shot shot;
    shootDemoScene(false, shot);
    // A skip or a fatal failure inside the helper returns from the helper alone. Without this
    // check the test would go on with an empty image.
    if (IsSkipped() || HasFailure()) return;
    EXPECT_EQ(shot.glVersion.find("OpenGL ES"), std::string::npos) << shot.glVersion;
    expectWholeFrameNotOneColour(shot.image);
}

// The phones' render path: an ES 3 context (through EGL on X11) and the shaders' ES variant.
TEST_F(WindowedApp, OnOpenGlEsTheDemoSceneIsDrawnToo) {
    Shot shot;
    shootDemoScene(true, shot);
    if (IsSkipped() || HasFailure()) return;
    // rfind with position 0 can match at the start only, so this is a test for a prefix.
    EXPECT_EQ(shot.glVersion.rfind("OpenGL ES 3", 0), 0u) << shot.glVersion;
    expectWholeFrameNotOneColour(shot.image);
}

// The audio device opens on a thread of its own while the window and the first scene are made:
// a frame that finds it open takes it (or says in the log that there is none), a voice started
// before then goes on, and a window closed before any frame ends that thread first.
TEST_F(WindowedApp, TheAudioDeviceOpenedMeanwhileIsTakenByAFrame) {
    // The first pass runs frames until the outcome is known; the second closes the window before
    // any frame. Each has a runtime and an app of its own.
    for (bool runFrames : {true, false}) {
        Runtime runtime;
        AppConfig config = windowConfig();
        config.audio = true;
        App app(config);
        int opened = app.open(runtime);
        if (opened == App::kNoDisplayExitCode) GTEST_SKIP() << app.error();
        ASSERT_EQ(opened, 0) << app.error();
        AudioSystem& audio = runtime.service<AudioSystem>();
        // Started before any frame could take the device, so the isPlaying check at the end shows
        // that the change of backend keeps the voice.
        const VoiceId early =
            audio.play(std::make_shared<AudioClip>("hum", 1, 1000, std::vector<float>(1000, 0.1f)),
                       1.0f, 1.0f, true);
        if (!runFrames) {
            app.close();
            EXPECT_EQ(audio.backend().name(), "null");
            continue;
        }
        // Either outcome ends the wait, as a machine without a sound device must pass too.
        auto taken = [&audio] {
            return audio.backend().name() == "sdl" || Log::contains("Sound is off");
        };
        // Frames never wait for the device; the loop gives its thread all the time it needs.
        for (int frame = 0; frame < 2000 && !taken(); ++frame) {
            // Up to 2000 rounds with a sleep of at least 5 ms each give the device 10 seconds or
            // more before the test fails.
            ASSERT_TRUE(app.runFrame(runtime));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(taken()) << audio.backend().name();
        EXPECT_TRUE(audio.isPlaying(early));
        app.close();
        EXPECT_EQ(audio.backend().name(), "null");
    }
}

TEST_F(WindowedApp, LosingFocusPausesTheApplicationAndReleasesKeysAndFingers) {
    test::UiTestScene scene;
    Runtime& runtime = scene.runtime;
    Button& button = scene.button("Button", {100, 100, 200, 100});
    App app(windowConfig());
    int opened = app.open(runtime);
    if (opened == App::kNoDisplayExitCode) GTEST_SKIP() << app.error();
    ASSERT_EQ(opened, 0) << app.error();
    PauseListener& listener = runtime.createObject("listener").addComponent<PauseListener>();
    app.runFrame(runtime);
    SDL_Event finger = fingerOnButton(SDL_FINGERDOWN);
    SDL_PushEvent(&finger);

    // SDL_PushEvent copies the event into its queue, so the local may go out of scope before the
    // frame reads it.
    auto push = [](Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LSHIFT;
    SDL_PushEvent(&key);
    app.runFrame(runtime);
    // Key and finger must both be down at this point, or the releases checked below would prove
    // nothing.
    EXPECT_TRUE(runtime.service<Input>().getKey(KeyCode::LeftShift));
    EXPECT_TRUE(button.isPressed());

    listener.heard.clear();  // the window's own first focus events, if any
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    app.runFrame(runtime);
    // No up event was pushed for the finger or the key, so their release comes from the loss of
    // focus.
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(scene.events().fingerCount(), 0);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    app.runFrame(runtime);
    // Exactly one pause and one resume, in that order; the key must also stay released once the
    // focus is back.
    EXPECT_EQ(listener.heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(runtime.service<Input>().getKey(KeyCode::LeftShift));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A false return is how runFrame tells its caller to stop.
    EXPECT_FALSE(app.runFrame(runtime));
}

TEST_F(WindowedApp, AFingerAndTheMouseClickAButtonAndOnlyAClickBesideItFires) {
    test::UiTestScene scene;
    Runtime& runtime = scene.runtime;
    int clicks = 0;
    scene.button("Button", {100, 100, 200, 100}).onClick.addListener([&clicks] { ++clicks; });
    App app(windowConfig());
    int opened = app.open(runtime);
    if (opened == App::kNoDisplayExitCode) GTEST_SKIP() << app.error();
    ASSERT_EQ(opened, 0) << app.error();
    Input& input = runtime.service<Input>();
    app.runFrame(runtime);

    SDL_Event fingerDown = fingerOnButton(SDL_FINGERDOWN);
    SDL_Event fingerUp = fingerOnButton(SDL_FINGERUP);
    // Down and up are both queued before a single frame, so a tap shorter than a frame must still
    // count as a click.
    SDL_PushEvent(&fingerDown);
    SDL_PushEvent(&fingerUp);
    app.runFrame(runtime);
    EXPECT_EQ(clicks, 1);

    SDL_Event down = mouseEvent(SDL_MOUSEBUTTONDOWN, {200, 150});
    SDL_PushEvent(&down);
    app.runFrame(runtime);
    // The mouse button is down, but the press landed on the UI button and must not reach the game
    // as Fire1.
    EXPECT_FALSE(input.getButton("Fire1"));
    SDL_Event up = mouseEvent(SDL_MOUSEBUTTONUP, {200, 150});
    SDL_PushEvent(&up);
    app.runFrame(runtime);
    EXPECT_EQ(clicks, 2);

    // The button covers x 100 to 300 and y 100 to 200, so (600, 400) is beside it: this press is
    // Fire1 and leaves the click count at 2.
    down = mouseEvent(SDL_MOUSEBUTTONDOWN, {600, 400});
    SDL_PushEvent(&down);
    app.runFrame(runtime);
    EXPECT_TRUE(input.getButton("Fire1"));
    up = mouseEvent(SDL_MOUSEBUTTONUP, {600, 400});
    SDL_PushEvent(&up);
    app.runFrame(runtime);
    EXPECT_FALSE(input.getButton("Fire1"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(WindowedApp, AControllerPlaysFromPluggingInToUnplugging) {
    // Under a virtual display no window has the keyboard focus, which would hold the
    // controllers' updates back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Runtime runtime;
    App app(windowConfig());
    int opened = app.open(runtime);
    if (opened == App::kNoDisplayExitCode) GTEST_SKIP() << app.error();
    ASSERT_EQ(opened, 0) << app.error();
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game controller subsystem";
    Input& input = runtime.service<Input>();

    // A virtual pad with the full set of controller axes and buttons and no hats. The result is a
    // device index, negative on failure.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test needs a handle of its own to set the pad's state. What it sets becomes visible at
    // SDL's next joystick update, hence the frame before the checks.
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    app.runFrame(runtime);  // plugged in
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // SDL counts a stick pushed up as negative, so -32768 is fully up and has to arrive as exactly
    // +1 on the Vertical axis.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    app.runFrame(runtime);
    EXPECT_TRUE(input.getButton("Jump"));
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    app.runFrame(runtime);  // unplugged, with the button still down
    // Neither the button nor the stick was let go, so the input must drop the state of a pad that
    // has gone.
    EXPECT_FALSE(input.getButton("Jump"));
    EXPECT_EQ(input.getAxis("Vertical"), 0.0f);
    // Hints hold for the whole process, so this one is taken back for the tests that follow.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}

}  // namespace
}  // namespace dw
