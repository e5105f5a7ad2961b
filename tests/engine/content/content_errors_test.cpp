/*
 * Feeds broken scene and template text to a ContentLibrary and checks what is reported: the path,
 * the message, the file label and the order. A table of small mistakes runs through one loop that
 * looks at the first error of each text. Separate tests cover what that loop cannot see: the
 * complete line from prepare, several errors in one text, escaping inside paths and the cap on a
 * flood of errors. Most checks read the description, which is there even when the text is broken,
 * so nothing has to be built.
 */
#include "ContentTestSupport.h"
#include "engine/content/DescriptionBuilder.h"
#include "engine/content/FileScene.h"
#include "engine/content/FileTemplate.h"

namespace dw::contenttest {
namespace {

// One row of the table. The path is compared whole but the message only as a prefix, so a row may
// leave off a tail such as a hint or a list of choices.
struct ErrorCase {
    const char* what;
    std::string text;     // a scene file, or a template file when `isTemplate`
    std::string path;     // JSON path of the first error
    std::string message;  // the start of its message
    bool isTemplate = false;
};

// One object "O" with one component of `type` whose fields are `fields`, beside an object "A".
std::string sceneWith(const std::string& type, const std::string& fields) {
    // The component sits on the second object, so its errors start at /objects/1/components/0. "A"
    // is there to be referred to: "/A" resolves but carries no Status, while "/A/B" and "/Nowhere"
    // resolve to nothing. Both arguments are pasted in unescaped, so `fields` must be a complete
    // JSON object.
    return R"({"objects": [{"name": "A"}, {"name": "O", "components": [{"type": ")" + type +
           R"(", "fields": )" + fields + "}]}]}";
}
// The path of the fields object that sceneWith writes; it must change whenever the layout there
// does.
constexpr const char* kField = "/objects/1/components/0/fields";

std::vector<ErrorCase> errorCases() {
    // A std::string copy, because kField + "/helth" would add two char pointers and not compile.
    const std::string f = kField;
    // Just the first error is compared, so the expected mistake must be the first one found. An
    // empty path means the document as a whole. In the first row the stray brace is the 14th
    // character of {"objects": [} and gives column 14; in the second, 128 brackets are accepted
    // and the 129th is refused, although 300 are given. Whole numbers fail in two ways: 2.5 for
    // health has a fraction, while 256 for level is whole but does not fit.
    return {
        {"malformed JSON", R"({"objects": [})", "",
         "malformed JSON: parse error at line 1, column 14"},
        {"nesting too deep", std::string(300, '['), "",
         "line 1, column 129: nested deeper than 128 levels"},
        {"not a scene", "[]", "", "expected a scene"},
        {"unknown top key", R"({"objcts": []})", "/objcts",
         "unknown key \"objcts\" (did you mean \"objects\"?)"},
        {"objects not an array", R"({"objects": {}})", "/objects", "expected an array of objects"},
        {"object without a name", R"({"objects": [{}]})", "/objects/0", "expected \"name\""},
        {"name with a slash", R"({"objects": [{"name": "a/b"}]})", "/objects/0/name",
         "a name cannot contain \"/\""},
        {"layer out of range", R"({"objects": [{"name": "a", "layer": 32}]})", "/objects/0/layer",
         "expected a layer number from 0 to 31"},
        {"active not a bool", R"({"objects": [{"name": "a", "active": 1}]})", "/objects/0/active",
         "expected true or false"},
        {"short position", R"({"objects": [{"name": "a", "transform": {"position": [1, 2]}}]})",
         "/objects/0/transform/position", "expected an array of 3 numbers"},
        {"unknown transform key",
         R"({"objects": [{"name": "a", "transform": {"rotaton": [0, 0, 0]}}]})",
         "/objects/0/transform/rotaton", "unknown key \"rotaton\" (did you mean \"rotation\"?)"},
        {"unknown object key", R"({"objects": [{"name": "a", "compnents": []}]})",
         "/objects/0/compnents", "unknown key \"compnents\" (did you mean \"components\"?)"},
        {"unknown component type", sceneWith("Statsu", "{}"), "/objects/1/components/0/type",
         "unknown component type \"Statsu\" (did you mean \"Status\"?)"},
        {"unknown field", sceneWith("Status", R"({"helth": 1})"), f + "/helth",
         "unknown field \"helth\" of Status (did you mean \"health\"?)"},
        {"whole number expected", sceneWith("Status", R"({"health": "lots"})"), f + "/health",
         "expected a whole number"},
        {"fraction for a whole number", sceneWith("Status", R"({"health": 2.5})"), f + "/health",
         "expected a whole number"},
        {"number expected", sceneWith("Status", R"({"mana": true})"), f + "/mana",
         "expected a number"},
        {"number too large for a float", sceneWith("Status", R"({"mana": 1e39})"), f + "/mana",
         "number out of range"},
        {"number too large for the field", sceneWith("Status", R"({"level": 256})"), f + "/level",
         "number out of range"},
        {"huge whole number", sceneWith("Status", R"({"health": 1e300})"), f + "/health",
         "number out of range"},
        {"bool expected", sceneWith("Status", R"({"dead": "no"})"), f + "/dead",
         "expected true or false"},
        {"string expected", sceneWith("Status", R"({"characterName": 3})"), f + "/characterName",
         "expected a string"},
        {"unknown enumeration name", sceneWith("Status", R"({"mode": "Sleeping"})"), f + "/mode",
         "unknown value \"Sleeping\" (expected one of Idle, Patrol, Chase)"},
        {"unknown enumeration number", sceneWith("Status", R"({"mode": 3})"), f + "/mode",
         "no value numbered 3 (expected one of Idle, Patrol, Chase)"},
        {"unknown record field", sceneWith("Status", R"({"dodge": {"sped": 1}})"),
         f + "/dodge/sped", "unknown field \"sped\" of DodgeSetting"},
        {"record expected", sceneWith("Status", R"({"dodge": 1})"), f + "/dodge",
         "expected an object of DodgeSetting"},
        {"array element of the wrong type", sceneWith("Status", R"({"totalTime": [1, "a"]})"),
         f + "/totalTime/1", "expected a number"},
        {"array too long", sceneWith("Status", R"({"slots": [1, 2, 3, 4]})"), f + "/slots",
         "expected an array of at most 3 entries"},
        {"short colour", sceneWith("Mover", R"({"colour": [1]})"), f + "/colour",
         "expected an array of 3 to 4 numbers"},
        {"vector element not a number", sceneWith("Mover", R"({"direction": [0, null, 1]})"),
         f + "/direction/1", "expected a number"},
        {"missing object", sceneWith("Status", R"({"mainModel": "/Nowhere"})"), f + "/mainModel",
         "no object at \"/Nowhere\""},
        {"missing object in a record", sceneWith("Status", R"({"dodge": {"anchor": "/A/B"}})"),
         f + "/dodge/anchor", "no object at \"/A/B\""},
        {"malformed path", sceneWith("Mover", R"({"target": "/A//"})"), f + "/target",
         "no object at \"/A//\""},
        {"object without the component", sceneWith("Mover", R"({"status": "/A"})"), f + "/status",
         "object \"/A\" has no Status component"},
        {"path not a string", sceneWith("Mover", R"({"target": 4})"), f + "/target",
         "expected an object path"},
        {"missing template", sceneWith("Status", R"({"deathBody": ["Nothing"]})"),
         f + "/deathBody/0", "no template named \"Nothing\""},
        {"missing resource", sceneWith("Status", R"({"icon": "nope"})"), f + "/icon",
         "no texture named \"nope\""},
        {"resource of another kind",
         sceneWith("Status", R"({"hurtVoice": {"kind": "texture", "name": "on"}})"),
         f + "/hurtVoice/kind", "this field takes a sound, not a texture"},
        {"resource with an unknown key",
         sceneWith("Status", R"({"icon": {"name": "on", "size": 2}})"), f + "/icon/size",
         "unknown key"},
        {"resource named by a number", sceneWith("Status", R"({"icon": 7})"), f + "/icon",
         "expected a texture name"},
        {"custom reader that throws", sceneWith("Throwing", R"({"strict": "x"})"), f + "/strict",
         "could not be read: "},
        {"duplicate root", R"({"objects": [{"name": "A"}, {"name": "A"}]})", "/objects/1",
         "duplicate path \"/A\": sibling objects need distinct names"},
        {"duplicate child",
         R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}]})",
         "/objects/0/children/1", "duplicate path \"/A/B\""},
        {"child beside a template's own",
         R"({"objects": [{"template": "Shark", "children": [{"name": "AttackPoint"}]}]})",
         "/objects/0/children/0", "duplicate path \"/Shark/AttackPoint\""},
        {"missing template instance", R"({"objects": [{"template": "Ghost"}]})",
         "/objects/0/template", "no template named \"Ghost\""},
        {"template root as an instance", R"({"template": "Shark"})", "/template",
         "a template's root cannot be an instance of another template", true},
        {"template path outside the template",
         R"({"components": [{"type": "Mover", "fields": {"target": "/Shark"}}]})",
         "/components/0/fields/target", "no object at \"/Shark\"", true},
        {"duplicate path in a template", R"({"children": [{"name": "X"}, {"name": "X"}]})",
         "/children/1", "duplicate path \"/X\"", true},
        {"template not an object", R"("Shark")", "", "expected a template", true},
    };
}

class ContentErrors : public ContentTest {};

TEST_F(ContentErrors, EveryKindOfMistakeIsReportedWhereItIs) {
    for (const ErrorCase& c : errorCases()) {
        // One test runs the complete table, so this trace is what tells which row failed.
        SCOPED_TRACE(c.what);
        const FileDescription* d = nullptr;
        // Declared outside the branch because d points into the scene's description and is read
        // after the branch ends.
        std::shared_ptr<const FileScene> scene;
        if (c.isTemplate) {
            // Each template row reuses the name "Case", so the lookup below has to return the text
            // added last, not that of an earlier row.
            library->addTemplateText("Case", c.text);
            // The shared_ptr from the cast is gone at the end of this statement, so d stays valid
            // only as long as the library itself keeps the template.
            d = &std::dynamic_pointer_cast<const FileTemplate>(library->findTemplate("Case"))
                     ->description();
        } else {
            scene = library->sceneFromText("case", c.text);
            d = &scene->description();
        }
        // Fatal, since front() on an empty vector is undefined. It also ends the loop, so later
        // rows are not tried; the checks below let the loop go on.
        ASSERT_FALSE(d->errors.empty());
        EXPECT_EQ(d->errors.front().path, c.path);
        // Cuts the real message to the expected length first. For the custom reader the row gives
        // just "could not be read: ", and whatever follows is accepted.
        EXPECT_EQ(d->errors.front().message.substr(0, c.message.size()), c.message)
            << "whole message: " << d->errors.front().message;
        EXPECT_EQ(d->errors.front().file, d->label);
    }
}

TEST_F(ContentErrors, MessageNamesTheFileThePathAndWhatWasExpected) {
    auto content = ContentLibrary::open("content");
    // The name "mission" becomes content/scenes/mission.json in the label, though the text comes
    // from memory. Object "d" is the fourth and Status its second component, hence
    // /objects/3/components/1.
    auto scene = content->sceneFromText("mission",
                                        R"({"objects": [{"name": "a"}, {"name": "b"}, {"name": "c"},
        {"name": "d", "components": [{"type": "Counter"}, {"type": "Status", "fields": {"mana": "full"}}]}]})");
    std::string error;
    EXPECT_FALSE(scene->prepare(error));
    EXPECT_EQ(
        error,
        "content/scenes/mission.json: /objects/3/components/1/fields/mana: expected a number");
}

TEST_F(ContentErrors, EveryErrorOfAFileIsReportedNotJustTheFirst) {
    // Five mistakes: a layer below 0, an unknown type, two fields of one Status and a reference to
    // nothing. Reading has to go on after each, even past the component whose type is unknown.
    auto scene = library->sceneFromText("many", R"({"objects": [
        {"name": "a", "layer": -1, "components": [{"type": "Nope"}, {"type": "Status", "fields": {"health": "x", "mana": "y"}}]},
        {"name": "b", "components": [{"type": "Mover", "fields": {"target": "/missing"}}]}]})");
    const auto& errors = scene->description().errors;
    std::vector<std::string> paths;
    for (const ContentError& e : errors) paths.push_back(e.path);
    // The complete list is compared, so an extra follow-on error fails the test as much as a
    // missing one, and so does a change of order.
    EXPECT_EQ(paths, (std::vector<std::string>{"/objects/0/layer", "/objects/0/components/0/type",
                                               "/objects/0/components/1/fields/health",
                                               "/objects/0/components/1/fields/mana",
                                               "/objects/1/components/0/fields/target"}));
}

TEST_F(ContentErrors, KeysWithSlashesAreEscapedInPaths) {
    // Paths follow JSON Pointer, where "~" is written ~0 and "/" is written ~1, so a/b~c becomes
    // a~1b~0c. The tilde has to be replaced first, or the tilde of a fresh ~1 would be escaped
    // again. An unescaped slash would look like one more level of the path.
    auto scene = library->sceneFromText("odd", R"({"objects": [{"name": "a", "components": [
        {"type": "Status", "fields": {"a/b~c": 1}}]}]})");
    ASSERT_FALSE(scene->description().errors.empty());
    EXPECT_EQ(scene->description().errors.front().path, "/objects/0/components/0/fields/a~1b~0c");
}

TEST_F(ContentErrors, FloodOfErrorsIsCapped) {
    std::string objects;
    // Each object adds one error, a target that does not exist. The names o0 to o299 differ, so no
    // duplicate path adds to the count.
    for (int i = 0; i < 300; ++i)
        objects += (i ? ", " : "") + std::string(R"({"name": "o)") + std::to_string(i) +
                   R"(", "components": [{"type": "Mover", "fields": {"target": "/none"}}]})";
    auto scene = library->sceneFromText("flood", "{\"objects\": [" + objects + "]}");
    const auto& errors = scene->description().errors;
    // One entry past the cap is allowed for the closing summary line.
    EXPECT_LE(errors.size(), DescriptionBuilder::kMaxErrors + 1);
    // Of 300 errors, 100 are only counted, so 200 are kept in full; a change of kMaxErrors changes
    // this text too.
    EXPECT_EQ(errors.back().message, "... and 100 more errors");
}

}  // namespace
}  // namespace dw::contenttest
