#pragma once
#include <string>

#include "engine/input/Key.h"

namespace Engine {

/// A named analogue value read with InputSystem::GetAxis. Keyboard axes move
/// smoothly toward -1, 0 or +1; mouse axes report this frame's motion.
struct InputAxis {
  enum class Source : uint8_t { Keys, MouseX, MouseY, MouseWheel };

  std::string name;
  Source source = Source::Keys;

  // Keys: either key of a pair pushes toward its end; both ends held cancel out.
  Key positive = Key::None;
  Key negative = Key::None;
  Key altPositive = Key::None;
  Key altNegative = Key::None;
  /// Units per second toward +-1 while a key is held (real time).
  float riseRate = 3;
  /// Units per second back toward 0 when no key is held (real time).
  float fallRate = 3;
  /// Reversing direction jumps to 0 first instead of gliding through the middle.
  bool snap = true;

  /// Mouse: value per pixel of motion (MouseX, MouseY) or per wheel notch.
  float scale = 0.1f;
  bool invert = false;

  /// The axes every world starts with: "Horizontal" (A/D, Left/Right),
  /// "Vertical" (S/W, Down/Up), "Mouse X", "Mouse Y", "Mouse ScrollWheel".
  static InputAxis Keys(std::string name, Key negative, Key positive, Key altNegative, Key altPositive);
  static InputAxis Mouse(std::string name, Source source, float scale);
};

}  // namespace Engine
