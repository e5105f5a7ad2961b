#pragma once
// The scene-object tags the game's components look for and compare against.

namespace tags {

inline constexpr char kPlayer[] = "Player";      // the player's creature
inline constexpr char kEnemy[] = "Enemy";        // hostile creatures (every enemy AI tags itself)
inline constexpr char kAlly[] = "Ally";          // further targets of aggressive enemies
inline constexpr char kInnocent[] = "innocent";  // bystanders whose death earns the take bonus
inline constexpr char kHuman[] = "human";        // swallowed on contact
inline constexpr char kFish[] = "fish";          // swallowed on contact
inline constexpr char kDiamond[] = "diamond";    // collected on contact
inline constexpr char kRagdol[] = "ragdol";      // edible carcasses
inline constexpr char kWater[] = "Water";        // water volumes
inline constexpr char kWall[] = "Wall";  // stops blows; the only colliders that push the camera in
inline constexpr char kMainCamera[] = "MainCamera";
inline constexpr char kMinimap[] = "Minimap";

}  // namespace tags
