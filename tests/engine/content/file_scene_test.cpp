/*
 * Compares a scene built from files with the same scene written in C++, and checks when and how
 * the runtime loads scenes. buildSample and buildShark repeat the test data by hand, and
 * expectSameTree walks both results side by side, so a change to that data needs the same change
 * here. The later tests follow a scene's life: installSceneList registers it, loadSceneNow builds
 * it at once, loadScene waits for the end of the frame, and a file already read is not read again
 * by the same library.
 */
#include <cmath>

#include "ContentTestSupport.h"
#include "engine/content/FileScene.h"

namespace dw::contenttest {
namespace {

// The template "Shark" of the test data, written out in C++.
SceneObject& buildShark(Runtime& rt, ContentLibrary& library, Transform* parent) {
    // Creation order matters, because expectSameTree pairs children and components by index. The
    // child comes before the components since their fields refer to it. The references stay within
    // this copy, so each shark points to its own AttackPoint.
    SceneObject& root = rt.createObject("Shark", parent);
    root.setTag("Enemy");
    root.setLayer(8);
    SceneObject& point = rt.createObject("AttackPoint", &root.transform());
    point.transform().setLocalPosition({0, 0, 1.5f});
    auto& status = root.addComponent<Status>();
    status.health = 40;
    status.mode = Mode::Chase;
    status.deathBody = {library.findTemplate("SharkBody")};
    status.mainModel = root;
    status.dodge.anchor = point.transform();
    auto& mover = root.addComponent<Mover>();
    mover.target = point.transform();
    mover.status = status;
    point.addComponent<Spawner>().point = point.transform();
    return root;
}

// scenes/sample.json of the test data, written out in C++.
void buildSample(Runtime& rt, ContentLibrary& library) {
    // Canvas and Success are made first because Player's Mover refers to both. The order of the
    // roots must also match the file.
    SceneObject& canvas = rt.createObject("Canvas");
    canvas.setLayer(5);
    SceneObject& success = rt.createObject("Success", &canvas.transform());
    success.setActive(false);
    rt.createObject("Timer", &canvas.transform()).setTag("Clock");

    SceneObject& player = rt.createObject("Player");
    player.setTag("Player");
    player.setLayer(3);
    player.transform().setLocalPosition({1, 2, 3});
    player.transform().setLocalEulerAngles({0, 90, 0});
    player.transform().setLocalScale({2, 2, 2});
    // The components are added in the file's order, but filled in only after Model exists, since
    // several fields point to it.
    auto& status = player.addComponent<Status>();
    auto& mover = player.addComponent<Mover>();
    auto& counter = player.addComponent<Counter>();
    SceneObject& model = rt.createObject("Model", &player.transform());
    model.transform().setLocalPosition({0, -1, 0});
    status.characterName = "Whale";
    status.health = 250;
    status.mana = 12.5f;
    status.level = 7;
    status.mode = Mode::Patrol;
    status.dodge.speed = 9;
    status.dodge.anchor = model.transform();
    status.totalTime = {60, 90.5f, 120};
    status.slots = {1, 2, 0};
    status.mainModel = model;
    status.deathBody = {library.findTemplate("SharkBody"), nullptr};
    status.icon = Resources::get<Texture2D>("on");
    status.hurtVoice = Resources::get<AudioClip>("bite");
    status.glyph = Resources::get<Glyph>("A");
    mover.setEnabled(false);
    mover.direction = {0, 0, 1};
    mover.facing = eulerToQuat({10, 20, 30});
    mover.colour = {1, 0.5f, 0.25f, 1};
    mover.speed = 4;
    mover.target = success.transform();
    mover.status = status;
    mover.waypoints = {Ref<SceneObject>(canvas), Ref<SceneObject>(model), nullptr};
    mover.flags = {true, false, true};
    counter.step = 3;
    counter.label = "takes";

    // An instance with changes of its own on top of the template: a new name, layer 9 in place of
    // 8, a position, one more component after the template's two and one more child after
    // AttackPoint.
    SceneObject& shark1 = buildShark(rt, library, nullptr);
    shark1.setName("Shark1");
    shark1.setLayer(9);
    shark1.transform().setLocalPosition({10, 0, 0});
    shark1.addComponent<Counter>();
    rt.createObject("Fin", &shark1.transform());

    SceneObject& shark = buildShark(rt, library, nullptr);
    shark.transform().setLocalPosition({-10, 0, 0});
    shark.setActive(false);

    rt.createObject("Probe").addComponent<AwakeProbe>().status = status;
    auto& spawner = rt.createObject("Director").addComponent<Spawner>();
    spawner.prefab = library.findTemplate("Pack");
    spawner.point = shark1.transform().find("AttackPoint");
    spawner.count = 2;
}

void expectSameTree(const SceneObject& fromFile, const SceneObject& fromCode) {
    SCOPED_TRACE(fromCode.path());
    EXPECT_EQ(fromFile.name(), fromCode.name());
    EXPECT_EQ(fromFile.tag(), fromCode.tag());
    EXPECT_EQ(fromFile.layer(), fromCode.layer());
    EXPECT_EQ(fromFile.activeSelf(), fromCode.activeSelf());
    EXPECT_EQ(fromFile.activeInHierarchy(), fromCode.activeInHierarchy());
    const Transform& a = fromFile.transform();
    const Transform& b = fromCode.transform();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.localPosition()[i], b.localPosition()[i], 1e-5f);
        EXPECT_NEAR(a.localScale()[i], b.localScale()[i], 1e-5f);
    }
    // q and -q are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(a.localRotation(), b.localRotation())), 1.0f, 1e-5f);

    // Fatal, because the loop below indexes both lists. It ends just this call, so the caller
    // still compares the remaining siblings.
    ASSERT_EQ(fromFile.components().size(), fromCode.components().size());
    for (std::size_t i = 0; i < fromCode.components().size(); ++i) {
        const Component& x = *fromFile.components()[i];
        const Component& y = *fromCode.components()[i];
        EXPECT_EQ(x.typeName(), y.typeName());
        EXPECT_EQ(x.enabled(), y.enabled());
        // Fields are compared as text: references in the two runtimes point to different objects,
        // so their pointers could not match.
        EXPECT_EQ(dumpComponent(x), dumpComponent(y));
    }
    ASSERT_EQ(a.childCount(), b.childCount());
    for (int i = 0; i < b.childCount(); ++i)
        expectSameTree(a.child(i)->object(), b.child(i)->object());
}

class FileScenes : public ContentTest {};

TEST_F(FileScenes, SceneFromFileMatchesTheSameSceneBuiltInCode) {
    ASSERT_TRUE(library->installSceneList(runtime).empty());
    ASSERT_EQ(runtime.scenes().size(), 2);
    ASSERT_TRUE(runtime.loadSceneNow(0)) << runtime.lastSceneError();
    EXPECT_EQ(runtime.currentSceneName(), "sample");

    Runtime inCode;
    // The lambda is only registered here; it runs in loadSceneNow below, while the captured
    // library is still alive.
    inCode.scenes().add("sample", [&](Runtime& rt) { buildSample(rt, *library); });
    ASSERT_TRUE(inCode.loadSceneNow(0));

    std::vector<SceneObject*> fileRoots = runtime.rootObjects();
    std::vector<SceneObject*> codeRoots = inCode.rootObjects();
    ASSERT_EQ(fileRoots.size(), codeRoots.size());
    for (std::size_t i = 0; i < codeRoots.size(); ++i) expectSameTree(*fileRoots[i], *codeRoots[i]);
    // Neither load may log a line. front() is evaluated only when the check fails, so not on an
    // empty list.
    EXPECT_TRUE(Log::lines().empty()) << Log::lines().front().text;
}

TEST_F(FileScenes, ReferencesAreResolvedBeforeAnyHookRuns) {
    library->installSceneList(runtime);
    ASSERT_TRUE(runtime.loadSceneNow(0));
    auto* probe = runtime.find("Probe")->getComponent<AwakeProbe>();
    EXPECT_TRUE(probe->sawStatus);
    // 250 is what the file gives Player, so the probe saw a filled-in Status and not just a
    // reference to one.
    EXPECT_EQ(probe->sawHealth, 250);
}

TEST_F(FileScenes, LoadingByPositionOrNameReadsTheFileAtTheEndOfTheFrame) {
    library->installSceneList(runtime);
    ASSERT_TRUE(runtime.loadSceneNow(0));
    runtime.loadScene("second");
    EXPECT_NE(runtime.find("Player"), nullptr);  // not before the end of the frame
    runtime.step(0.02f);
    EXPECT_EQ(runtime.currentSceneName(), "second");
    EXPECT_EQ(runtime.find("Player"), nullptr);
    ASSERT_NE(runtime.find("SecondRoot"), nullptr);
    runtime.loadScene(0);
    runtime.step(0.02f);
    EXPECT_EQ(runtime.currentSceneIndex(), 0);
    EXPECT_NE(runtime.find("/Player/Model"), nullptr);
}

TEST_F(FileScenes, BrokenSceneLeavesTheCurrentSceneInPlace) {
    TempFolder folder("content");
    folder.write(
        "scenes/list.json",
        R"({"scenes": [{"position": 0, "name": "good"}, {"position": 1, "name": "bad"}]})");
    folder.write("scenes/good.json", R"({"objects": [{"name": "Keep"}]})");
    folder.write("scenes/bad.json",
                 R"({"objects": [{"name": "Half"}, {"name": "Broken", "components": [
        {"type": "Status", "fields": {"health": "lots"}}]}]})");
    auto content = ContentLibrary::open(folder.path());
    // Passes although bad.json is broken: installing the list does not report the errors of the
    // scenes it names.
    ASSERT_TRUE(content->installSceneList(runtime).empty());
    ASSERT_TRUE(runtime.loadSceneNow(0));

    runtime.loadScene("bad");
    runtime.step(0.02f);
    EXPECT_EQ(runtime.currentSceneName(), "good");
    EXPECT_NE(runtime.find("Keep"), nullptr);
    // Half is valid and comes before the mistake, so finding it would mean the scene had been
    // built in part.
    EXPECT_EQ(runtime.find("Half"), nullptr);
    EXPECT_NE(runtime.lastSceneError().find(
                  "/objects/1/components/0/fields/health: expected a whole number"),
              std::string::npos)
        << runtime.lastSceneError();
    EXPECT_TRUE(Log::contains("Scene \"bad\" was not loaded"));
    EXPECT_FALSE(runtime.loadSceneNow(1));
    EXPECT_NE(runtime.find("Keep"), nullptr);
}

TEST_F(FileScenes, ReloadingUsesTheDescriptionReadTheFirstTime) {
    TempFolder folder("content");
    folder.write("scenes/list.json", R"({"scenes": [{"position": 0, "name": "mission"}]})");
    folder.write("scenes/mission.json", R"({"objects": [{"name": "First"}]})");
    auto content = ContentLibrary::open(folder.path());
    content->installSceneList(runtime);
    ASSERT_TRUE(runtime.loadSceneNow(0));

    // The file changes on disk, but this library keeps the description from the first load, so the
    // retry builds First again.
    folder.write("scenes/mission.json", R"({"objects": [{"name": "Edited"}]})");
    ASSERT_TRUE(runtime.loadSceneNow(0));  // a retry of the mission
    EXPECT_NE(runtime.find("First"), nullptr);
    EXPECT_EQ(runtime.find("Edited"), nullptr);

    Runtime fresh;
    // A new library reads the edited file. Its handle is dropped at the end of this statement, so
    // the load below relies on what was installed in the runtime.
    ContentLibrary::open(folder.path())->installSceneList(fresh);
    ASSERT_TRUE(fresh.loadSceneNow(0));
    EXPECT_NE(fresh.find("Edited"), nullptr);
}

TEST_F(FileScenes, EveryLoadBuildsFreshObjectsWithFreshValues) {
    library->installSceneList(runtime);
    ASSERT_TRUE(runtime.loadSceneNow(0));
    auto* status = runtime.find("Player")->getComponent<Status>();
    // This touches the built object and not the description, so the next load starts at 250 again.
    status->health = 1;
    Ref<SceneObject> oldPlayer(runtime.find("Player"));
    ASSERT_TRUE(runtime.loadSceneNow(0));
    // A Ref turns false once its object is destroyed, which shows that the player was replaced and
    // not reset.
    EXPECT_FALSE(oldPlayer);
    EXPECT_EQ(runtime.find("Player")->getComponent<Status>()->health, 250);
}

TEST_F(FileScenes, ComponentWithItsOwnBaseFirstGetsItsFieldsAtTheRightPlace) {
    auto scene = library->sceneFromText("counter", R"({"objects": [{"name": "C", "components": [
        {"type": "Counter", "fields": {"step": 5, "label": "fish"}}]}]})");
    std::string error;
    // build is called without loadSceneNow, so the test brackets it with beginBuild and endBuild
    // itself.
    runtime.beginBuild();
    ASSERT_TRUE(scene->build(runtime, error)) << error;
    runtime.endBuild();
    auto* counter = runtime.find("C")->getComponent<Counter>();
    EXPECT_EQ(counter->step, 5);
    EXPECT_EQ(counter->label, "fish");
    // Not set by the file, so a value other than 0 could mean that a field was written at the
    // wrong place.
    EXPECT_EQ(counter->tallied, 0);
}

}  // namespace
}  // namespace dw::contenttest
