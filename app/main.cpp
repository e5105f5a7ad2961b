// deepwake: the game's executable. The same command line drives a window or a headless run,
// so whole-game tests and demos play the game exactly as a player would.

#include "app/automation/InputScript.h"
#include "app/automation/Report.h"
#include "app/SampleScene.h"
#include "engine/core/Log.h"
#include "engine/core/ReportSections.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LinkOpener.h"
#include "engine/settings/Settings.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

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
            if (const int* i = std::get_if<int>(&e.value)) out[e.key] = *i;
            else out[e.key] = std::get<std::string>(e.value);
        }
        return out;
    });
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int run(const Options& opt) {
    dw::Runtime rt;
    rt.random().seed(opt.seed);
    if (opt.headless) {
        // A headless run (tests, automation) never starts a browser: the link goes to the log.
        dw::LinkOpener::setLauncher([](const std::vector<std::string>& argv) {
            dw::Log::info("Link opened: {}", argv.size() > 1 ? argv[1] : "");
            return true;
        });
    }

    std::filesystem::path data = opt.dataDir.empty() ? dw::DataFolder::defaultPath() : std::filesystem::path(opt.dataDir);
    rt.installService(std::make_unique<dw::DataFolder>(data));
    rt.installService(dw::Settings::openFile(rt, data / dw::Settings::kFileName));
    rt.service<dw::Input>();
    addSettingsSection();

    std::optional<dw::InputScript> script;
    if (!opt.input.empty()) {
        std::string error;
        script = dw::InputScript::load(opt.input, error);
        if (!script) {
            std::cerr << "deepwake: " << error << "\n";
            return 2;
        }
        script->install(rt, nullptr);
    }

    dw::addSampleScene(rt);
    int first = resolveScene(rt, opt.scene);
    if (first < 0) {
        std::cerr << "deepwake: no scene \"" << opt.scene << "\" in the scene list\n";
        return 2;
    }
    if (!rt.loadSceneNow(first)) {
        std::cerr << "deepwake: scene \"" << opt.scene << "\" could not be loaded: " << rt.lastSceneError() << "\n";
        return 1;
    }

    float dt = opt.frameDt > 0.0f ? opt.frameDt : 1.0f / 60.0f;
    while (!rt.quitRequested() && (opt.frames <= 0 || rt.time().frameCount() < opt.frames)) rt.step(dt);

    // Quit as the game's quit does: the stored settings are committed at the end of every frame.
    rt.service<dw::Settings>().commit();
    int status = 0;
    if (!opt.report.empty() && !dw::writeReport(rt, opt.report)) status = 1;
    rt.shutdown();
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
    cli.add_option("--frames", opt.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--frame-dt", opt.frameDt, "Fixed frame time in seconds (default 1/60 headless)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--seed", opt.seed, "Seed of the random generator");
    cli.add_option("--scene", opt.scene, "First scene, by position or name");
    cli.add_option("--input", opt.input, "Scripted input (JSON)");
    cli.add_option("--report", opt.report, "Write a JSON report at exit");
    auto* shot = cli.add_option("--screenshot", opt.screenshot, "Write a frame as a PNG");
    cli.add_option("--screenshot-frame", opt.screenshotFrame, "The frame of --screenshot")->needs(shot);
    cli.add_flag("--check-content", opt.checkContent, "Load every scene and template and list every error");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }

    if (opt.checkContent) {
        std::cout << "deepwake: no content to check yet\n";
        return 0;
    }
    if (!opt.headless && !hasDisplay()) {
        std::cerr << "deepwake: no display found; run with --headless, or under xvfb-run for a window\n";
        return 2;
    }
    return run(opt);
}
