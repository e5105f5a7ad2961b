/*
 * Checks how resources get their kind names and how providers make them on demand. A provider is
 * asked by name and declines with null; what it makes is kept, so later requests share it. The
 * last test follows such a resource through a scene file into a component's field.
 */
#include "ContentTestSupport.h"
#include "engine/content/FileScene.h"

namespace dw::contenttest {
namespace {

struct Noise {
    std::string name;
};

// The first three kinds differ from or shorten the type's name, while Noise simply becomes its own
// name in lower case.
TEST(Resources, KindsComeFromTypeNamesUnlessNamed) {
    EXPECT_EQ(Resources::kindOf(typeid(Texture2D)), "texture");
    EXPECT_EQ(Resources::kindOf(typeid(AudioClip)), "sound");
    EXPECT_EQ(Resources::kindOf(typeid(Glyph)), "letter");
    EXPECT_EQ(Resources::kindOf(typeid(Noise)), "noise");
}

TEST(Resources, ProceduralResourcesAreMadeOnceOnFirstRequest) {
    // The provider's lambda captures nothing, so the counter has to be static.
    static int made = 0;
    Resources::addProvider<Noise>([](std::string_view name) -> std::shared_ptr<Noise> {
        if (!name.starts_with("noise-")) return nullptr;
        ++made;
        return std::make_shared<Noise>(Noise{std::string(name)});
    });
    auto a = Resources::get<Noise>("noise-sand");
    auto b = Resources::get<Noise>("noise-sand");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Resources::get<Noise>("grass"), nullptr);
    // The declined name, grass, must not be listed.
    std::vector<std::string> names = Resources::names<Noise>();
    EXPECT_EQ(names, (std::vector<std::string>{"noise-sand"}));
}

class ResourceFields : public ContentTest {};

TEST_F(ResourceFields, SceneFindsResourcesThatProvidersMake) {
    Resources::addProvider<Texture2D>([](std::string_view name) -> std::shared_ptr<Texture2D> {
        return name == "sand" ? std::make_shared<Texture2D>(Texture2D{"sand"}) : nullptr;
    });
    auto scene = library->sceneFromText("sand", R"({"objects": [{"name": "Floor", "components": [
        {"type": "Status", "fields": {"icon": "sand"}}]}]})");
    std::string error;
    ASSERT_TRUE(scene->prepare(error)) << error;
    // The scene is prepared first, then built between beginBuild and endBuild.
    runtime.beginBuild();
    ASSERT_TRUE(scene->build(runtime, error)) << error;
    runtime.endBuild();
    EXPECT_EQ(runtime.find("Floor")->getComponent<Status>()->icon->name, "sand");
}

}  // namespace
}  // namespace dw::contenttest
