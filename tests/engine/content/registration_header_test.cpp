// A component source registers itself without the JSON library: the registry's header brings
// only its forward declaration, since the whole library costs over a second on every compile.
// This file includes nothing before the registry, and instantiates a field reader of each kind.
#include "engine/content/ComponentRegistry.h"

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "engine/content/ComponentRegistry.h pulls in the whole JSON library"
#endif

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace dw {
namespace {

struct HeaderOnlyResource {};

struct HeaderOnlyRecord {
    float speed = 1.0f;
};

class HeaderOnlyComponent : public Component {
public:
    enum class Mode { Idle, Run };
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string text;
    Vec2 size{0.0f};
    Vec3 position{0.0f};
    Vec4 color{1.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Mode mode = Mode::Idle;
    HeaderOnlyRecord record;
    std::vector<int> list;
    std::vector<bool> flags;
    std::array<float, 2> pair{};
    Ref<Transform> target;
    TemplateRef recipe;
    std::shared_ptr<HeaderOnlyResource> resource;
    void Ping() {}
};

DW_ENUM(HeaderOnlyComponent::Mode,
        {{"Idle", HeaderOnlyComponent::Mode::Idle}, {"Run", HeaderOnlyComponent::Mode::Run}});
DW_RECORD(HeaderOnlyRecord) {
    r.field("speed", &HeaderOnlyRecord::speed);
}
DW_COMPONENT(HeaderOnlyComponent) {
    using H = HeaderOnlyComponent;
    c.field("flag", &H::flag)
        .field("count", &H::count)
        .field("speed", &H::speed)
        .field("text", &H::text)
        .field("size", &H::size)
        .field("position", &H::position)
        .field("color", &H::color)
        .field("rotation", &H::rotation)
        .field("mode", &H::mode)
        .field("record", &H::record)
        .field("list", &H::list)
        .field("flags", &H::flags)
        .field("pair", &H::pair)
        .field("target", &H::target)
        .field("recipe", &H::recipe)
        .field("resource", &H::resource)
        .message("Ping", &H::Ping);
}

TEST(ComponentRegistration, NeedsNoMoreOfTheJsonLibraryThanItsForwardDeclaration) {
    const ComponentInfo* info = ComponentRegistry::instance().find("HeaderOnlyComponent");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->fields.size(), 16u);
    EXPECT_TRUE(info->field("resource"));
}

}  // namespace
}  // namespace dw
