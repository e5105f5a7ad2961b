// Loading scenes and instantiating templates from files.
//   content_bench --benchmark_filter=Scene     a 500-object, 1,500-component scene
//   content_bench --benchmark_filter=Template  a 20-object template
//   content_bench --benchmark_filter=Chain     checking a chain of 16 and of 3,000 templates

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FileScene.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw::contentbench {
namespace {

// Component types shaped like the game's: a dozen fields of every kind.
struct Clip {
    // The JSON's "clip": "bite" refers to the one Clip that Content registers under that key.
    std::string name;
};
enum class Aim { Normal, Raycast };
// A record nested in Stats. The generated JSON gives speed and duration but leaves enabled out, so
// reading a partial record is part of the load.
struct Dodge {
    float speed = 5.0f;
    float duration = 0.3f;
    bool enabled = true;
};

// Covers the plain values, an enum, a nested record and a list. The generated JSON sets every
// field except dead.
class Stats : public Component {
public:
    std::string characterName;
    int level = 1, atk = 0, def = 0, maxHealth = 100, health = 100;
    float mana = 100.0f;
    bool dead = false;
    Aim aim = Aim::Normal;
    Dodge dodge;
    std::vector<float> totalTime;
};
// Three kinds of reference, to a transform, an object and a component, all written as object paths
// in the JSON. The stats path names the Motor's own object, which carries a Stats as well.
class Motor : public Component {
public:
    Vec3 inputMoveDirection{0.0f};
    float maxForwardSpeed = 6.0f, gravity = 10.0f;
    bool canControl = true;
    Ref<Transform> target;
    Ref<SceneObject> mainModel;
    Ref<Stats> stats;
};
// Refers to things outside the scene: a shared resource and a template. The template "Part" holds
// a bare Voice that names no further template, so following spawn ends there.
class Voice : public Component {
public:
    std::shared_ptr<Clip> clip;
    float volume = 1.0f;
    bool loop = false;
    TemplateRef spawn;
};

// The strings in these bindings are the names the JSON uses. Renaming one means changing
// objectJson too.
DW_ENUM(Aim, {{"Normal", Aim::Normal}, {"Raycast", Aim::Raycast}});
DW_RECORD(Dodge) {
    r.field("speed", &Dodge::speed)
        .field("duration", &Dodge::duration)
        .field("enabled", &Dodge::enabled);
}
DW_COMPONENT(Stats) {
    c.field("characterName", &Stats::characterName)
        .field("level", &Stats::level)
        .field("atk", &Stats::atk)
        .field("def", &Stats::def)
        .field("maxHealth", &Stats::maxHealth)
        .field("health", &Stats::health)
        .field("mana", &Stats::mana)
        .field("dead", &Stats::dead)
        .field("aim", &Stats::aim)
        .field("dodge", &Stats::dodge)
        .field("totalTime", &Stats::totalTime);
}
DW_COMPONENT(Motor) {
    c.field("inputMoveDirection", &Motor::inputMoveDirection)
        .field("maxForwardSpeed", &Motor::maxForwardSpeed)
        .field("gravity", &Motor::gravity)
        .field("canControl", &Motor::canControl)
        .field("target", &Motor::target)
        .field("mainModel", &Motor::mainModel)
        .field("stats", &Motor::stats);
}
DW_COMPONENT(Voice) {
    c.field("clip", &Voice::clip)
        .field("volume", &Voice::volume)
        .field("loop", &Voice::loop)
        .field("spawn", &Voice::spawn);
}

// Three components per object; references to the object's parent and to itself.
std::string objectJson(const std::string& name, const std::string& parentPath,
                       const std::string& ownPath, const std::string& children) {
    // Names, paths and children are pasted in unescaped, so names and paths must need no JSON
    // escaping, and children must be objects already joined by commas, or empty for a leaf. The
    // name also serves as the characterName.
    return R"({"name": ")" + name + R"(", "tag": "Enemy", "layer": 9,
 "transform": {"position": [1, 2, 3], "rotation": [0, 45, 0], "scale": [1, 1, 1]},
 "components": [
  {"type": "Stats", "fields": {"characterName": ")" +
           name + R"(", "level": 3, "atk": 12, "def": 4, "maxHealth": 250,
   "health": 250, "mana": 40.5, "aim": "Raycast", "dodge": {"speed": 8, "duration": 0.25}, "totalTime": [60, 90, 120]}},
  {"type": "Motor", "fields": {"inputMoveDirection": [0, 0, 1], "maxForwardSpeed": 8, "target": ")" +
           parentPath + R"(", "mainModel": ")" + ownPath + R"(", "stats": ")" + ownPath + R"("}},
  {"type": "Voice", "fields": {"clip": "bite", "volume": 0.5, "spawn": "Part"}}
 ],
 "children": [)" +
           children + "]}";
}

// 50 roots of 9 children each: 500 objects, 1,500 components.
std::string bigScene() {
    // Scene paths are absolute, such as "/Group3/Member5". A root has no parent, so it gives its
    // own path as the parent's. The counts here must agree with the counters in
    // BM_SceneFirstLoadFromFile.
    std::string roots;
    for (int r = 0; r < 50; ++r) {
        std::string root = "Group" + std::to_string(r);
        std::string children;
        for (int c = 0; c < 9; ++c) {
            std::string child = "Member" + std::to_string(c);
            children +=
                (c ? ",\n" : "") + objectJson(child, "/" + root, "/" + root + "/" + child, "");
        }
        roots += (r ? ",\n" : "") + objectJson(root, "/" + root, "/" + root, children);
    }
    return "{\"objects\": [\n" + roots + "\n]}\n";
}

// A root with four limbs of four parts each, plus three more: 20 objects.
std::string twentyObjectTemplate() {
    // One root, four limbs with three parts below each (16 objects) and three extras make 20.
    // Paths are relative to the template's root, as in "Limb2/Part1", and "/" stands for the root
    // itself.
    std::string limbs;
    for (int l = 0; l < 4; ++l) {
        std::string limb = "Limb" + std::to_string(l);
        std::string parts;
        for (int p = 0; p < 3; ++p) {
            std::string part = "Part" + std::to_string(p);
            parts += (p ? "," : "") + objectJson(part, limb, limb + "/" + part, "");
        }
        limbs += (l ? "," : "") + objectJson(limb, "/", limb, parts);
    }
    // The limbs are already in the string, so each extra starts with a comma.
    for (int e = 0; e < 3; ++e)
        limbs +=
            "," + objectJson("Extra" + std::to_string(e), "/", "Extra" + std::to_string(e), "");
    std::string root = objectJson("Beast", "/", "/", limbs);
    return root;
}

// Owns the files the benchmarks load: a fresh temporary folder is filled once and removed with the
// object.
class Content {
public:
    Content() {
        Log::setEcho(false);
        // Registered before any load, because every Voice in the generated files asks for this
        // clip.
        Resources::add("bite", std::make_shared<Clip>(Clip{"bite"}));
        // mkdtemp overwrites the X's in place, so the pattern has to be a named, writable string;
        // the path then takes its own copy of the result.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "deepwake-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "templates");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before a library opens the folder.
        std::ofstream(dir_ / "scenes/big.json") << bigScene();
        std::ofstream(dir_ / "templates/Beast.json") << twentyObjectTemplate();
        std::ofstream(dir_ / "templates/Part.json") << R"({"components": [{"type": "Voice"}]})";
    }
    ~Content() {
        std::error_code ec;
        // The error_code form does not throw on a file system error, which a destructor must not
        // let out.
        std::filesystem::remove_all(dir_, ec);
    }
    [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// Built on first use and shared by all benchmarks, so the files are written once per process. Each
// benchmark first calls it outside the timed part.
Content& content() {
    static Content c;
    return c;
}

// Read, parse, check and build, as the first load of a scene does.
void BM_SceneFirstLoadFromFile(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<Runtime>();
        // A new library for every iteration: a kept one would already hold the parsed scene, and
        // this would measure a reload.
        auto library = ContentLibrary::open(content().dir());
        runtime->scenes().add(library->sceneFile("big"));
        state.ResumeTiming();
        if (!runtime->loadSceneNow(0)) state.SkipWithError(runtime->lastSceneError().c_str());
        state.PauseTiming();
        // Destroying the 500 objects happens with the clock stopped, so only loading counts.
        runtime.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = 500;
    state.counters["components"] = 1500;
}
BENCHMARK(BM_SceneFirstLoadFromFile)->Unit(benchmark::kMillisecond);

// Loading the same scene again (a retry of the mission): the kept description, the old
// objects destroyed and new ones built.
void BM_SceneReload(benchmark::State& state) {
    Runtime runtime;
    auto library = ContentLibrary::open(content().dir());
    runtime.scenes().add(library->sceneFile("big"));
    // The first load, which reads the file, is done before the loop. The runtime and the library
    // then live on, so that the timed loads find the description kept.
    runtime.loadSceneNow(0);
    for (auto _ : state) {
        // A frame between loads, as in play: the scene's components start.
        state.PauseTiming();
        runtime.step(0.0f);
        state.ResumeTiming();
        if (!runtime.loadSceneNow(0)) state.SkipWithError(runtime.lastSceneError().c_str());
    }
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond);

void BM_TemplateInstantiate20Objects(benchmark::State& state) {
    auto library = ContentLibrary::open(content().dir());
    TemplateRef beast = library->findTemplate("Beast");
    auto runtime = std::make_unique<Runtime>();
    // One instance is built before timing, which shows that the template works and keeps first-use
    // costs out of the loop.
    if (!runtime->instantiate(beast, Vec3{0.0f}, kIdentity))
        state.SkipWithError("the template did not build");
    int built = 0;
    for (auto _ : state) {
        SceneObject* root = runtime->instantiate(beast, Vec3{1.0f, 0.0f, 0.0f}, kIdentity);
        benchmark::DoNotOptimize(root);
        // Instances pile up in the runtime, so it is replaced, untimed, after 500 of them, or
        // 10,000 objects. Without this the cost could drift with the number of iterations. The
        // library and the template reference outlive each runtime.
        if (++built == 500) {
            state.PauseTiming();
            runtime = std::make_unique<Runtime>();
            built = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TemplateInstantiate20Objects)->Unit(benchmark::kMicrosecond);

// Checking a chain of templates, each holding an instance of the next: every file is read once,
// and the part of the chain past the nesting limit is refused without being built.
void BM_CheckAChainOfTemplates(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto library = ContentLibrary::open(content().dir());
        for (int i = 0; i < count; ++i) {
            // Link0 holds Link1 and so on; the last link, Link15 for a count of 16, is a single
            // object with a Voice and ends the chain. The texts are added from memory, so no disk
            // access is involved.
            library->addTemplateText("Link" + std::to_string(i),
                                     i + 1 == count ? R"({"components": [{"type": "Voice"}]})"
                                                    : R"({"children": [{"template": "Link)" +
                                                          std::to_string(i + 1) + R"("}]})");
        }
        auto scene = library->sceneFromText("chain", R"({"objects": [{"template": "Link0"}]})");
        state.ResumeTiming();
        std::string error;
        // Only this check is timed. Its result is not tested, since the chain of 3,000 is meant to
        // be refused.
        benchmark::DoNotOptimize(scene->prepare(error));
    }
    state.counters["templates"] = static_cast<double>(count);
}
BENCHMARK(BM_CheckAChainOfTemplates)->Arg(16)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dw::contentbench
