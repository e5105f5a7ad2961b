#pragma once
// The virtual input the game reads: axis and button names of the touch-control layer, and the
// keys by their number in the input layer's key numbering.

#include "engine/input/KeyCode.h"

namespace inputnames {

// Axes.
inline constexpr char kHorizontal[] = "Horizontal";
inline constexpr char kVertical[] = "Vertical";
inline constexpr char kMouseX[] = "Mouse X";
inline constexpr char kMouseY[] = "Mouse Y";
inline constexpr char kMouseScrollWheel[] = "Mouse ScrollWheel";

// Buttons.
inline constexpr char kFire1[] = "Fire1";  // ends a sprint
inline constexpr char kFire2[] = "Fire2";  // second attack combo
inline constexpr char kFire3[] = "Fire3";  // restarts the combo count
inline constexpr char kJump[] = "Jump";

// Keys.
inline constexpr dw::KeyCode kSprintKey = dw::KeyCode::LeftShift;      // 304
inline constexpr dw::KeyCode kComboKey = dw::KeyCode::A;               // 97
inline constexpr dw::KeyCode kRaiseKey = dw::KeyCode::F1;              // 282
inline constexpr dw::KeyCode kLowerKey = dw::KeyCode::F2;              // 283
inline constexpr dw::KeyCode kMinimapKey = dw::KeyCode::M;             // 109
inline constexpr dw::KeyCode kAimModeKey = dw::KeyCode::P;             // 112
inline constexpr dw::KeyCode kShipThrustKey = dw::KeyCode::UpArrow;    // 273
inline constexpr dw::KeyCode kShipLeftKey = dw::KeyCode::LeftArrow;    // 276
inline constexpr dw::KeyCode kShipRightKey = dw::KeyCode::RightArrow;  // 275
inline constexpr dw::KeyCode kVolleyLeftKey = dw::KeyCode::Z;          // 122
inline constexpr dw::KeyCode kVolleyForwardKey = dw::KeyCode::X;       // 120
inline constexpr dw::KeyCode kVolleyRightKey = dw::KeyCode::C;         // 99

}  // namespace inputnames
