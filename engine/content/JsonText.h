#pragma once
// JsonText: reads the JSON of a content file. Comments (// and /* */) are allowed; malformed
// text and nesting deeper than kMaxDepth are refused with a message that says where.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace dw {

class JsonText {
public:
    /// Deeper nesting than any content needs; it keeps hostile files from exhausting the stack.
    static constexpr int kMaxDepth = 128;

    /// The parsed document, or nullopt with `error` set ("line 3, column 5: ...").
    static std::optional<nlohmann::json> parse(std::string_view text, std::string& error);
};

}  // namespace dw
