#pragma once
// Which drags belong to the 3-D view: a mouse button or finger that went down
// over a widget (a button, a slider) is the widget's for as long as it is held,
// so pressing a menu button never also turns the camera or the model.
#include <array>

#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

namespace Engine {
class World;
}

namespace Brakka {

class OffUIDrag {
 public:
  /// Call once per frame before reading; looks at this frame's presses.
  void Update(Engine::World& world);
  /// The mouse button is held and its press began off the widgets.
  bool MouseHeld(int button) const {
    return button >= 0 && button < Engine::MouseButton::Count && mouse_[static_cast<size_t>(button)];
  }
  /// Fingers held that went down off the widgets: how many, and the motion of the
  /// first two this frame, in pixels.
  int FingerCount() const { return fingers_; }
  Engine::Vector2 FingerDelta(int i) const { return delta_[static_cast<size_t>(i)]; }
  Engine::Vector2 FingerPosition(int i) const { return position_[static_cast<size_t>(i)]; }

 private:
  static constexpr int kFingers = 10;
  std::array<bool, Engine::MouseButton::Count> mouse_{};
  std::array<int, kFingers> ownedIds_{};  // finger ids owned by the view, -1 for none
  bool initialised_ = false;
  int fingers_ = 0;
  std::array<Engine::Vector2, 2> delta_{};
  std::array<Engine::Vector2, 2> position_{};
};

}  // namespace Brakka
