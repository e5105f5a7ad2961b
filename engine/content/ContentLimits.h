#pragma once
// ContentLimits: how large and how deep a content file may be. They are far beyond the game's
// own content and keep a hostile or broken file (a template chain thousands long, a template
// that builds itself, a million objects) from exhausting the stack, the memory or the time of a
// load; the content check reports each with the file and the JSON path where it is crossed.
// content/README.md states them.

#include <cstddef>

namespace dw {

struct ContentLimits {
    /// Templates inside templates, across files: a scene object that is an instance of "Ship",
    /// whose file holds an instance of "Cannon", is two deep.
    static constexpr int kMaxTemplateNesting = 16;
    /// Objects one scene or template builds, its instances' trees included.
    static constexpr std::size_t kMaxObjectsPerFile = 20000;
    /// Colliders on one object, an instance's own and its template root's together.
    static constexpr int kMaxCollidersPerObject = 64;
};

}  // namespace dw
