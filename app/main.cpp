// deepwake: the game's executable. The same command line drives a window or a headless run,
// so whole-game tests and demos play the game exactly as a player would.

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "app/automation/InputScript.h"
#include "app/automation/Report.h"
#include "engine/animation/AnimationClipReader.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentDir.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/ReportSections.h"
#include "engine/core/Runtime.h"
#include "engine/gui/GuiPass.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LinkOpener.h"
#include "engine/settings/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTexts.h"
#include "examples/demo/DemoScene.h"
#include "game/common/EventManagerSingleton.h"
#include "game/menu/PromoFeedOverride.h"

namespace {

constexpr const char* kVersion = "0.1.0";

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
    bool checkContent = false;
    std::optional<std::string> promoFeed;  // replaces the main menu's promotion feed
};

/// The scene named on the command line: a position in the scene list or a name; -1 if unknown.
int resolveScene(dw::Runtime& rt, const std::string& scene) {
    if (!scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos) {
        int index = std::stoi(scene);
        return rt.scenes().at(index) ? index : -1;
    }
    return rt.scenes().indexOf(scene);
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

/// Clicks and pointers of the input script go through the UI's event system, as a finger would.
void scriptedPointer(dw::Runtime& rt, dw::ScriptEvent::Kind kind, const std::string& object) {
    dw::EventSystem& events = rt.service<dw::EventSystem>();
    dw::UiActionResult result;
    const char* what = "click";
    switch (kind) {
        case dw::ScriptEvent::Kind::PointerDown:
            what = "pointer_down";
            result = events.pointerDownObject(object);
            break;
        case dw::ScriptEvent::Kind::PointerUp:
            what = "pointer_up";
            result = events.pointerUpObject(object);
            break;
        default:
            result = events.clickObject(object);
            break;
    }
    if (!result)
        dw::Log::info("Input script: {} on \"{}\" did nothing: {}", what, dw::printable(object),
                      result.reason);
}

/// The game's scenes from the content folder; the render demo when it lists none.
/// Resources kept as files in the content folder (clip files), found by name like the rest.
void addContentResources(const std::filesystem::path& contentDir) {
    if (std::filesystem::is_directory(contentDir / "clips"))
        dw::AnimationClipReader::addFolder(contentDir / "clips");
}

bool installScenes(dw::Runtime& rt, const std::filesystem::path& contentDir) {
    addContentResources(contentDir);
    if (!std::filesystem::exists(contentDir / "scenes" / "list.json")) {
        dw::addDemoScene(rt);
        return true;
    }
    auto content = dw::ContentLibrary::open(contentDir);
    std::vector<dw::ContentError> errors = content->installSceneList(rt);
    for (const dw::ContentError& e : errors) std::cerr << "deepwake: " << e.text() << "\n";
    if (errors.empty() && rt.scenes().size() == 0) dw::addDemoScene(rt);
    return errors.empty();
}

int run(const Options& opt) {
    dw::AppConfig config;
    config.headless = opt.headless;
    if (opt.frameDt > 0.0f) config.frameDt = opt.frameDt;
    config.maxFrames = opt.frames;
    config.screenshotPath = opt.screenshot;
    config.screenshotFrame = opt.screenshotFrame > 0 ? opt.screenshotFrame : 1;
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
    rt.service<dw::EventSystem>();
    rt.service<dw::GuiPass>();
    addSettingsSection();
    addTextsSection();

    if (int code = app.open(rt)) {
        std::cerr << app.error() << "\n";
        return code;
    }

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

    if (!installScenes(rt, dw::findContentDir(opt.contentDir))) return 1;
    int first = resolveScene(rt, opt.scene);
    if (first < 0) {
        std::cerr << "deepwake: no scene \"" << opt.scene << "\" in the scene list\n";
        return 2;
    }
    if (!rt.loadSceneNow(first)) {
        std::cerr << "deepwake: scene \"" << opt.scene
                  << "\" could not be loaded: " << rt.lastSceneError() << "\n";
        return 1;
    }

    EventManagerSingleton::OnGameStarted.invoke();
    int status = app.run(rt);
    EventManagerSingleton::OnGameExited.invoke();

    // Quit as the game's quit does: the stored settings are committed at the end of every frame.
    rt.service<dw::Settings>().commit();
    if (!opt.report.empty() && !dw::writeReport(rt, opt.report)) status = 1;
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
    cli.add_option("--frames", opt.frames, "Quit after this many frames")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--frame-dt", opt.frameDt, "Fixed frame time in seconds (default 1/60 headless)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--seed", opt.seed, "Seed of the random generator");
    cli.add_option("--scene", opt.scene, "First scene, by position or name");
    cli.add_option("--input", opt.input, "Scripted input (JSON)");
    cli.add_option("--report", opt.report, "Write a JSON report at exit");
    auto* shot = cli.add_option("--screenshot", opt.screenshot, "Write a frame as a PNG");
    cli.add_option("--screenshot-frame", opt.screenshotFrame, "The frame of --screenshot")
        ->needs(shot);
    cli.add_option("--promo-feed", opt.promoFeed,
                   "Link of the promotion feed to use in place of the game's (empty: none)");
    cli.add_flag("--check-content", opt.checkContent,
                 "Load every scene and template and list every error");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }

    if (opt.checkContent) {
        std::filesystem::path dir = dw::findContentDir(opt.contentDir);
        addContentResources(dir);
        return dw::runContentCheck(dir, std::cout);
    }
    return run(opt);
}
