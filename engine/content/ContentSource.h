#pragma once
// ContentSource: where the text of a scene or template comes from: a file, or text held in
// memory (tests, tools, the fuzzer).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace dw {

struct ContentSource {
    /// Far larger than any scene; a file this big is a mistake, not content.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    std::string label;  // the file as shown in messages
    std::filesystem::path file;
    std::optional<std::string> text;

    /// The text; false with `error` set when the file cannot be read.
    bool read(std::string& out, std::string& error) const;
};

}  // namespace dw
