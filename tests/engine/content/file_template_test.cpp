/*
 * Builds objects from templates described as JSON text and checks both the instances and the
 * refusals. Most tests follow one path: text or a code recipe goes into the library, a lookup by
 * name gives a template, and the runtime turns it into a tree of scene objects. A template with
 * errors can still be looked up, and its description then holds the messages, but instantiating it
 * gives null and leaves the runtime's object count as it was. Cycles between templates are caught
 * in two forms, nesting and prefab fields.
 */
#include "ContentTestSupport.h"
#include "engine/content/FileTemplate.h"

namespace dw::contenttest {
namespace {

class FileTemplates : public ContentTest {
protected:
    // A missing template is recorded as a failure without ending the test, since EXPECT_NE carries
    // on. The null check then keeps the runtime from being handed an empty template. Callers must
    // assert on the result before using it, because it is null for a missing template and for one
    // with errors.
    SceneObject* instantiate(const std::string& name, Vec3 at = Vec3{0.0f}) {
        TemplateRef t = library->findTemplate(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? runtime.instantiate(t, at, kIdentity) : nullptr;
    }
};

TEST_F(FileTemplates, InstanceIsBuiltAtTheGivenPlaceWithTheFileValues) {
    SceneObject* shark = instantiate("Shark", {4, 5, 6});
    ASSERT_NE(shark, nullptr);
    EXPECT_EQ(shark->name(), "Shark");
    EXPECT_EQ(shark->tag(), "Enemy");
    EXPECT_EQ(shark->layer(), 8);
    EXPECT_EQ(shark->transform().position(), Vec3(4, 5, 6));
    EXPECT_TRUE(shark->activeInHierarchy());
    Transform* point = shark->transform().find("AttackPoint");
    ASSERT_NE(point, nullptr);
    // The instance has no rotation, so the child's offset along z simply adds to the root's place:
    // 6 + 1.5 = 7.5.
    EXPECT_EQ(point->position(), Vec3(4, 5, 7.5f));
    auto* status = shark->getComponent<Status>();
    EXPECT_EQ(status->health, 40);
    EXPECT_EQ(status->mode, Mode::Chase);
    ASSERT_EQ(status->deathBody.size(), 1u);
    EXPECT_EQ(status->deathBody[0]->name(), "SharkBody");
}

TEST_F(FileTemplates, ReferencesResolveInsideEachInstance) {
    SceneObject* a = instantiate("Shark");
    SceneObject* b = instantiate("Shark");
    ASSERT_TRUE(a && b);
    // Two instances are alive at once, so a reference bound to the wrong copy shows up as a
    // pointer mismatch in one of the two passes.
    for (SceneObject* shark : {a, b}) {
        Transform* point = shark->transform().find("AttackPoint");
        EXPECT_EQ(shark->getComponent<Status>()->mainModel.get(), shark);  // "/" is the root
        EXPECT_EQ(shark->getComponent<Status>()->dodge.anchor.get(), point);
        EXPECT_EQ(shark->getComponent<Mover>()->target.get(), point);
        EXPECT_EQ(shark->getComponent<Mover>()->status.get(), shark->getComponent<Status>());
        // This spawner sits on the child, and its reference leads back to that child's own
        // transform.
        EXPECT_EQ(point->object().getComponent<Spawner>()->point.get(), point);
    }
}

TEST_F(FileTemplates, TemplatesInsideTemplatesKeepTheirOwnReferences) {
    SceneObject* pack = instantiate("Pack");
    ASSERT_NE(pack, nullptr);
    SceneObject* left = &pack->transform().find("Left")->object();
    SceneObject* right = &pack->transform().find("Right")->object();
    EXPECT_EQ(left->transform().localPosition(), Vec3(-2, 0, 0));
    // Left and Right each bring an AttackPoint, so the lookup starts from Left's transform to tell
    // them apart.
    EXPECT_EQ(left->getComponent<Mover>()->target.get(), left->transform().find("AttackPoint"));
    EXPECT_EQ(right->getComponent<Status>()->mainModel.get(), right);
    auto* mover = pack->getComponent<Mover>();
    // The outer template can also point into a nested instance: the pack's own mover targets the
    // AttackPoint below Left.
    EXPECT_EQ(mover->target.get(), left->transform().find("AttackPoint"));
    ASSERT_EQ(mover->waypoints.size(), 2u);
    EXPECT_EQ(mover->waypoints[1].get(), right);
}

TEST_F(FileTemplates, InstanceInASceneTakesTheOverridesOnTop) {
    // The scene below is loaded by its index, so the list that gives indices a meaning is
    // installed first.
    library->installSceneList(runtime);
    ASSERT_TRUE(runtime.loadSceneNow(0)) << runtime.lastSceneError();
    SceneObject* shark1 = runtime.find("Shark1");
    ASSERT_NE(shark1, nullptr);
    // The template itself says layer 8, as the first test shows, so 9 can only come from the
    // scene.
    EXPECT_EQ(shark1->layer(), 9);
    EXPECT_EQ(shark1->transform().localPosition(), Vec3(10, 0, 0));
    EXPECT_EQ(shark1->transform().childCount(),
              2);  // AttackPoint from the template, Fin from the scene
    EXPECT_NE(shark1->getComponent<Counter>(), nullptr);
    // The scene reaches into the instance by path.
    auto* spawner = runtime.find("Director")->getComponent<Spawner>();
    EXPECT_EQ(spawner->point.get(), shark1->transform().find("AttackPoint"));
    // The second instance is inactive, so the search has to include inactive objects. Its layer is
    // still 8, which shows that the override on Shark1 did not leak into the shared template.
    SceneObject* hidden = runtime.findIncludingInactive("Shark");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(hidden->layer(), 8);
}

TEST_F(FileTemplates, TemplateThatContainsItselfIsRefused) {
    library->addTemplateText("Loop", R"({"children": [{"template": "Loop"}]})");
    // Pong is used one level down, under Inner, so the check has to follow nested children and not
    // just the top ones.
    library->addTemplateText(
        "Ping", R"({"children": [{"name": "Inner", "children": [{"template": "Pong"}]}]})");
    library->addTemplateText("Pong", R"({"children": [{"template": "Ping"}]})");

    // The lookup returns a general template handle, and the errors are kept by the file-based
    // class, hence the cast. The handle is not null even though the template is unusable.
    auto loop = std::dynamic_pointer_cast<const FileTemplate>(library->findTemplate("Loop"));
    ASSERT_FALSE(loop->description().usable());
    EXPECT_EQ(loop->description().errors.front().text(),
              library->label("templates/Loop.json") +
                  ": /children/0/template: template \"Loop\" contains itself (Loop -> Loop)");

    // Ping is looked up before Pong, and the chain expected in Pong's message starts with Ping.
    // Keep this order when changing the test.
    auto ping = std::dynamic_pointer_cast<const FileTemplate>(library->findTemplate("Ping"));
    ASSERT_FALSE(ping->description().usable());
    auto pong = std::dynamic_pointer_cast<const FileTemplate>(library->findTemplate("Pong"));
    ASSERT_FALSE(pong->description().usable());
    EXPECT_EQ(pong->description().errors.front().message,
              "template \"Ping\" contains itself (Ping -> Pong -> Ping)");
    // Ping is marked at the place where it uses Pong, so an error in a nested template also makes
    // the outer one unusable.
    EXPECT_EQ(ping->description().errors.front().path, "/children/0/children/0/template");

    // The count is taken around the call so that a refused template cannot leave a half-built
    // object behind unnoticed.
    std::size_t before = runtime.objects().size();
    EXPECT_EQ(runtime.instantiate(loop, Vec3{0.0f}, kIdentity), nullptr);
    EXPECT_EQ(runtime.objects().size(), before);
    EXPECT_TRUE(Log::contains("Template \"Loop\" has errors"));
}

// These cycles run through a prefab field, not through nesting, so building a single copy would
// come to an end. They are refused all the same, with "would instantiate itself" in place of
// "contains itself".
TEST_F(FileTemplates, ATemplateThatWouldInstantiateItselfIsRefused) {
    // A creature whose blow is the creature would make copies without end once it struck.
    library->addTemplateText(
        "Bullet", R"({"components": [{"type": "Spawner", "fields": {"prefab": "Bullet"}}]})");
    // The same through another template's field, and through an instance's field.
    library->addTemplateText(
        "Hen", R"({"components": [{"type": "Spawner", "fields": {"prefab": "Egg"}}]})");
    library->addTemplateText(
        "Egg", R"({"components": [{"type": "Spawner", "fields": {"prefab": "Hen"}}]})");
    // The cycle mixes both kinds of link: Ship nests Cannon, and Cannon's field names Ship.
    library->addTemplateText("Ship", R"({"children": [{"template": "Cannon"}]})");
    library->addTemplateText(
        "Cannon", R"({"components": [{"type": "Spawner", "fields": {"prefab": "Ship"}}]})");

    auto bullet = std::dynamic_pointer_cast<const FileTemplate>(library->findTemplate("Bullet"));
    ASSERT_FALSE(bullet->description().usable());
    EXPECT_EQ(bullet->description().errors.front().text(),
              library->label("templates/Bullet.json") +
                  ": /components/0/fields/prefab: template \"Bullet\" would instantiate itself "
                  "(Bullet -> Bullet)");
    EXPECT_EQ(instantiate("Bullet"), nullptr);

    // As with Ping and Pong, the chain expected in the message starts with the template looked up
    // first, here Hen.
    auto hen = std::dynamic_pointer_cast<const FileTemplate>(library->findTemplate("Hen"));
    auto egg = std::dynamic_pointer_cast<const FileTemplate>(library->findTemplate("Egg"));
    EXPECT_FALSE(hen->description().usable());
    ASSERT_FALSE(egg->description().usable());
    EXPECT_EQ(egg->description().errors.front().message,
              "template \"Hen\" would instantiate itself (Hen -> Egg -> Hen)");

    auto ship = std::dynamic_pointer_cast<const FileTemplate>(library->findTemplate("Ship"));
    auto cannon = std::dynamic_pointer_cast<const FileTemplate>(library->findTemplate("Cannon"));
    EXPECT_FALSE(ship->description().usable());
    ASSERT_FALSE(cannon->description().usable());
    EXPECT_EQ(cannon->description().errors.front().message,
              "template \"Ship\" would instantiate itself (Ship -> Cannon -> Ship)");
}

// A chain that ends is no cycle: Shark names Bite, Bite names Blood, and Blood names nothing. This
// keeps the cycle check from refusing every template that reaches another through a field.
TEST_F(FileTemplates, ATemplateMayNameAnotherThatNamesAThird) {
    library->addTemplateText(
        "Shark", R"({"components": [{"type": "Spawner", "fields": {"prefab": "Bite"}}]})");
    library->addTemplateText(
        "Bite", R"({"components": [{"type": "Spawner", "fields": {"prefab": "Blood"}}]})");
    library->addTemplateText("Blood", R"({"components": [{"type": "Counter"}]})");
    SceneObject* shark = instantiate("Shark");
    ASSERT_NE(shark, nullptr);
    EXPECT_EQ(shark->getComponent<Spawner>()->prefab->name(), "Bite");
}

TEST_F(FileTemplates, BrokenTemplateBuildsNothingAndSaysWhy) {
    // The child Part is well formed and only the mana value has the wrong type. One bad field must
    // still stop the whole tree, Part included.
    library->addTemplateText("Broken", R"({"children": [{"name": "Part"}], "components": [
        {"type": "Status", "fields": {"mana": "full"}}]})");
    std::size_t before = runtime.objects().size();
    EXPECT_EQ(instantiate("Broken"), nullptr);
    EXPECT_EQ(runtime.objects().size(), before);
    EXPECT_TRUE(Log::contains("/components/0/fields/mana: expected a number"));
}

TEST_F(FileTemplates, SceneUsingABrokenTemplateIsRefused) {
    library->addTemplateText("Broken", R"({"components": [{"type": "Nope"}]})");
    // The broken template is used in two ways, as an object and as a field value. Both messages
    // are expected from a single prepare call, so checking must go on after the first error.
    auto scene = library->sceneFromText("uses", R"({"objects": [{"template": "Broken", "name": "B"},
        {"name": "S", "components": [{"type": "Spawner", "fields": {"prefab": "Broken"}}]}]})");
    std::string error;
    EXPECT_FALSE(scene->prepare(error));
    EXPECT_NE(error.find("/objects/0/template: template \"Broken\" has errors"), std::string::npos)
        << error;
    EXPECT_NE(error.find("/objects/1/components/0/fields/prefab: template \"Broken\" has errors"),
              std::string::npos)
        << error;
}

TEST_F(FileTemplates, TemplatesWrittenInCodeCanBeUsedFromFiles) {
    library->addTemplate(makeRecipe("Diamond", [](SceneObject& root) {
        root.setTag("diamond");
        root.addComponent<Counter>().step = 2;
    }));
    // The recipe made in code is named twice, as a nested child and as a prefab. The point field
    // finds that child by D1, the name given here, not by the recipe's name.
    library->addTemplateText("Hoard", R"({"children": [{"template": "Diamond", "name": "D1"}],
        "components": [{"type": "Spawner", "fields": {"prefab": "Diamond", "point": "D1"}}]})");
    SceneObject* hoard = instantiate("Hoard");
    ASSERT_NE(hoard, nullptr);
    SceneObject& d1 = hoard->transform().find("D1")->object();
    EXPECT_EQ(d1.tag(), "diamond");
    EXPECT_EQ(d1.getComponent<Counter>()->step, 2);
    EXPECT_EQ(hoard->getComponent<Spawner>()->prefab->name(), "Diamond");
}

TEST_F(FileTemplates, TemplateNamesAreFileNamesOnly) {
    std::string why;
    // None of these can be a plain file name: they hold a slash, start with a dot or are empty.
    // The reason given differs from the one for a well-formed name that has no template, such as
    // Ghost below.
    for (const char* name : {"../scenes/list", "a/b", "..", "", ".hidden"}) {
        EXPECT_EQ(library->findTemplate(name, why), nullptr) << name;
        EXPECT_NE(why.find("not a template name"), std::string::npos) << name;
    }
    EXPECT_EQ(library->findTemplate("Ghost", why), nullptr);
    EXPECT_EQ(why, "no template named \"Ghost\"");
}

}  // namespace
}  // namespace dw::contenttest
