#pragma once
// Small helpers several subsystems share: angle wrapping for the camera, upright
// facing for health bars, and alpha edits of colours and labels.
#include <cmath>

#include "engine/core/Node.h"
#include "engine/math/Color.h"

namespace Engine {
class Text;
}

namespace Vessik::Core {

struct CustomExtensions {
  /// An Euler angle in degrees (0..360 as the engine reads them back) brought
  /// into (-180, 180]: 350 is -10, 180 stays 180, 540 is 180. The remainder keeps
  /// the sign of `angle`, so a negative angle is only reduced below 360 in size.
  static float WrapAngle(float angle) {
    float r = std::fmod(angle, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
  }
  /// Keeps only the yaw of the node's world rotation: Euler (0, y, 0).
  static void AnulateRotationExceptY(Engine::Node& node) {
    node.SetEulerAngles({0, node.EulerAngles().y, 0});
  }
  /// The label's alpha set to `value`, its colour kept.
  static void SetFade(Engine::Text& text, float value);
  /// `color` with its alpha replaced.
  static Engine::Color SetAlpha(Engine::Color color, float alpha) { return color.WithAlpha(alpha); }
};

}  // namespace Vessik::Core
