#pragma once
// TouchFeed: how the touch controls write into the virtual input. Several controls may hold the
// same button ("Fire1" on two buttons, "Horizontal" from the stick): the button stays held
// while any of them holds it.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Service.h"

namespace dw {

class Input;
class Runtime;

class TouchFeed final : public Service {
public:
    explicit TouchFeed(Runtime& runtime);

    /// One more holder of the button.
    void press(std::string_view button);
    /// One fewer (never below none).
    void release(std::string_view button);
    [[nodiscard]] int holders(std::string_view button) const noexcept;
    /// The touch controls' value of the axis (held until changed).
    void setAxis(std::string_view axis, float value);

private:
    Input& input_;
    std::vector<std::pair<std::string, int>> holds_;
};

}  // namespace dw
