#pragma once
// One stored setting: a string key holding an int or a string.

#include <string>
#include <variant>

namespace dw {

using SettingValue = std::variant<int, std::string>;

struct SettingEntry {
    std::string key;
    SettingValue value;

    friend bool operator==(const SettingEntry&, const SettingEntry&) = default;
};

}  // namespace dw
