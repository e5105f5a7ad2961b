#pragma once
// Keys of the stored settings (integers unless noted). Missing keys read as 0.

#include <string>

namespace settingkeys {

inline constexpr char kTotalscore[] = "Totalscore";  // the player's score, the game's only currency
inline constexpr char kLevel[] = "Level";            // number of the mission to play next
inline constexpr char kStartLevel[] = "StartLevel";  // 0 until the first mission start, then 2
inline constexpr char kSetTexture[] = "setTexture";  // the selected character
inline constexpr char kCar0[] = "car0";              // character store purchases
inline constexpr char kCar1[] = "car1";
inline constexpr char kCar2[] = "car2";
inline constexpr char kId2[] = "ID_2";  // string: read by the ad sequencer

// Cross-promotion entries carry their index in the key ("storeLink0", "Imageclick_3", ...).
inline std::string storeLink(int i) {
    return "storeLink" + std::to_string(i);
}  // string
inline std::string imgLink(int i) {
    return "imgLink" + std::to_string(i);
}  // string
inline std::string imageName(int i) {
    return "ImageName_" + std::to_string(i);
}  // string
inline std::string imageClick(int i) {
    return "Imageclick_" + std::to_string(i);
}  // int

}  // namespace settingkeys
