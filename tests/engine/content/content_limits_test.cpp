// The limits of content files, on generated files: templates nested across files, objects built
// from one file, colliders on one object. Each is reported with the file and the JSON path where
// it is crossed, and a file past a limit is never built, not even to be checked.

#include "ContentTestSupport.h"
#include "engine/content/ContentLimits.h"

namespace dw::contenttest {
namespace {

class ContentLimitsTest : public ContentTest {
protected:
    std::string prepareError(const std::string& sceneText) {
        auto scene = library->sceneFromText("generated", sceneText);
        std::string error;
        EXPECT_FALSE(scene->prepare(error));
        return error;
    }
    std::string templateLabel(const std::string& name) {
        return library->label("templates/" + name + ".json");
    }
};

// A name such as "T12", built by appending: g++ 12 at -O3 reports a false -Wrestrict on
// "T" + std::to_string(i).
std::string numbered(char prefix, int i) {
    std::string name(1, prefix);
    name += std::to_string(i);
    return name;
}

std::string chainLink(int i, int last) {
    return i == last ? R"({"components": [{"type": "Counter"}]})"
                     : R"({"children": [{"template": "T)" + std::to_string(i + 1) + R"("}]})";
}

TEST_F(ContentLimitsTest, AChainOfThousandsOfTemplatesIsRefusedWhereItGetsTooDeep) {
    // 3,820 templates, each holding an instance of the next, overflowed the stack once.
    constexpr int kLast = 3819;
    for (int i = 0; i <= kLast; ++i)
        library->addTemplateText(numbered('T', i), chainLink(i, kLast));

    std::string error = prepareError(R"({"objects": [{"template": "T0"}]})");
    EXPECT_NE(error.find("/objects/0/template: template \"T0\" has errors"), std::string::npos)
        << error;
    // The deepest file past the limit says how deep, and along which templates.
    const int first = kLast - ContentLimits::kMaxTemplateNesting - 1;
    auto t =
        std::dynamic_pointer_cast<const FileTemplate>(library->findTemplate(numbered('T', first)));
    ASSERT_FALSE(t->description().usable());
    EXPECT_EQ(t->description().errors.front().text(),
              templateLabel(numbered('T', first)) +
                  ": /children/0/template: templates nested 17 deep here (T3803 -> T3804 -> "
                  "T3805 -> T3806 -> T3807 -> T3808 -> ...), more than the 16 allowed");
    // Below it the chain is short enough, and usable.
    auto usable = std::dynamic_pointer_cast<const FileTemplate>(
        library->findTemplate(numbered('T', first + 1)));
    EXPECT_TRUE(usable->description().usable()) << joinErrors(usable->description().errors);
}

TEST_F(ContentLimitsTest, TemplatesNestedToTheLimitAreBuilt) {
    const int last = ContentLimits::kMaxTemplateNesting - 1;
    for (int i = 0; i <= last; ++i) library->addTemplateText(numbered('T', i), chainLink(i, last));
    auto scene = library->sceneFromText("deep", R"({"objects": [{"template": "T0"}]})");
    std::string error;
    ASSERT_TRUE(scene->prepare(error)) << error;
    EXPECT_EQ(scene->description().templateNesting, ContentLimits::kMaxTemplateNesting);
    BuildScope scope(runtime);
    EXPECT_TRUE(scene->build(runtime, error)) << error;
}

// A template of ten children C0..C9, each an instance of template L<below> when below >= 0.
// Appended piece by piece, for the same false -Wrestrict.
std::string tenChildren(int below) {
    std::string text = R"({"children": [)";
    for (int i = 0; i < 10; ++i) {
        if (i) text += ',';
        text += R"({"name": ")";
        text += numbered('C', i);
        text += '"';
        if (below >= 0) {
            text += R"(, "template": ")";
            text += numbered('L', below);
            text += '"';
        }
        text += '}';
    }
    text += "]}";
    return text;
}

TEST_F(ContentLimitsTest, TemplatesThatMultiplyPastTheObjectLimitAreNeverBuilt) {
    // Each level holds ten of the one below: 11, 111, 1,111, ... objects, a million at level 6.
    for (int level = 0; level <= 6; ++level)
        library->addTemplateText(numbered('L', level), tenChildren(level - 1));
    auto fits = std::dynamic_pointer_cast<const FileTemplate>(library->findTemplate("L3"));
    EXPECT_TRUE(fits->description().usable());
    EXPECT_EQ(fits->description().objectCount, 11111u);

    auto tooMany = std::dynamic_pointer_cast<const FileTemplate>(library->findTemplate("L4"));
    ASSERT_FALSE(tooMany->description().usable());
    EXPECT_EQ(tooMany->description().errors.front().text(),
              templateLabel("L4") +
                  ": /children/1: more than 20000 objects are built from this file by here (the "
                  "most one scene or template may build)");
    std::string error = prepareError(R"({"objects": [{"template": "L6"}]})");
    EXPECT_NE(error.find("template \"L6\" has errors"), std::string::npos) << error;
    EXPECT_LT(runtime.objects().size(), 100u);  // nothing of the million was ever made
}

std::string bumpers(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + std::string(R"({"type": "Bumper"})");
    return "[" + list + "]";
}

TEST_F(ContentLimitsTest, AnObjectMayCarryOnlySoManyColliders) {
    const int limit = ContentLimits::kMaxCollidersPerObject;
    std::string error =
        prepareError(R"({"objects": [{"name": "Ok", "components": )" + bumpers(limit) +
                     R"(}, {"name": "Crowded", "components": )" + bumpers(limit + 1) + "}]}");
    EXPECT_NE(error.find("/objects/1/components: 65 colliders on one object, more than the 64 "
                         "allowed"),
              std::string::npos)
        << error;
    EXPECT_EQ(error.find("/objects/0/"), std::string::npos) << error;

    // An instance's colliders add to those of its template's root; other components do not count.
    library->addTemplateText("Hull", R"({"components": )" + bumpers(40) +
                                         R"(, "children": [{"name": "Deck", "components": )" +
                                         bumpers(40) + "}]}");
    error = prepareError(R"({"objects": [{"template": "Hull", "components": )" + bumpers(30) +
                         R"(}, {"template": "Hull", "components": [{"type": "Counter"}]}]})");
    EXPECT_NE(error.find("/objects/0/components: 70 colliders on one object"), std::string::npos)
        << error;
    EXPECT_EQ(error.find("/objects/1/"), std::string::npos) << error;
}

}  // namespace
}  // namespace dw::contenttest
