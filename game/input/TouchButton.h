#pragma once
// An on-screen button of the touch panels that reports its press and its
// release as well as its tap: the panels bind drive pedals, the grenade and the
// toggles to whichever suits. Several fingers may hold it; it is pressed from
// the first finger down to the last finger up. While pressed its target image
// is tinted. A hidden button hears no release: it forgets its fingers when it
// is hidden, without running onUp (the panel that hides lets go of what the
// button held).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/ActionList.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {
class Image;
}

namespace Brakka {

class TouchButton : public Engine::Behaviour,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IPointerClickHandler {
 public:
  /// The first finger went down on it.
  Engine::ActionList<> onDown;
  /// The last finger holding it lifted, wherever it was.
  Engine::ActionList<> onUp;
  /// A finger went down and lifted on it.
  Engine::ActionList<> onClick;
  /// Tinted while pressed; empty for no feedback.
  Engine::Ref<Engine::Image> target;
  Engine::Color pressedTint{0.65f, 0.85f, 1.0f, 1.4f};

  bool IsPressed() const { return !_fingers.empty(); }

  void OnPointerDown(const Engine::PointerEvent& e) override;
  void OnPointerUp(const Engine::PointerEvent& e) override;
  void OnPointerClick(const Engine::PointerEvent& e) override;

  void VisitFields(Engine::FieldVisitor& v) override {
    v("target", target);
    v("pressedTint", pressedTint);
  }

 protected:
  void OnDisable() override;

 private:
  void Tint(bool pressed);
  std::vector<int> _fingers;
};

}  // namespace Brakka
