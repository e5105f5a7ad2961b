#pragma once
// A small sample scene ("sample") that runs until the game's own scenes take over.

namespace dw {
class Runtime;
void addSampleScene(Runtime& runtime);
}  // namespace dw
