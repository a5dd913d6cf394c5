/*
 * Scales a deflection longer than 1 back to length 1 and keeps its direction: (3, 4) becomes (0.6,
 * 0.8).
 */
#include "game/match/DescentJoystick.h"

#include <cmath>

void DescentJoystick::SetValue(float horizontal, float vertical) {
  const float length = std::hypot(horizontal, vertical);
  const float scale = length > 1 ? 1 / length : 1;
  HorizontalValue = horizontal * scale;
  VerticalValue = vertical * scale;
}
