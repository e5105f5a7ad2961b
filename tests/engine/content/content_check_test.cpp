/*
 * Checks that broken content is reported with the exact file, the place inside it and the reason.
 * The first tests run the whole check over a folder and compare its printed report and return
 * value, 0 for no errors and 1 otherwise. The scene list tests install one faulty list at a time
 * into a runtime and look at the first error returned. The last test covers how the content folder
 * is chosen. Faulty content is written to temporary folders, so the shared test data stays as it
 * is.
 */
#include <sstream>

#include "ContentTestSupport.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentDir.h"

namespace dw::contenttest {
namespace {

// Adds nothing to its base; a type of its own gives these tests their suite name.
class ContentCheck : public ContentTest {};

TEST_F(ContentCheck, TestContentPasses) {
    ContentCheckResult result = library->checkAll();
    // Each error becomes a failure with its own text, so a broken data file is named and not
    // merely counted.
    for (const ContentError& e : result.errors) ADD_FAILURE() << e.text();
    EXPECT_EQ(result.scenes, 2);
    EXPECT_EQ(result.templates, 3);

    std::ostringstream out;
    EXPECT_EQ(runContentCheck(DW_CONTENT_TEST_DATA, out), 0);
    EXPECT_EQ(out.str(), "content check: 2 scenes, 3 templates, 0 errors\n");
}

TEST_F(ContentCheck, ListsEveryErrorOfEveryFileAndFails) {
    // Four files are at fault but five errors are expected: the bad speed in Enemy counts once for
    // the template itself and once for the scene that refers to it. The text file is not counted
    // as a template, and the unlisted scene is checked although the list leaves it out.
    TempFolder folder("content");
    folder.write("scenes/list.json", R"({"scenes": [{"position": 0, "name": "menu"}]})");
    folder.write("scenes/menu.json",
                 R"({"objects": [{"name": "Menu", "components": [{"type": "Status", "fields":
        {"health": "x", "deathBody": ["Enemy"]}}]}]})");
    folder.write("scenes/unlisted.json", R"({"objects": [{"name": "U", "layer": 99}]})");
    folder.write("templates/Enemy.json",
                 R"({"components": [{"type": "Mover", "fields": {"speed": "fast"}}]})");
    folder.write("templates/Cyclic.json", R"({"children": [{"template": "Cyclic"}]})");
    folder.write("templates/notes.txt", "not content");

    std::ostringstream out;
    EXPECT_EQ(runContentCheck(folder.path(), out), 1);
    // The generic form has forward slashes on every platform, as the expected messages do.
    const std::string root = folder.path().generic_string();
    // The order is part of the check: scenes come before templates, each by file name. In the menu
    // scene deathBody is reported before health, although the file has them the other way round.
    const std::string expected =
        // Fields are read in the order of their names.
        root +
        "/scenes/menu.json: /objects/0/components/0/fields/deathBody/0: template \"Enemy\" has "
        "errors (" +
        root + "/templates/Enemy.json: /components/0/fields/speed: expected a number)\n" + root +
        "/scenes/menu.json: /objects/0/components/0/fields/health: expected a whole number\n" +
        root + "/scenes/unlisted.json: /objects/0/layer: expected a layer number from 0 to 31\n" +
        root +
        "/templates/Cyclic.json: /children/0/template: template \"Cyclic\" contains itself (Cyclic "
        "-> Cyclic)\n" +
        root + "/templates/Enemy.json: /components/0/fields/speed: expected a number\n" +
        "content check: 2 scenes, 2 templates, 5 errors\n";
    EXPECT_EQ(out.str(), expected);
}

TEST_F(ContentCheck, MissingFolderFails) {
    std::ostringstream out;
    // With no folder there is nothing to count, so the report is this one line without a summary.
    EXPECT_EQ(runContentCheck("/nonexistent/deepwake-content", out), 1);
    EXPECT_EQ(out.str(), "/nonexistent/deepwake-content: no such content folder\n");
}

TEST_F(ContentCheck, SceneListMistakes) {
    struct Case {
        const char* what;
        const char* list;  // nullptr: no list file at all
        const char* path;
        const char* message;
    };
    // The path is a JSON pointer, and an empty one means the list as a whole. Positions must fill
    // 0 to n - 1: two entries allow 0 and 1, so a position of 2 is a gap, and a single entry
    // allows only 0.
    const Case cases[] = {
        {"no list", nullptr, "", "the file does not exist"},
        {"malformed", "{\"scenes\": [", "", "malformed JSON"},
        {"wrong shape", R"([{"position": 0, "name": "a"}])", "", "expected {\"scenes\": ["},
        {"unknown key", R"({"scenes": [], "scene": []})", "/scene", "unknown key \"scene\""},
        {"missing position", R"({"scenes": [{"name": "a"}]})", "/scenes/0/position",
         "expected a position from 0 to 0"},
        {"gap in positions",
         R"({"scenes": [{"position": 0, "name": "a"}, {"position": 2, "name": "b"}]})",
         "/scenes/1/position", "expected a position from 0 to 1"},
        {"position taken",
         R"({"scenes": [{"position": 0, "name": "a"}, {"position": 0, "name": "b"}]})",
         "/scenes/1/position", "position 0 is taken by scene \"a\""},
        {"listed twice",
         R"({"scenes": [{"position": 0, "name": "a"}, {"position": 1, "name": "a"}]})",
         "/scenes/1/name", "scene \"a\" is listed twice"},
        {"no such file", R"({"scenes": [{"position": 0, "name": "ghost"}]})", "/scenes/0/name",
         "no scene file "},
        {"name with folders", R"({"scenes": [{"position": 0, "name": "../templates/Shark"}]})",
         "/scenes/0/name", "expected a scene name (a plain file name, without folders)"},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to any failure below, as all cases share the same checks.
        SCOPED_TRACE(c.what);
        TempFolder folder("content");
        // Both scene files exist in every case, so the errors come from the list alone; "ghost" is
        // deliberately not among them.
        folder.write("scenes/a.json", R"({"objects": []})");
        folder.write("scenes/b.json", R"({"objects": []})");
        if (c.list) folder.write("scenes/list.json", c.list);
        auto content = ContentLibrary::open(folder.path());
        Runtime rt;
        // One scene is there beforehand. Some lists begin with a valid entry, so a size still at 1
        // afterwards shows that nothing was installed halfway.
        rt.scenes().add("kept", [](Runtime&) {});
        std::vector<ContentError> errors = content->installSceneList(rt);
        // Has to stop the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front().file, folder.path().generic_string() + "/scenes/list.json");
        EXPECT_EQ(errors.front().path, c.path);
        // Compared only up to the length of the expected text, since some messages go on with
        // details such as a file path.
        EXPECT_EQ(errors.front().message.substr(0, std::string(c.message).size()), c.message)
            << errors.front().message;
        EXPECT_EQ(rt.scenes().size(), 1) << "a broken list leaves the runtime's list alone";
    }
}

TEST(ContentDir, FlagThenEnvironmentThenSourceTree) {
    // A value inherited from the shell would otherwise decide the checks that expect none.
    unsetenv(kContentDirVariable);
    // The folder need not exist: a given flag is returned as it stands.
    EXPECT_EQ(findContentDir("/from/flag"), std::filesystem::path("/from/flag"));
    // With neither flag nor variable, the folder found must be a real one that holds scenes.
    EXPECT_TRUE(std::filesystem::exists(findContentDir() / "scenes")) << findContentDir();
    setenv(kContentDirVariable, "/from/environment", 1);
    EXPECT_EQ(findContentDir(), std::filesystem::path("/from/environment"));
    // The variable is still set here, so this shows that the flag wins over it.
    EXPECT_EQ(findContentDir("/from/flag"), std::filesystem::path("/from/flag"));
    // The environment belongs to the whole process, so the variable is removed again for later
    // tests.
    unsetenv(kContentDirVariable);
}

}  // namespace
}  // namespace dw::contenttest
