/*
 * Keeps a count of holders for each button name and tells Input only when a count leaves zero or
 * returns to it. Each press therefore needs one release with the same name. Axes are not counted:
 * the last value written replaces the one before.
 */
#include "engine/touch/TouchFeed.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace dw {

TouchFeed::TouchFeed(Runtime& runtime) : input_(runtime.service<Input>()) {}

void TouchFeed::press(std::string_view button) {
    if (button.empty()) return;
    for (auto& [name, count] : holds_) {
        if (name == button) {
            if (count++ == 0) input_.setButton(button, InputSource::Touch, true);
            return;
        }
    }
    holds_.emplace_back(std::string(button), 1);
    input_.setButton(button, InputSource::Touch, true);
}

void TouchFeed::release(std::string_view button) {
    for (auto& [name, count] : holds_) {
        // Without the count test a stray release would leave -1, and the next press would not
        // reach Input.
        if (name == button && count > 0) {
            if (--count == 0) input_.setButton(button, InputSource::Touch, false);
            return;
        }
    }
}

int TouchFeed::holders(std::string_view button) const noexcept {
    for (const auto& [name, count] : holds_) {
        if (name == button) return count;
    }
    return 0;
}

void TouchFeed::setAxis(std::string_view axis, float value) {
    input_.setAxis(axis, InputSource::Touch, value);
}

}  // namespace dw
