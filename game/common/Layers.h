#pragma once
// The physics layers the game's code relies on. Scenes and templates put objects on them; a
// content test checks that they do.

namespace layers {

/// Enemies tallied by their layer when they die: a mermaid, a shark, a dolphin.
inline constexpr int kMermaid = 8;
inline constexpr int kShark = 9;
inline constexpr int kDolphin = 10;
/// The player's creature and its allies, and nothing else: the only layer the enemies' target
/// search looks at, so that search costs what the few targets cost, however full the world is.
inline constexpr int kHunted = 11;
/// Wandering bystanders (people, fish), and the pens that only they bump into.
inline constexpr int kBystanders = 12;
inline constexpr int kPens = 13;

}  // namespace layers
