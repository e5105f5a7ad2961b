// deepwake: the game's executable. The same command line drives a window or a headless run,
// so whole-game tests and demos play the game exactly as a player would.

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <optional>
#include <string>

#include "app/automation/CommandLineNumbers.h"
#include "app/automation/InputScript.h"
#include "app/automation/Report.h"
#include "app/automation/SceneLoadGuard.h"
#include "engine/animation/AnimationClipReader.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentDir.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/ReportSections.h"
#include "engine/core/Runtime.h"
#include "engine/gui/GuiFonts.h"
#include "engine/gui/GuiPass.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/ads/AdStandIns.h"
#include "engine/platform/ads/Connectivity.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/settings/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTexts.h"
#include "examples/demo/DemoScene.h"
#include "game/common/EventManagerSingleton.h"
#include "game/menu/PromoFeedOverride.h"

namespace {

constexpr const char* kVersion = "0.1.0";
// More frames than any run needs (over half a year at 60 frames a second).
constexpr std::uint64_t kMaxFrames = 1'000'000'000;
// A frame time past a second is a mistake: the game caps a frame's scaled time at a third of one.
constexpr double kMaxFrameDt = 1.0;

struct Options {
    bool headless = false;
    std::string dataDir;
    std::string contentDir;
    std::int64_t frames = 0;  // 0: until the game quits
    float frameDt = 0.0f;     // 0: real time in a window, 1/60 headless
    std::uint64_t seed = 1;
    std::string scene = "0";
    std::string input;
    std::string report;
    std::string screenshot;
    std::int64_t screenshotFrame = 0;
    int windowWidth = 1280;  // window points
    int windowHeight = 720;
    bool checkContent = false;
    std::optional<std::string> promoFeed;  // replaces the main menu's promotion feed
    std::string adNetworks;                // empty: the shipped content/ads/networks.json
    bool offline = false;
    bool gles = DW_GLES_BY_DEFAULT;  // on in phone builds
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kQuickExit = false;  // the leak and thread checks need the full teardown
#else
constexpr bool kQuickExit = true;
#endif

/// Ends the process without destructors: the output streams are flushed first.
[[noreturn]] void exitNow(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

/// The numbers of the command line as given, read into Options once the line is parsed.
struct NumberTexts {
    std::string frames;
    std::string frameDt;
    std::string seed;
    std::string screenshotFrame;
    std::string windowSize;
};

bool readNumbers(const NumberTexts& texts, Options& opt, std::string& error) {
    std::uint64_t whole = 0;
    if (!texts.frames.empty()) {
        if (!dw::readWholeNumber("--frames", texts.frames, 0, kMaxFrames, whole, error))
            return false;
        opt.frames = static_cast<std::int64_t>(whole);
    }
    if (!texts.frameDt.empty()) {
        double seconds = 0.0;
        if (!dw::readSeconds("--frame-dt", texts.frameDt, 0.0, kMaxFrameDt, seconds, error))
            return false;
        opt.frameDt = static_cast<float>(seconds);
    }
    if (!texts.seed.empty()) {
        if (!dw::readWholeNumber("--seed", texts.seed, 0, UINT64_MAX, opt.seed, error))
            return false;
    }
    if (!texts.screenshotFrame.empty()) {
        if (!dw::readWholeNumber("--screenshot-frame", texts.screenshotFrame, 1, kMaxFrames, whole,
                                 error))
            return false;
        opt.screenshotFrame = static_cast<std::int64_t>(whole);
    }
    if (!texts.windowSize.empty()) {
        // WIDTHxHEIGHT, each side 160 to 7680 points.
        const std::string& size = texts.windowSize;
        const std::size_t x = size.find('x');
        std::uint64_t width = 0, height = 0;
        if (x == std::string::npos) {
            error = "--window-size: expected WIDTHxHEIGHT (640x360), got \"" + dw::printable(size) +
                    "\"";
            return false;
        }
        if (!dw::readWholeNumber("--window-size", std::string_view(size).substr(0, x), 160, 7680,
                                 width, error) ||
            !dw::readWholeNumber("--window-size", std::string_view(size).substr(x + 1), 160, 7680,
                                 height, error))
            return false;
        opt.windowWidth = static_cast<int>(width);
        opt.windowHeight = static_cast<int>(height);
    }
    return true;
}

/// The scene named on the command line: a position in the scene list or a name; -1 (with
/// `error`) if there is none.
int resolveScene(dw::Runtime& rt, const std::string& scene, std::string& error) {
    if (!scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos) {
        int index = -1;
        return dw::readPosition("scene", scene, rt.scenes().size(), index, error) ? index : -1;
    }
    int index = rt.scenes().indexOf(scene);
    if (index < 0) error = "no scene \"" + dw::printable(scene) + "\" in the scene list";
    return index;
}

/// The content folder the game reads, or an error that says why there is none to play.
std::optional<std::filesystem::path> contentFolder(const Options& opt, std::string& error) {
    std::filesystem::path dir = dw::findContentDir(opt.contentDir);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "no content folder " + dir.string() +
                (opt.contentDir.empty() ? " (give one with --content-dir)" : "");
        return std::nullopt;
    }
    if (!opt.checkContent && !std::filesystem::is_regular_file(dir / "scenes" / "list.json", ec)) {
        error = "the content folder " + dir.string() + " has no scene list (scenes/list.json)";
        return std::nullopt;
    }
    return dir;
}

void addSettingsSection() {
    dw::ReportSections::add("settings", [](dw::Runtime& rt) {
        nlohmann::json out = nlohmann::json::object();
        for (const dw::Settings::Entry& e : rt.service<dw::Settings>().all()) {
            if (const int* i = std::get_if<int>(&e.value))
                out[e.key] = *i;
            else
                out[e.key] = std::get<std::string>(e.value);
        }
        return out;
    });
}

void addTextsSection() {
    dw::ReportSections::add("texts", [](dw::Runtime& rt) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [path, text] : dw::activeUiTexts(rt)) out[path] = text;
        return out;
    });
}

/// Every scene load that failed while the game ran, with its error.
void addSceneLoadErrorsSection(const dw::SceneLoadGuard& guard) {
    dw::ReportSections::add("scene_load_errors", [&guard](dw::Runtime&) {
        nlohmann::json out = nlohmann::json::array();
        for (const std::string& error : guard.errors()) out.push_back(error);
        return out;
    });
}

/// What the last frame drew and how long the frames took: the figures the speed targets are
/// read from. In a window the GL back end counts everything drawn (the UI's draws too); headless,
/// the null back end counts the scene's batches and the frames are the game's work alone.
void addRenderSection(const dw::App& app) {
    // Milliseconds to the histogram's step of 0.1 ms, without the float's tail.
    auto ms = [](double v) { return std::round(v * 10.0) / 10.0; };
    dw::ReportSections::add("render", [&app, ms](dw::Runtime& rt) {
        dw::Renderer& renderer = rt.service<dw::Renderer>();
        const dw::RenderStats& stats = renderer.stats();
        const dw::FrameTimes& times = app.frameTimes();
        const dw::Screen& screen = rt.service<dw::Screen>();
        return nlohmann::json{{"window", !app.headless()},
                              {"backend", std::string(renderer.backend().name())},
                              {"width", screen.width()},
                              {"height", screen.height()},
                              {"passes", stats.passes},
                              {"draw_calls", stats.drawCalls},
                              {"instances", stats.instances},
                              {"triangles", stats.triangles},
                              {"frames_timed", times.count()},
                              {"frame_time_median_ms", ms(times.median())},
                              {"frame_time_p99_ms", ms(times.percentile(0.99))},
                              {"frame_time_longest_ms", ms(times.longest())}};
    });
}

/// A script's finger at a place of the 1280 x 720 reference screen, on the screen drawn now.
dw::Vec2 scriptFingerPixels(dw::Runtime& rt, dw::Vec2 reference) {
    const dw::Screen& screen = rt.service<dw::Screen>();
    return {reference.x * static_cast<float>(screen.width()) / dw::ScriptEvent::kReferenceWidth,
            reference.y * static_cast<float>(screen.height()) / dw::ScriptEvent::kReferenceHeight};
}

/// Clicks, pointers and fingers of the input script go through the UI's event system, as the
/// platform's touches do.
void scriptedPointer(dw::Runtime& rt, const dw::ScriptEvent& e) {
    dw::EventSystem& events = rt.service<dw::EventSystem>();
    const std::int64_t finger = dw::scriptFingerId(e.finger);
    dw::UiActionResult result;
    const char* what = "click";
    switch (e.kind) {
        case dw::ScriptEvent::Kind::FingerDown:
            events.fingerDown(finger, scriptFingerPixels(rt, e.position));
            return;
        case dw::ScriptEvent::Kind::FingerMove:
            events.fingerMove(finger, scriptFingerPixels(rt, e.position));
            return;
        case dw::ScriptEvent::Kind::FingerUp:
            events.fingerUp(finger, scriptFingerPixels(rt, e.position));
            return;
        case dw::ScriptEvent::Kind::PointerDown:
            what = "pointer_down";
            result = events.pointerDownObject(e.name);
            break;
        case dw::ScriptEvent::Kind::PointerUp:
            what = "pointer_up";
            result = events.pointerUpObject(e.name);
            break;
        default:
            result = events.clickObject(e.name);
            break;
    }
    if (!result)
        dw::Log::info("Input script: {} on \"{}\" did nothing: {}", what, dw::printable(e.name),
                      result.reason);
}

/// Resources kept as files in the content folder (clip files), found by name like the rest.
void addContentResources(const std::filesystem::path& contentDir) {
    if (std::filesystem::is_directory(contentDir / "clips"))
        dw::AnimationClipReader::addFolder(contentDir / "clips");
}

/// The game's scenes from the content folder's scene list.
bool installScenes(dw::Runtime& rt, const std::filesystem::path& contentDir) {
    addContentResources(contentDir);
    auto content = dw::ContentLibrary::open(contentDir);
    std::vector<dw::ContentError> errors = content->installSceneList(rt);
    for (const dw::ContentError& e : errors) std::cerr << "deepwake: " << e.text() << "\n";
    return errors.empty();
}

/// The stand-in ad networks' set-up: their profiles (the shipped file, or the one --ad-networks
/// names) and a headless run's determinism. 0, or the exit code once it has said what is wrong.
int readAdNetworks(const Options& opt, const std::filesystem::path& contentDir,
                   dw::AdStandInConfig& config) {
    config.seed = opt.seed;
    config.flushCallbacks = opt.headless;
    std::filesystem::path file = opt.adNetworks.empty() ? contentDir / "ads" / "networks.json"
                                                        : std::filesystem::path(opt.adNetworks);
    if (!opt.adNetworks.empty() || std::filesystem::exists(file)) {
        std::string error;
        std::optional<dw::AdNetworkProfiles> profiles = dw::AdNetworkProfiles::load(file, error);
        if (!profiles) {
            std::cerr << "deepwake: " << error << "\n";
            return opt.adNetworks.empty() ? 1 : 2;
        }
        config.profiles = std::move(*profiles);
    }
    return 0;
}

int run(const Options& opt, const std::filesystem::path& contentDir) {
    // The font atlas takes a while to rasterise and needs no window: it is built while the window
    // opens (the future's end waits for it, whichever way this returns).
    auto fonts = std::async(std::launch::async, [] { dw::GuiFonts::shared(); });
    dw::AppConfig config;
    config.headless = opt.headless;
    config.gles = opt.gles;
    if (opt.frameDt > 0.0f) config.frameDt = opt.frameDt;
    config.maxFrames = opt.frames;
    config.screenshotPath = opt.screenshot;
    config.screenshotFrame = opt.screenshotFrame > 0 ? opt.screenshotFrame : 1;
    config.width = opt.windowWidth;
    config.height = opt.windowHeight;
    dw::App app(config);

    dw::Runtime rt;
    rt.random().seed(opt.seed);
    if (opt.headless) {
        // A headless run (tests, automation) never starts a browser: the link goes to the log.
        dw::LinkOpener::setLauncher([](const std::vector<std::string>& argv) {
            dw::Log::info("Link opened: {}", argv.size() > 1 ? argv[1] : "");
            return true;
        });
    }

    std::filesystem::path data =
        opt.dataDir.empty() ? dw::DataFolder::defaultPath() : std::filesystem::path(opt.dataDir);
    auto& folder = rt.installService(std::make_unique<dw::DataFolder>(data));
    // Downloaded names must never replace the stored settings or their journal.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        folder.reserveName(std::string(dw::Settings::kFileName) + suffix);
    rt.installService(dw::Settings::openFile(rt, data / dw::Settings::kFileName));
    if (opt.promoFeed) rt.installService(std::make_unique<PromoFeedOverride>(*opt.promoFeed));
    rt.service<dw::Input>();
    addSettingsSection();
    addTextsSection();
    dw::AdStandInConfig adNetworks;
    if (int code = readAdNetworks(opt, contentDir, adNetworks)) return code;
    addRenderSection(app);

    if (int code = app.open(rt)) {
        std::cerr << app.error() << "\n";
        return code;
    }
    // The UI, the GUI pass and the ad networks' screen need the font atlas, which its thread has
    // built by now.
    rt.service<dw::EventSystem>();
    rt.service<dw::GuiPass>();
    rt.service<dw::AdStandIns>().configure(std::move(adNetworks));
    rt.service<dw::Connectivity>().setOffline(opt.offline);

    dw::PhaseHandle scriptPlayback;
    if (!opt.input.empty()) {
        std::string error;
        std::optional<dw::InputScript> script = dw::InputScript::load(opt.input, error);
        if (!script) {
            std::cerr << "deepwake: " << error << "\n";
            return 2;
        }
        scriptPlayback = script->install(rt, scriptedPointer);
    }

    if (!installScenes(rt, contentDir)) return 1;
    std::string sceneError;
    int first = resolveScene(rt, opt.scene, sceneError);
    if (first < 0) {
        std::cerr << "deepwake: --scene: " << sceneError << "\n";
        return 2;
    }
    if (!rt.loadSceneNow(first)) {
        std::cerr << "deepwake: scene \"" << opt.scene
                  << "\" could not be loaded: " << rt.lastSceneError() << "\n";
        return 1;
    }

    // A scene that fails to load from here on ends a headless run; a player goes back to the menu.
    dw::SceneLoadGuard sceneLoads(rt, opt.headless ? dw::SceneLoadGuard::Mode::EndTheRun
                                                   : dw::SceneLoadGuard::Mode::BackToTheMenu);
    addSceneLoadErrorsSection(sceneLoads);

    EventManagerSingleton::OnGameStarted.invoke();
    int status = app.run(rt);
    EventManagerSingleton::OnGameExited.invoke();
    if (opt.headless && sceneLoads.failed()) {
        std::cerr << "deepwake: a scene failed to load: " << sceneLoads.errors().front() << "\n";
        status = 1;
    }

    // Quit as the game's quit does: the stored settings are committed at the end of every frame.
    rt.service<dw::Settings>().commit();
    if (!opt.report.empty() && !dw::writeReport(rt, opt.report)) status = 1;
    // Everything the game keeps is on disk now. Taking the scene, the GL context and the window
    // apart one by one only costs time at exit (more than a frame's); the system frees the process
    // at once. Settings still waiting for a disk that refused them take the full way down, which
    // tries them once more, and so do the builds that check for leaks.
    if (kQuickExit && !rt.service<dw::Settings>().hasPendingChanges()) exitNow(status);
    rt.shutdown();
    app.close();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Deepwake: steer a sea creature through twelve missions."};
    Options opt;
    cli.set_version_flag("--version", std::string("deepwake ") + kVersion);
    cli.add_flag("--headless", opt.headless, "No window, no audio device, no GPU");
    cli.add_option("--data-dir", opt.dataDir, "Folder of the stored settings and cached files");
    cli.add_option("--content-dir", opt.contentDir, "Folder to read scenes and templates from");
    NumberTexts numbers;
    cli.add_option("--frames", numbers.frames, "Quit after this many frames");
    cli.add_option("--frame-dt", numbers.frameDt,
                   "Fixed frame time in seconds, at most 1 (default 1/60 headless)");
    cli.add_option("--seed", numbers.seed, "Seed of the random generator");
    cli.add_option("--scene", opt.scene, "First scene, by position or name");
    cli.add_option("--input", opt.input, "Scripted input (JSON)");
    cli.add_option("--report", opt.report, "Write a JSON report at exit");
    auto* shot = cli.add_option("--screenshot", opt.screenshot, "Write a frame as a PNG");
    cli.add_option("--screenshot-frame", numbers.screenshotFrame, "The frame of --screenshot")
        ->needs(shot);
    cli.add_option("--window-size", numbers.windowSize,
                   "Size of the window, WIDTHxHEIGHT (default 1280x720)");
    cli.add_option("--promo-feed", opt.promoFeed,
                   "Link of the promotion feed to use in place of the game's (empty: none)");
    cli.add_option("--ad-networks", opt.adNetworks,
                   "Ad network profiles (JSON) in place of content/ads/networks.json");
    cli.add_flag("--offline", opt.offline, "No network can be reached: every ad load fails");
    cli.add_flag("--gles", opt.gles, "Render with OpenGL ES 3.0, as phones do");
    cli.add_flag("--check-content", opt.checkContent,
                 "Load every scene and template and list every error");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }

    std::string error;
    if (!readNumbers(numbers, opt, error)) {
        std::cerr << "deepwake: " << error << "\n";
        return 2;
    }
    std::optional<std::filesystem::path> contentDir = contentFolder(opt, error);
    if (!contentDir) {
        std::cerr << "deepwake: " << error << "\n";
        return 2;
    }
    if (opt.checkContent) {
        addContentResources(*contentDir);
        return dw::runContentCheck(*contentDir, std::cout);
    }
    return run(opt, *contentDir);
}
