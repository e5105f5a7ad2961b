#pragma once
// What a scene file's loader hands the field readers, for the animation tests: it finds
// resources by name and keeps each error with the path of the field it was about.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"

namespace dw::test {

class TestLoadContext : public LoadContext {
public:
    std::vector<std::string> errors;
    void error(std::string message) override { errors.push_back(path_ + ": " + message); }
    void pushPath(std::string segment) override { path_ += "/" + segment; }
    void popPath() override { path_.erase(path_.rfind('/')); }
    void deferObject(std::string, std::function<void(SceneObject*)>) override {}
    TemplateRef findTemplate(std::string_view) override { return nullptr; }
    std::shared_ptr<void> findResource(std::type_index type, std::string_view name) override {
        auto found = Resources::getErased(type, name);
        if (!found) error("no resource \"" + std::string(name) + "\"");
        return found;
    }

private:
    std::string path_;
};

}  // namespace dw::test
